#pragma once

#include "foundation/errors.h"

#include <QString>
#include <QUuid>

namespace tavo {

// The GUID text forms the programs use. Documents carry a GUID (docid) whose
// bare 36-character form is the file name of their published copy.
//   braced  {6F9619FF-8B86-D011-B42D-00C04FC964FF}
//   bare    6F9619FF-8B86-D011-B42D-00C04FC964FF
//   quoted  '{6F9619FF-8B86-D011-B42D-00C04FC964FF}'
// Texts are written with upper-case digits; reading accepts either case.
class TGuidEx
{
public:
    TGuidEx() = delete;

    static QString EmptyGuidstr();
    static QUuid EmptyGuid() { return QUuid(); }
    static bool EqualGuids(const QUuid& a, const QUuid& b) { return a == b; }
    // Reads the braced form only; raises EConvertError for anything else.
    static QUuid FromString(const QString& text);
    static bool IsEmptyGuid(const QUuid& guid) { return guid.isNull(); }
    static QUuid NewGuid() { return QUuid::createUuid(); }
    static QString GuidToString(const QUuid& guid);
    static QString NewGuidStr() { return GuidToString(NewGuid()); }
    static QString ToQuotedString(const QUuid& guid);
    static QString ToBareString(const QUuid& guid);
    // The text with every "{" and "}" removed (a stored docid to a file name).
    static QString ToBareString(const QString& text);
    // Adds the braces that are missing, then reads the text; raises for an invalid text.
    static QUuid ForceStrToGuid(const QString& text);
    // True when the file name without folder and extension is a GUID.
    static bool FilenameIsGuid(const QString& path);
};

} // namespace tavo
