#pragma once

// The icon PNG files' pixels as the program's own PNG reader keeps them
// between runs (pngfile_ui.cpp): in one file of the user's cache folder, by
// file, size and last write time.

#include <QString>

namespace tavo {

// The file the decoded icons are kept in.
QString DecodedIconsFile();

// Forgets the decoded icons read or kept so far in this process: the next
// icon is looked up in the file again (as by a new run).
void ForgetDecodedIcons();

} // namespace tavo
