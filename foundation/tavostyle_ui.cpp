#include "foundation/tavostyle_ui.h"

#include <QGuiApplication>
#include <QHash>
#include <QIcon>
#include <QIconEngine>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include <functional>
#include <memory>

namespace tavo {

namespace {

// An icon made by its maker when first drawn, measured or asked about, and
// from then on answering as that icon. Every tool bar and the menu bar give
// their extension button its icon when they are made, and the buttons only
// show when a bar runs out of room: the start would decode the style's
// picture files for a button it never shows. The same holds for the theme's
// icons of commands in menus and panes that are not open.
class TDeferredIconEngine : public QIconEngine
{
public:
    explicit TDeferredIconEngine(std::function<QIcon()> make) : m_made(std::make_shared<Made>())
    {
        m_made->make = std::move(make);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // QIcon asks its engine here for pixels at the scale 1.
        return icon().pixmap(size, 1.0, mode, state);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // The size is in device pixels, the scale's multiple of the size
        // QIcon was asked for; above 1 that size comes back whole by
        // rounding, and the icon asks its engine for this same size.
        if (scale <= 1.0)
            return pixmap(size, mode, state);
        return icon().pixmap(QSize(qRound(size.width() / scale), qRound(size.height() / scale)), scale, mode,
                             state);
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal scale = qApp ? qApp->devicePixelRatio() : 1.0;
        if (scale <= 1.0)
            return icon().actualSize(size, mode, state);
        // As for the pixels: the size is in device pixels.
        return scaledPixmap(size, mode, state, scale).size();
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }

    QString iconName() override { return icon().name(); }
    bool isNull() override { return icon().isNull(); }
    QIconEngine* clone() const override { return new TDeferredIconEngine(*this); }

private:
    struct Made
    {
        std::function<QIcon()> make;
        QIcon icon;
    };

    TDeferredIconEngine(const TDeferredIconEngine& other) = default;

    const QIcon& icon() const
    {
        if (m_made->make) {
            m_made->icon = m_made->make();
            m_made->make = nullptr;
        }
        return m_made->icon;
    }

    // Shared with the copies, so that the icon is made once for all.
    std::shared_ptr<Made> m_made;
};

class TSharedIconStyle : public QProxyStyle
{
public:
    explicit TSharedIconStyle(QStyle* base) : QProxyStyle(base) {}

    ~TSharedIconStyle() override
    {
        // The buttons keep their icon past a change of style: what is not
        // made yet is made while the style that makes it still exists.
        for (const QIcon& icon : std::as_const(m_icons))
            icon.availableSizes();
    }

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                       const QWidget* widget) const override
    {
        if (standardIcon != SP_ToolBarHorizontalExtensionButton &&
            standardIcon != SP_ToolBarVerticalExtensionButton)
            return QProxyStyle::standardIcon(standardIcon, option, widget);
        // The picture depends on the direction and, where the theme gives
        // it, on the icon theme; nothing else of the option or widget.
        const bool rightToLeft =
            option ? option->direction == Qt::RightToLeft : QGuiApplication::isRightToLeft();
        const QString key = QStringLiteral("%1/%2/%3")
                                .arg(int(standardIcon))
                                .arg(rightToLeft ? 1 : 0)
                                .arg(QIcon::themeName());
        auto found = m_icons.constFind(key);
        if (found == m_icons.constEnd()) {
            // The option and the widget only lend their direction.
            const Qt::LayoutDirection direction = rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
            found = m_icons.insert(key, QIcon(new TDeferredIconEngine([this, standardIcon, direction] {
                                       QStyleOption directed;
                                       directed.direction = direction;
                                       return QProxyStyle::standardIcon(standardIcon, &directed, nullptr);
                                   })));
        }
        return *found;
    }

private:
    mutable QHash<QString, QIcon> m_icons;
};

} // namespace

QIcon DeferredThemeIcon(const QString& name)
{
    return QIcon(new TDeferredIconEngine([name] { return QIcon::fromTheme(name); }));
}

QStyle* CreateTavoStyle(const QString& key)
{
    QStyle* base = QStyleFactory::create(key);
    return base ? new TSharedIconStyle(base) : nullptr;
}

bool IsTavoStyle(const QStyle* style, const QString& key)
{
    return dynamic_cast<const TSharedIconStyle*>(style) &&
           StyleName(style).compare(key, Qt::CaseInsensitive) == 0;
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
