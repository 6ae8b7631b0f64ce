/*
 * Puts text on the clipboard by handing it to CopyTextToClipboard.
 */
#include "foundation/html_ui.h"

#include "foundation/lists_ui.h"

namespace tavo {

void CopyHtmlToClipboard(const QString&, const QString& text)
{
    CopyTextToClipboard(text);
}

} // namespace tavo
