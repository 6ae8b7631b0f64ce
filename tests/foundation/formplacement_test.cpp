/*
 * Saves window placements to an ini file and restores them, places forms by their controls, and
 * exports icons and action lists for developers. A section name is the form's object name followed
 * by a text describing the monitors, so a placement is found again only under the same monitor
 * layout; FormPlacementWrite stores it and FormPlacementRead brings it back inside the screen. The
 * fixture passes fixed layout texts and keeps the ini and image files in a sandbox, while
 * positions are checked on real widgets. Warnings are caught by a scripted user where a test
 * expects them.
 */
#include "foundation/formplacement.h"
#include "foundation/formplacement_ui.h"

#include "platform/inifile.h"
#include "platform/userinteraction.h"
#include "support/sandbox.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using namespace tavo;

namespace {

TEST(MonitorsDpiText, OneTextPerMonitorJoinedWithColons)
{
    EXPECT_EQ(MonitorsDpiText(QList<MonitorInfo>{{96, true, QRect(0, 0, 1920, 1080)}}),
              "0=96DPI(True,0,0,1920,1080)");
    // The fields in brackets are primary or not, left, top, width and height. The negative left
    // tells width from right edge: 2560 is the width, as the right edge would be near 0.
    EXPECT_EQ(MonitorsDpiText(QList<MonitorInfo>{{120, false, QRect(-2560, 0, 2560, 1440)},
                                                 {96, true, QRect(0, 0, 1920, 1080)}}),
              "0=120DPI(False,-2560,0,2560,1440):1=96DPI(True,0,0,1920,1080)");
    EXPECT_EQ(MonitorsDpiText(QList<MonitorInfo>{}), "");
}

TEST(MonitorsDpiText, TheScreensAttachedNow)
{
    // The offscreen platform has one primary screen.
    const QString text = MonitorsDpiText();
    EXPECT_TRUE(text.startsWith("0=")) << text.toStdString();
    EXPECT_TRUE(text.contains("DPI(True,")) << text.toStdString();
}

class FormPlacement : public tavotest::SandboxTest
{
protected:
    void SetUp() override
    {
        form.setObjectName("FormPIndex");
        form.setGeometry(100, 120, 400, 300);
    }
    QString iniName() const { return QStringLiteral("K:\\Appdata\\placement.ini"); }
    void createIni(const QByteArray& content = {})
    {
        sandbox.writeFile("Tavodrive/Appdata/placement.ini", content);
    }

