#pragma once

#include <QString>

namespace tavo {

// Puts the text on the clipboard as plain text (the first argument is not
// used; callers pass the page title).
void CopyHtmlToClipboard(const QString& unused, const QString& text);

} // namespace tavo
