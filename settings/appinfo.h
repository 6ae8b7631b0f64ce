#pragma once

// The version of the running program, as the about box, the window captions
// and the update check show it.

#include <QString>

namespace tavo {

// The file version of the running program ("1.0.0.0"), read from the version
// marker built into its program file (foundation/versionmarker.h); "" for a
// program built without one. The file is read once per run.
QString GetThisversion();

// The file version of any program file; "" when it carries no version marker
// or cannot be read.
QString GetFileversionOf(const QString& programFile);

} // namespace tavo