    // Fixed layout texts make the section names independent of the screens the test runs on.
    const QString layoutA = QStringLiteral("0=96DPI(True,0,0,1920,1080)");
    const QString layoutB = QStringLiteral("0=96DPI(True,0,0,1920,1080):1=96DPI(False,1920,0,1920,1080)");
    QWidget form;
};

TEST_F(FormPlacement, NothingIsWrittenWithoutTheIniFile)
{
    // The ini file works as the switch: as long as it does not exist, writing does not create it
    // and reading leaves the form where it is.
    TMemIniFile ini(iniName());
    FormPlacementWrite(&form, ini, layoutA);
    EXPECT_FALSE(QFile::exists(sandbox.tavodrive() + "/Appdata/placement.ini"));
    FormPlacementRead(&form, ini, layoutA);
    EXPECT_EQ(form.geometry(), QRect(100, 120, 400, 300));
}

TEST_F(FormPlacement, EachLayoutHasItsOwnPlacement)
{
    createIni();
    {
        // The inner block ends this object before the file is read again, so the values below come
        // from the disk and not from its memory.
        TMemIniFile ini(iniName());
        FormPlacementWrite(&form, ini, layoutA);
    }
    TIniFile check(iniName());
    const QString section = "FormPIndex" + layoutA;
    EXPECT_EQ(check.ReadString(section, "Top", ""), "120");
    EXPECT_EQ(check.ReadString(section, "Left", ""), "100");
    EXPECT_EQ(check.ReadString(section, "Height", ""), "300");
    EXPECT_EQ(check.ReadString(section, "Width", ""), "400");
    EXPECT_EQ(check.ReadString(section, "WindowState", ""), "1");
    EXPECT_FALSE(check.ReadString(section, "Datetime", "").isEmpty());

    // The form is moved first, so that a restore can be told from doing nothing. Layout B has no
    // section, which leaves the moved position alone.
    form.setGeometry(10, 20, 200, 150); // the design position
    TMemIniFile ini(iniName());
    FormPlacementRead(&form, ini, layoutB);
    EXPECT_EQ(form.geometry(), QRect(10, 20, 200, 150));
    FormPlacementRead(&form, ini, layoutA);
    EXPECT_EQ(form.geometry(), QRect(100, 120, 400, 300));
}

TEST_F(FormPlacement, StoredStatesAndMissingKeys)
{
    struct Case
    {
        const char* keys;
        QRect rect;
        bool maximized;
    };
    // State 2 gives a normal window and state 3 a maximised one. A missing key, a text that is no
    // number and an empty value each keep what the form had, so Top=50 alone moves it to (100, 50)
    // with its size unchanged.
    const Case cases[] = {
        {"Top=50\r\nLeft=60\r\nHeight=70\r\nWidth=280\r\nWindowState=2\r\n", QRect(60, 50, 280, 70), false},
        {"Top=50\r\nLeft=60\r\nHeight=70\r\nWidth=280\r\nWindowState=3\r\n", QRect(60, 50, 280, 70), true},
        {"Top=50\r\n", QRect(100, 50, 400, 300), false}, // the rest keeps the form's values
        {"Top=abc\r\nWidth=\r\n", QRect(100, 120, 400, 300), false},
    };
    for (const Case& c : cases) {
        createIni("[FormPIndex" + layoutA.toUtf8() + "]\r\n" + c.keys);
        QWidget w;
        w.setObjectName("FormPIndex");
        w.setGeometry(100, 120, 400, 300);
        TMemIniFile ini(iniName());
        FormPlacementRead(&w, ini, layoutA);
        EXPECT_EQ(w.normalGeometry(), c.rect) << c.keys;
        EXPECT_EQ(w.isMaximized(), c.maximized) << c.keys;
        EXPECT_FALSE(w.isMinimized()) << c.keys;
    }
}

TEST_F(FormPlacement, MaximisedFormKeepsItsNormalRectangle)
{
    createIni();
    form.show();
    form.setWindowState(Qt::WindowMaximized);
    TMemIniFile ini(iniName());
    // The written width is the 400 from before maximising; storing the enlarged size would lose
    // the rectangle to return to.
    FormPlacementWrite(&form, ini, layoutA);
    EXPECT_EQ(ini.ReadString("FormPIndex" + layoutA, "WindowState", ""), "3");
    EXPECT_EQ(ini.ReadString("FormPIndex" + layoutA, "Width", ""), "400");
}

// A saved rectangle larger than the screen, or beside it, comes back inside
// the screen's area; one that fits stays as it was.
TEST(FittedIntoArea, RectanglesComeInsideTheArea)
{
    const QRect screen(0, 0, 1280, 770);
    const QRect right(1280, 0, 1024, 768); // a second screen to the right
    // Size is dealt with before position: 1920 by 1080 first shrinks to the area, and a rectangle
    // that fits is then shifted just far enough. With 500 by 400 at (1000, 600), the left becomes
    // 1280 - 500 = 780 and the top 770 - 400 = 370.
    const struct
    {
        const char* what;
        QRect rect;
        QRect area;
        QSize minimum;
        QRect expected;
    } cases[] = {
        {"fits", QRect(100, 50, 800, 600), screen, {}, QRect(100, 50, 800, 600)},
        {"larger both ways", QRect(-40, -30, 1920, 1080), screen, {}, screen},
        {"too tall only", QRect(200, 10, 900, 900), screen, {}, QRect(200, 0, 900, 770)},
        {"past the right and bottom", QRect(1000, 600, 500, 400), screen, {}, QRect(780, 370, 500, 400)},
        {"above and left of it", QRect(-300, -200, 400, 300), screen, {}, QRect(0, 0, 400, 300)},
        {"minimum larger than the area", QRect(50, 50, 1500, 900), screen, QSize(1400, 600),
         QRect(0, 0, 1400, 770)},
        {"on the second screen", QRect(1500, 100, 1400, 900), right, {}, right},
        {"past the second screen's right", QRect(2200, 100, 300, 200), right, {}, QRect(2004, 100, 300, 200)},
        {"no area", QRect(-10, -10, 5000, 5000), QRect(), {}, QRect(-10, -10, 5000, 5000)},
    };
    // The minimum size wins over the area, so 1400 wide sticks out of a screen of 1280 and starts
    // at its left edge. On the second screen its offset counts: 1280 + 1024 - 300 = 2004. Without
    // an area the rectangle is returned as it came.
    for (const auto& c : cases)
        EXPECT_EQ(FittedIntoArea(c.rect, c.area, c.minimum), c.expected) << c.what;
}

// The placement a window was saved with on a larger screen is restored
// inside this one, the normal rectangle of a maximised one too.
TEST_F(FormPlacement, SavedGeometryLargerThanTheScreenComesBackInsideIt)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (const char* state : {"1", "3"}) {
        // The stored size exceeds the screen by 900 and 1200 and starts above and left of it, so
        // the expected answer is the whole area, whatever the screen's size.
        createIni("[FormPIndex" + layoutA.toUtf8() +
                  "]\r\nTop=-200\r\nLeft=-300\r\nHeight=" + QByteArray::number(area.height() + 900) +
                  "\r\nWidth=" + QByteArray::number(area.width() + 1200) + "\r\nWindowState=" + state +
                  "\r\n");
        QWidget w;
        w.setObjectName("FormPIndex");
        w.setGeometry(100, 120, 400, 300);
        TMemIniFile ini(iniName());
        FormPlacementRead(&w, ini, layoutA);
        EXPECT_TRUE(area.contains(w.normalGeometry())) << state;
        EXPECT_EQ(w.normalGeometry(), area) << state;
        EXPECT_EQ(w.isMaximized(), QByteArray(state) == "3") << state;
    }
}

