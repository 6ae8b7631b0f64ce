#include "foundation/tavostyle_ui.h"

#include <QGuiApplication>
#include <QHash>
#include <QIcon>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace tavo {

namespace {

class TSharedIconStyle : public QProxyStyle
{
public:
    explicit TSharedIconStyle(QStyle* base) : QProxyStyle(base) {}

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option, const QWidget* widget) const override
    {
        if (standardIcon != SP_ToolBarHorizontalExtensionButton && standardIcon != SP_ToolBarVerticalExtensionButton)
            return QProxyStyle::standardIcon(standardIcon, option, widget);
        // The picture depends on the direction and, where the theme gives
        // it, on the icon theme; nothing else of the option or widget.
        const bool rightToLeft = option ? option->direction == Qt::RightToLeft : QGuiApplication::isRightToLeft();
        const QString key =
            QStringLiteral("%1/%2/%3").arg(int(standardIcon)).arg(rightToLeft ? 1 : 0).arg(QIcon::themeName());
        auto found = m_icons.constFind(key);
        if (found == m_icons.constEnd())
            found = m_icons.insert(key, QProxyStyle::standardIcon(standardIcon, option, widget));
        return *found;
    }

private:
    mutable QHash<QString, QIcon> m_icons;
};

} // namespace

QStyle* CreateTavoStyle(const QString& key)
{
    QStyle* base = QStyleFactory::create(key);
    return base ? new TSharedIconStyle(base) : nullptr;
}

bool IsTavoStyle(const QStyle* style, const QString& key)
{
    return dynamic_cast<const TSharedIconStyle*>(style) && StyleName(style).compare(key, Qt::CaseInsensitive) == 0;
}

QString StyleName(const QStyle* style)
{
    if (!style)
        return QString();
    if (const auto* proxy = qobject_cast<const QProxyStyle*>(style); proxy && style->name().isEmpty())
        return StyleName(proxy->baseStyle());
    return style->name();
}

} // namespace tavo
