#include "foundation/html_ui.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tavo {

void CopyHtmlToClipboard(const QString&, const QString& text)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

} // namespace tavo