TEST(FormPositions, CenterControlAtPointPutsTheControlCentreOnThePoint)
{
    QWidget form;
    form.setGeometry(300, 300, 200, 100);
    auto* button = new QPushButton("OK", &form);
    button->setGeometry(20, 10, 60, 20);
    form.show();

    // The button's centre lies at (20 + 30, 10 + 10) = (50, 20) inside the form, so the form has
    // to move to (450, 380).
    CenterControlAtPoint(&form, button, QPoint(500, 400));
    EXPECT_EQ(button->mapToGlobal(QPoint(30, 10)), QPoint(500, 400));

    // Near the top of the screen the top becomes 1; the left moves anyway.
    CenterControlAtPoint(&form, button, QPoint(250, 5));
    // The same sum gives (200, -15) here; the top is held at 1 and the left is kept.
    EXPECT_EQ(form.pos().y(), 1);
    EXPECT_EQ(button->mapToGlobal(QPoint(30, 10)).x(), 250);

    // A dialog not shown yet is laid out first: shown, its box is under the
    // point (give or take the window frame, unknown before the first show).
    QDialog pick;
    auto* layout = new QVBoxLayout(&pick);
    layout->addWidget(new QLabel("Kies een waarde uit de lijst van de kolom"));
    auto* box = new QComboBox;
    layout->addWidget(box);
    // The box gets its place from the layout, so its centre is known only after that has been
    // worked out.
    CenterControlAtPoint(&pick, box, QPoint(600, 450));
    pick.show();
    const QPoint frame = pick.geometry().topLeft() - pick.pos();
    EXPECT_EQ(box->mapToGlobal(QPoint(box->width() / 2, box->height() / 2)), QPoint(600, 450) + frame);
}

TEST(FormPositions, AlignAndOverControl)
{
    QWidget other;
    other.setGeometry(400, 300, 300, 200);
    auto* target = new QLineEdit(&other);
    target->setGeometry(40, 50, 120, 24);
    other.show();

    QWidget form;
    form.setGeometry(100, 100, 200, 100);
    auto* own = new QLineEdit(&form);
    own->setGeometry(10, 10, 120, 24);
    form.show();

    // The form moves and not its control: own sits at (10, 10) in the form and the target at (440,
    // 350) on the screen.
    AlignFormOnControl(&form, own, target);
    EXPECT_EQ(own->mapToGlobal(QPoint()), target->mapToGlobal(QPoint()));

    QWidget overlay;
    FormOverControl(&overlay, target);
    EXPECT_EQ(overlay.geometry(), QRect(target->mapToGlobal(QPoint()), target->size()));
}

TEST(FormPositions, FormToWorkAreaCornerUsesTheBottomRight)
{
    QWidget form;
    form.resize(200, 100);
    FormToWorkAreaCorner(&form);
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(form.pos(), QPoint(work.width() - 200, work.height() - 100));
}

TEST(SafeFocus, FocusesWhatCanTakeFocusAndTellsWhenNot)
{
    ScriptedUserInteraction ui;
    ScopedUserInteraction scope(&ui);
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* edit = new QLineEdit(&form);
    auto* hidden = new QLineEdit(&form);
    hidden->setObjectName("EditVerborgen");
    layout->addWidget(edit);
    layout->addWidget(hidden);
    // Hidden explicitly before the form is shown, since showing a parent does not show such a
    // child.
    hidden->hide();
    form.show();

    EXPECT_TRUE(SafeFocus(edit));
    EXPECT_TRUE(SafeFocus(edit)); // already focused
    EXPECT_TRUE(ui.MessageTexts().isEmpty());
    EXPECT_FALSE(SafeFocus(hidden));
    EXPECT_EQ(ui.MessageTexts(), QStringList({"can not focus (EditVerborgen) was not visible?"}));
}

