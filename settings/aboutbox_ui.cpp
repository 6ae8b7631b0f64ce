#include "settings/aboutbox_ui.h"

#include "settings/appinfo.h"
#include "settings/globals.h"

#include "foundation/dates.h"
#include "foundation/formatsettings.h"
#include "foundation/translation_ui.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QResource>
#include <QScreen>
#include <QVBoxLayout>

namespace tavo {

namespace {

// The colour of an active window caption's gradient on the office's desktops.
const QColor kCaptionGradient(185, 209, 234);

// The office font first; on Linux desktops its metric twin or a sans.
const QStringList& panelFamilies()
{
    static const QStringList families{QStringLiteral("Calibri Light"), QStringLiteral("Carlito"),
                                      QStringLiteral("DejaVu Sans")};
    return families;
}

QFont panelFont(int pixelSize, bool bold)
{
    QFont font;
    font.setFamilies(panelFamilies());
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QLabel* makePanel(QWidget* parent, const QString& name, const QFont& font)
{
    auto* panel = new QLabel(parent);
    panel->setObjectName(name);
    panel->setFixedHeight(TAboutBox::kPanelHeight);
    panel->setFont(font);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, kCaptionGradient);
    palette.setColor(QPalette::WindowText, Qt::black);
    panel->setPalette(palette);
    return panel;
}

} // namespace

QString SplashElapsedText(TDateTime start, TDateTime now)
{
    return FormatDateTime(QStringLiteral("ss:zz"), TDateTime(now.days() - start.days()));
}

QString SplashProgramLine(const QString& version, const QString& database)
{
    return QStringLiteral("%1 - (%2) -  %3").arg(QCoreApplication::applicationFilePath(), version, database);
}

QString AboutRightsLine()
{
    return QStringLiteral("TAVO  \u00A9 Velkaro - alle rechten voorbehouden");
}

QPixmap TAboutBox::DrawSplashPicture()
{
    QPixmap picture(kSplashSize);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, picture.height());
    sky.setColorAt(0.0, QColor(24, 62, 112));
    sky.setColorAt(1.0, QColor(96, 150, 205));
    p.fillRect(picture.rect(), sky);

    // A row of building outlines along the bottom.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 40));
    const int base = picture.height() - 20;
    const int blocks[][2] = {{30, 45},  {70, 80},  {120, 60}, {170, 95},
                             {230, 70}, {280, 88}, {340, 52}, {390, 76}};
    for (const auto& b : blocks)
        p.drawRect(b[0], base - b[1], 44, b[1]);
    p.fillRect(0, base, picture.width(), 20, QColor(255, 255, 255, 60));

    p.setPen(Qt::white);
    QFont title = panelFont(72, true);
    p.setFont(title);
    p.drawText(QRect(0, 40, picture.width(), 100), Qt::AlignHCenter | Qt::AlignVCenter,
               QStringLiteral("TAVO"));
    p.setFont(panelFont(16, false));
    p.drawText(QRect(0, 135, picture.width(), 30), Qt::AlignHCenter | Qt::AlignVCenter,
               QStringLiteral("Projecten, documenten en tekeningen"));
    return picture;
}

QImage TAboutBox::ShippedSplashPicture()
{
    // A binary PPM of exactly the splash's size, stored uncompressed: its
    // pixels are used where the resource lies, without a decoder.
    const QResource resource(QStringLiteral(":/settings/splash.ppm"));
    const QByteArray header = QByteArrayLiteral("P6\n") + QByteArray::number(kSplashSize.width()) + ' ' +
                              QByteArray::number(kSplashSize.height()) + QByteArrayLiteral("\n255\n");
    const qsizetype lineBytes = 3 * kSplashSize.width();
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression ||
        resource.size() != header.size() + lineBytes * kSplashSize.height())
        return {};
    const auto* data = reinterpret_cast<const char*>(resource.data());
    if (QByteArrayView(data, header.size()) != header)
        return {};
    return QImage(reinterpret_cast<const uchar*>(data) + header.size(), kSplashSize.width(),
                  kSplashSize.height(), lineBytes, QImage::Format_RGB888);
}

bool TAboutBox::DrawsInTheShippedFont()
{
    // The family Qt draws the panels' fonts in, asked of the top panel's own
    // font: its engine is the one that panel is painted with, so the answer
    // costs no font look-up of its own (asking the font database whether
    // each family is installed has fontconfig resolve every name). The
    // family chosen for a list does not depend on the size or the weight.
    return QFontInfo(panelFont(16, true)).family() == kShippedSplashFont;
}

QPixmap TAboutBox::SplashPicture()
{
    // Where the office font is installed the drawing is in that font, so it
    // is drawn here too.
    if (!DrawsInTheShippedFont())
        return DrawSplashPicture();
    const QImage shipped = ShippedSplashPicture();
    return shipped.isNull() ? DrawSplashPicture() : QPixmap::fromImage(shipped);
}

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("AboutBox"));

    PanelTop = makePanel(this, QStringLiteral("PanelTop"), panelFont(16, true));
    PanelTop->setAlignment(Qt::AlignCenter);
    PanelTop->setText(AboutRightsLine());

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    const QPixmap picture = SplashPicture();
    Image1->setPixmap(picture);
    Image1->setFixedSize(picture.size());

    PanelBottom = makePanel(this, QStringLiteral("PanelBottom"), panelFont(13, false));
    PanelBottom->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    PanelBottom->setContentsMargins(10, 0, 10, 0);
    PanelBottom->setText(QStringLiteral("Loading..."));

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(0);
    bottom->addWidget(PanelBottom, 1);
    bottom->addWidget(BitBtn1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(PanelTop);
    layout->addWidget(Image1);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    FormCreate();
}

void TAboutBox::FormCreate()
{
    TranslateForm(this);
    // Qt paints every widget double buffered already.
}

void TAboutBox::MakeSplash(const TDatabaseRun& database)
{
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    BitBtn1->hide();
    setFixedSize(Image1->width(), Image1->height() + PanelTop->height() + PanelBottom->height());
    PanelBottom->setText(QStringLiteral("%1 (ver.%2-%3)")
                             .arg(QCoreApplication::applicationFilePath(), GetThisversion(),
                                  database.DatabaseDriver.toUpper()));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    repaint();
}

void TAboutBox::loadinfo(const QString& t)
{
    ShowBottomText(SplashElapsedText(StopwatchStartTime(), TDateTime::now()) + QLatin1Char(' ') + t);
}

void TAboutBox::ShowBottomText(const QString& text)
{
    PanelBottom->setText(text);
    // At most one painting a screen refresh: the start announces its steps
    // faster than a screen shows them. A line that comes sooner is painted
    // with the next pass of the message loop, or with the next line.
    if (!m_lastPainted.isValid() || m_lastPainted.hasExpired(kRepaintIntervalMs)) {
        PanelBottom->repaint();
        m_lastPainted.start();
    } else {
        PanelBottom->update();
    }
    m_bottomLines << text;
}

QString TAboutBox::BottomText() const
{
    return PanelBottom->text();
}

QString TAboutBox::TopText() const
{
    return PanelTop->text();
}

} // namespace tavo
