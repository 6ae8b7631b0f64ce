#pragma once

// The about box, which is also the splash of the main program: the program,
// its version and, while the program starts, the step it is at.

#include "foundation/datetime.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QStringList>

class QLabel;
class QPushButton;

namespace tavo {

struct TDatabaseRun;

class TAboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    // Turns the box into the splash (no border, no OK button, the program,
    // its version and the driver of `database` in the bottom panel) and shows
    // it at once without waiting.
    void MakeSplash(const TDatabaseRun& database);

    // Shows the time since the stopwatch start and the start-up step in the
    // bottom panel, painted at once.
    void loadinfo(const QString& t);

    // Shows the text in the bottom panel as it is, painted at once.
    void ShowBottomText(const QString& text);

    // The bottom panel's text (the splash line, the last step).
    QString BottomText() const;
    // Every text the bottom panel showed, in order.
    const QStringList& BottomLines() const { return m_bottomLines; }
    QString TopText() const;

    QLabel* Image1 = nullptr;
    QLabel* PanelTop = nullptr;
    QLabel* PanelBottom = nullptr;
    QPushButton* BitBtn1 = nullptr;

    static constexpr int kPanelHeight = 33;

    // The splash picture: the one shipped with the program where the drawing
    // would use the font it was made with; otherwise, or should it be
    // missing, drawn on the spot.
    static QPixmap SplashPicture();
    // The picture as the program draws it: the source of the shipped one
    // (settings/splash.ppm), which spares the start drawing large text.
    static QPixmap DrawSplashPicture();
    // The shipped picture; a null image when the program lacks it.
    static QImage ShippedSplashPicture();
    static constexpr QSize kSplashSize{480, 270};
    // The font the shipped picture was drawn in, and whether the drawing here
    // would use it (no office font installed before it).
    static constexpr QLatin1StringView kShippedSplashFont{"DejaVu Sans"};
    static bool DrawsInTheShippedFont();

private:
    void FormCreate();
    QStringList m_bottomLines;
    // When the bottom line was last painted.
    QElapsedTimer m_lastPainted;
    static constexpr int kRepaintIntervalMs = 16;
};

// The splash's line naming the program: its file, version and database,
// "<program> - (<version>) -  <database>".
QString SplashProgramLine(const QString& version, const QString& database);

// The elapsed time text of the splash, "ss:zz", from the time of day of
// now - start (so with no start set it shows the seconds and milliseconds
// of the clock).
QString SplashElapsedText(TDateTime start, TDateTime now);

// The rights line in the splash's top panel.
QString AboutRightsLine();

} // namespace tavo