TEST(ShowModalUnlessPreset, APresetRunsTheStepWithoutTheUser)
{
    QDialog dialog;
    dialog.show();
    // With a preset result the dialog is closed at once and the result handed back, so no event
    // loop waits for a user.
    EXPECT_EQ(ShowModalUnlessPreset(&dialog, QDialog::Accepted), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(ComponentNameOf(nullptr), "");
    dialog.setObjectName("FormStap");
    EXPECT_EQ(ComponentNameOf(&dialog), "FormStap");
}

TEST(DeveloperTools, ActionLinesAndImageNames)
{
    EXPECT_EQ(ImageListBmpName("ImageList1", 3), "ImageList1 03.bmp");
    EXPECT_EQ(ImageListBmpName("ImageList1", 123), "ImageList1 123.bmp");
    EXPECT_EQ(
        ActionHtmlLine("IL", 4, "TAction", "ActOpen", "Openen", "Open een project"),
        "(04)<img src=\"IL 04.bmp\" alt=\"IL 04.bmp\">TAction <b>ActOpen:Openen</b> Open een project<br>");
    // Index -1 means no image: the page shows dashes and an x as source instead of a file name.
    EXPECT_EQ(ActionHtmlLine("IL", -1, "TAction", "ActX", "X", ""),
              "(--)<img src=\"x\" alt-\"\">TAction <b>ActX:X</b> <br>");

    QAction plain("Sluiten");
    plain.setObjectName("ActClose");
    plain.setToolTip("Sluit het venster");
    QAction withImage("Openen");
    withImage.setObjectName("ActOpen");
    // The image index is a dynamic property on the action; plain has none and is listed with -1.
    withImage.setProperty("imageIndex", 7);
    QStringList text;
    ActionManagerText("ActionManager1", "ImageList1", QList<QAction*>{&plain, &withImage}, text);
    ASSERT_EQ(text.size(), 3);
    EXPECT_EQ(text[0], "<br><h2>---Actionmanager:ActionManager1--Imagelist:ImageList1</h2>");
    EXPECT_EQ(text[1], "ImageList1 -1\tActClose\tSluiten:Sluit het venster");
    // No tooltip was set on this action. Qt then answers toolTip() with the action's text, and
    // that repetition is left out, so the line ends at the colon.
    EXPECT_EQ(text[2], "ImageList1 07\tActOpen\tOpenen:");
    QStringList html;
    ActionManagerHtml("ActionManager1", "ImageList1", QList<QAction*>{&plain, &withImage}, html);
    ASSERT_EQ(html.size(), 3);
    EXPECT_TRUE(html[2].startsWith("(07)<img src=\"ImageList1 07.bmp\""));
}

TEST_F(FormPlacement, ImageListBitmapsAndJpeg)
{
    ImageListImages list;
    list.name = "ImageList1";
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::transparent);
    for (int i = 4; i < 12; ++i)
        red.setPixelColor(i, i, Qt::red);
    list.images << QIcon(QPixmap::fromImage(red)) << QIcon(QPixmap::fromImage(red));
    const QStringList files = SaveImageListBitmaps(list, "K:\\Dev\\Beelden\\%s %.2d.bmp");
    ASSERT_EQ(files,
              QStringList({"K:\\Dev\\Beelden\\ImageList1 00.bmp", "K:\\Dev\\Beelden\\ImageList1 01.bmp"}));
    QImage back(sandbox.tavodrive() + "/Dev/Beelden/ImageList1 01.bmp");
    ASSERT_FALSE(back.isNull());
    // Transparency is filled in: see-through pixels become white, but the bottom left one becomes
    // magenta, while the drawn diagonal keeps its red.
    EXPECT_EQ(back.pixelColor(0, 15), QColor(255, 0, 255));
    EXPECT_EQ(back.pixelColor(1, 1), QColor(Qt::white));
    EXPECT_EQ(back.pixelColor(6, 6), QColor(Qt::red));

    EXPECT_TRUE(BitmapToJpeg(back, "K:\\Dev\\beeld.jpg"));
    EXPECT_TRUE(QFile::exists(sandbox.tavodrive() + "/Dev/beeld.jpg"));
    // A missing folder is not made here, while SaveImageListBitmaps made K:\Dev\Beelden itself.
    EXPECT_FALSE(BitmapToJpeg(back, "K:\\Bestaat\\niet\\beeld.jpg"));
}

