#pragma once

// The working rows of the older programs. They are the newer rows; the one
// difference is the document row's formula, which keeps the placeholder of
// an empty column (the newer row drops that folder level).

#include "settings/imageitem.h"
#include "settings/tavorows.h"

namespace legacy {

using tavo::TTavoProject;
using tavo::TTavoTek;
using tavo::TTavoRec;
using tavo::TTavoImageBS;

class TTavoDoc : public tavo::TTavoDoc
{
public:
    // Every column's placeholder by its cleaned value; a value that is (or
    // cleans to) empty leaves its placeholder in place.
    QString formule(const QString& AStr) const override;
};

} // namespace legacy