// The developer export: the image lists' bitmaps, the managers' icons as
// their own image lists, and the overview page and listing beside them. A
// folder that cannot be made is named back, and the user told about the page.
TEST_F(FormPlacement, DeveloperExportOfIconsAndActions)
{
    QImage dot(16, 16, QImage::Format_ARGB32);
    dot.fill(Qt::blue);
    const QIcon icon(QPixmap::fromImage(dot));
    ImageListImages list;
    list.name = "ImageList24";
    list.images << icon << icon << icon;

    QMenuBar bar;
    QMenu* file = bar.addMenu("&Bestand");
    QAction* open = file->addAction(icon, "&Openen");
    open->setObjectName("ActionOpen");
    open->setToolTip("Open een document");
    file->addSeparator();
    QMenu* more = file->addMenu("Meer");
    QAction* close = more->addAction("Sluiten");
    close->setObjectName("ActionClose");
    bar.addAction(open); // the same action twice is listed once
    // The walk goes into submenus in menu order and leaves out separators and the entries that
    // open a submenu.
    const QList<QAction*> actions = MenuActions(bar.actions());
    ASSERT_EQ(actions, (QList<QAction*>{open, close}));

    QString folder, failure;
    const QStringList page =
        ExportIconsAndActions({list}, {ActionManagerListing{"ActionManagerMain", actions}},
                              "K:\\Dev\\Export\\%s %.2d.bmp", &folder, &failure);
    // The folder is the pattern up to its last backslash, filled in for the caller together with
    // the names of what failed.
    EXPECT_EQ(folder, "K:\\Dev\\Export\\");
    EXPECT_EQ(failure, "");
    const QString dir = sandbox.tavodrive() + "/Dev/Export/";
    for (const char* name : {"ImageList24 00.bmp", "ImageList24 02.bmp", "ActionManagerMainImages 00.bmp"})
        EXPECT_TRUE(QFile::exists(dir + name)) << name;
    // Openen has an icon and becomes image 00; Sluiten has none, is listed with -1 and so leaves
    // no file 01.
    EXPECT_FALSE(QFile::exists(dir + "ActionManagerMainImages 01.bmp"));

    EXPECT_TRUE(page.contains("<title>Tavobuttons</title>"));
    EXPECT_TRUE(
        page.contains("<br><h2>---Actionmanager:ActionManagerMain--Imagelist:ActionManagerMainImages</h2>"));
    EXPECT_TRUE(page.contains(
        "(00)<img src=\"ActionManagerMainImages 00.bmp\" alt=\"ActionManagerMainImages 00.bmp\">"
        "QAction <b>ActionOpen:&Openen</b> Open een document<br>"));
    EXPECT_TRUE(page.contains("(--)<img src=\"x\" alt-\"\">QAction <b>ActionClose:Sluiten</b> <br>"));
    QFile html(dir + "index.html");
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(html.readAll()).contains("ActionManagerMainImages 00.bmp"));
    QFile txt(dir + "index.txt");
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
    // The listing has Windows line ends, also after the last line, and starts with the same
    // heading as the page.
    EXPECT_EQ(QString::fromUtf8(txt.readAll()),
              "<br><h2>---Actionmanager:ActionManagerMain--Imagelist:ActionManagerMainImages</h2>\r\n"
              "ActionManagerMainImages 00\tActionOpen\t&Openen:Open een document\r\n"
              "ActionManagerMainImages -1\tActionClose\tSluiten:\r\n");

    // A file where the folder should be: nothing written, each part named.
    ScriptedUserInteraction ui;
    ScopedUserInteraction scope(&ui);
    sandbox.writeFile("Tavodrive/Dev/Bestand", "x");
    ExportIconsAndActions({list}, {ActionManagerListing{"ActionManagerMain", actions}},
                          "K:\\Dev\\Bestand\\%s %.2d.bmp", &folder, &failure);
    // Four parts fail, listed with the image lists before the page and the listing, and the user
    // gets a single message for them together instead of one for each.
    EXPECT_EQ(failure, "ImageList24, ActionManagerMainImages, index.html, index.txt");
    ASSERT_EQ(ui.MessageTexts().size(), 1);
    EXPECT_TRUE(ui.MessageTexts().first().startsWith("Could not save:"));
}

} // namespace
