// The form placement component: what it stores and reads, the 96-dpi units,
// fitting on the desktop, and real windows that remember their place in an
// ini file, the registry stand-in and a database table.

#include "communication/formsize_ui.h"

#include "communication/formbrowser_ui.h"
#include "platform/dataset.h"
#include "platform/inifile.h"
#include "settings/globals.h"
#include "support/freshsettings.h"
#include "support/sandbox.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace tavo;

namespace {

// Gives the whole file as text, and an empty string when it cannot be opened, so a file that was
// never written shows up as a failed text check in the caller and not as a crash.
QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST(FormSizeValues, SectionNamesDensityAndDesktop)
{
    // The user and computer names are passed in each call; the two flags decide which of them join
    // the key. With both on, the user comes before the computer.
    EXPECT_EQ(FormSizeSectionName("FormBrowser", false, false, "piet", "pc1"), "FormBrowser");
    EXPECT_EQ(FormSizeSectionName("FormBrowser", true, false, "piet", "pc1"), "FormBrowser-piet");
    EXPECT_EQ(FormSizeSectionName("FormBrowser", true, true, "piet", "pc1"), "FormBrowser-piet-pc1");
    EXPECT_EQ(FormSizeSectionName("FormBrowser", false, true, "piet", "pc1"), "FormBrowser-pc1");

    // Saved on a 144-dpi monitor, 900 pixels are 600 units; on 96 dpi 600 pixels again.
    EXPECT_EQ(FormSizeTo96(900, 144), 600);
    EXPECT_EQ(FormSizeFrom96(600, 96), 600);
    // The way back multiplies by dpi / 96: 600 * 144 / 96 = 900, the pixel width that the first
    // call started from.
    EXPECT_EQ(FormSizeFrom96(600, 144), 900);
    // Halves go to the even neighbour: 5 px at 192 dpi = 2.5 -> 2, 7 px = 3.5 -> 4.
    EXPECT_EQ(FormSizeTo96(5, 192), 2);
    EXPECT_EQ(FormSizeTo96(7, 192), 4);

    // A TFormRect holds four edges, not a position and a size, so this desktop runs from 0 to 1920
    // across and from 0 to 1080 down.
    const TFormRect desktop{0, 0, 1920, 1080};
    struct Case
    {
        TFormRect in;
        bool maximized;
        TFormRect out;
    } cases[] = {
        {{100, 100, 900, 700}, false, {100, 100, 900, 700}},      // inside: untouched
        {{1500, 100, 2100, 500}, false, {1320, 100, 1920, 500}},  // beyond the right edge
        {{100, 900, 500, 1300}, false, {100, 680, 500, 1080}},    // below the bottom
        {{-50, 100, 350, 500}, false, {0, 100, 400, 500}},        // left of the desktop
        {{100, -20, 500, 380}, false, {100, 0, 500, 400}},        // above it
        {{1500, 900, 2100, 1300}, true, {1500, 900, 2100, 1300}}, // maximised: right/bottom kept
        {{-50, -20, 350, 380}, true, {0, 0, 400, 400}},           // maximised: left/top still fixed
    };
    // A form that sticks out is moved, not shrunk. In the second case the right edge 2100 is 180
    // past 1920, so Left goes from 1500 to 1320 and the width stays 600. In the last case both
    // edges shift, by 50 and by 20, and the size stays 400 by 400.
    for (const Case& c : cases)
        EXPECT_EQ(FormSizeFitDesktop(c.in, c.maximized, desktop), c.out) << c.in.Left << "," << c.in.Top;

    // Half of the space left over goes to each side: 1000 + (1000 - 200) / 2 = 1400 across and
    // (800 - 100) / 2 = 350 down. The 1000 shows that the target's own origin is counted in.
    EXPECT_EQ(CenterRectOn({0, 0, 200, 100}, {1000, 0, 2000, 800}), (TFormRect{1400, 350, 1600, 450}));

    const QRect area(0, 0, 1920, 1040); // the screen above a task bar
    // Both edges are 20 pixels away, which is within the magnet distance of 32, so the window
    // snaps to the corner.
    EXPECT_EQ(MagnetPosition({20, 20}, {400, 300}, area, 32), QPoint(0, 0));
    // The nearest edge here is the bottom one, at 1040 - (400 + 300) = 340 pixels, far outside the
    // distance, so the position is returned as it came.
    EXPECT_EQ(MagnetPosition({500, 400}, {400, 300}, area, 32), QPoint(500, 400));
    // The far edges pull as well: 1500 + 400 = 1900 is 20 short of 1920, and 720 + 300 = 1020 is
    // 20 short of 1040. The result is the edge minus the window's size, 1920 - 400 = 1520 and 1040
    // - 300 = 740.
    EXPECT_EQ(MagnetPosition({1500, 720}, {400, 300}, area, 32), QPoint(1520, 740));
}

TEST(FormSizeValues, IniSectionReadAndWritten)
{
    tavotest::Sandbox sandbox;
    TIniFile ini(sandbox.root() + "/form.ini");
    const TFormRect current{10, 20, 410, 320};
    TFormSizeOptions both;

    // Nothing stored: the current bounds, not found.
    TFormSizeLoaded none = FormSizeReadSection(ini, "F", both, current, false, true);
    EXPECT_FALSE(none.Found);
    EXPECT_EQ(none.Rect, current);

    // A stored Left and Right of exactly 4095 count as not stored.
    ini.WriteInteger("G", "Left", 4095);
    // Only these two keys are written, so the section exists and Found still has to come out
    // false.
    ini.WriteInteger("G", "Right", 4095);
    EXPECT_FALSE(FormSizeReadSection(ini, "G", both, current, false, true).Found);

    const bool onMain = true;
    // The size is passed apart from the rectangle and is what counts: Right is 100 + 600 = 700 and
    // Bottom 50 + 400 = 450, not the 1000 and 650 of the rectangle. The last argument is a pointer
    // because a caller may have no such flag to give, as in the size-only write below.
    ASSERT_TRUE(FormSizeWriteSection(ini, "F", both, {100, 50, 1000, 650}, 600, 400, true, &onMain));
    const QString text = readAll(sandbox.root() + "/form.ini");
    // Each key is looked up in the raw text, so the names and the 1 for a true value are fixed as
    // the stored format. On a failure the whole file is printed along with the missing line.
    for (const char* line :
         {"Left=100", "Top=50", "Right=700", "Bottom=450", "Maximized=1", "OnMainFormScreen=1"})
        EXPECT_TRUE(text.contains(line)) << line << "\n" << text.toStdString();
    TFormSizeOptions follow;
    follow.FollowMainForm = true;
    // The current bounds differ from the stored ones in every edge, so the rectangle expected
    // below can only have come from the section.
    const TFormSizeLoaded back = FormSizeReadSection(ini, "F", follow, current, false, true);
    EXPECT_TRUE(back.Found);
    EXPECT_TRUE(back.Maximized);
    EXPECT_TRUE(back.OnMainFormScreen);
    EXPECT_EQ(back.Rect, (TFormRect{100, 50, 700, 450}));

    // Size only: width and height stored as they are, placed at the current position.
    TFormSizeOptions sizeOnly;
    sizeOnly.SavePosition = false;
    ASSERT_TRUE(FormSizeWriteSection(ini, "S", sizeOnly, {100, 50, 1000, 650}, 600, 400, false, nullptr));
    EXPECT_FALSE(ini.ValueExists("S", "Left"));
    // Without a position, Right holds the bare width. Reading adds it to the current Left, 10 +
    // 600 = 610, and the height to the current Top, 20 + 400 = 420.
    EXPECT_EQ(ini.ReadInteger("S", "Right", 0), 600);
    EXPECT_EQ(FormSizeReadSection(ini, "S", sizeOnly, current, false, true).Rect,
              (TFormRect{10, 20, 610, 420}));
}

// Fixture for the tests with real windows. The windows of one test share one ini file below the
// sandbox, which is how a second window can find what the first one stored.
class FormSizeWindow : public tavotest::SandboxTest
{
protected:
    std::unique_ptr<QWidget> makeForm()
    {
        auto form = std::make_unique<QWidget>();
        // With no SaveKey set, this object name becomes the section name, so the tests below read
        // and write the section FormTest. Change it and their keys no longer match.
        form->setObjectName("FormTest");
        auto* layout = new QVBoxLayout(form.get());
        layout->addWidget(new QLabel("Inhoud", form.get()));
        return form;
    }
    QString iniFile() const { return sandbox.root() + "/placement.ini"; }
};

TEST_F(FormSizeWindow, OwnerMustBeOneFormWithOneComponent)
{
    QWidget form;
    // A widget with a parent is not a window of its own. The refusal concerns this child, so the
    // form itself is still free to take its first component below.
    auto* child = new QWidget(&form);
    try {
        TFormSize wrong(child);
        FAIL() << "a control owner was accepted";
    } catch (const EFormSizeError& e) {
        EXPECT_STREQ(e.what(), "Control parent must be a form!");
    }
    // No property is set before the checks, so these are the defaults a form gets when it
    // configures nothing.
    auto* first = new TFormSize(&form);
    EXPECT_EQ(first->SaveKey, QString());
    EXPECT_EQ(first->Version(), "1.5.0.0");
    EXPECT_EQ(first->SaveName, ".\\FORM.INI");
    EXPECT_EQ(first->MagnetDistance, 32);
    try {
        // The constructor throws before a pointer exists to keep; C++ then releases the storage of
        // this new itself.
        new TFormSize(&form);
        FAIL() << "a second component was accepted";
    } catch (const EFormSizeError& e) {
        EXPECT_STREQ(e.what(), "The form already contains a TFormSize component");
    }
}

TEST_F(FormSizeWindow, ClosedFormReopensWhereItWasLeft)
{
    {
        auto form = makeForm();
        auto* size = new TFormSize(form.get());
        size->SaveName = iniFile();
        int saved = 0;
        QObject::connect(size, &TFormSize::placementSaved, [&saved] { ++saved; });
        form->show();
        // The geometry is set after show, because showing is the moment at which a stored
        // placement is loaded and would replace it.
        form->setGeometry(120, 80, 400, 300);
        form->close();
        EXPECT_EQ(saved, 1);
    }
    TIniFile ini(iniFile());
    EXPECT_EQ(ini.ReadInteger("FormTest", "Left", 0), 120);
    // Right is the exclusive edge, 120 + 400 = 520. QRect::right() would give 519, one less.
    EXPECT_EQ(ini.ReadInteger("FormTest", "Right", 0), 520);

    auto form = makeForm();
    // Starts from other bounds than the stored ones, so the check after show proves that the load
    // moved and resized the window.
    form->setGeometry(0, 0, 200, 150);
    auto* size = new TFormSize(form.get());
    size->SaveName = iniFile();
    int loaded = 0;
    QObject::connect(size, &TFormSize::placementLoaded, [&loaded] { ++loaded; });
    form->show();
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(form->geometry(), QRect(120, 80, 400, 300));
    form->hide();
    form->show(); // loads once only
    EXPECT_EQ(loaded, 1);
}

TEST_F(FormSizeWindow, StoredOutsideTheDesktopComesBackOnIt)
{
    const QRect screen = QGuiApplication::primaryScreen()->virtualGeometry();
    TIniFile ini(iniFile());
    // The rectangle is 300 wide and starts 100 before the last column, so about 200 of it lies off
    // the right side, and its top is 40 above the desktop. Both directions need a correction in
    // one load.
    ini.WriteInteger("FormTest", "Left", screen.right() - 100);
    ini.WriteInteger("FormTest", "Top", -40);
    ini.WriteInteger("FormTest", "Right", screen.right() - 100 + 300);
    ini.WriteInteger("FormTest", "Bottom", -40 + 200);
    auto form = makeForm();
    auto* size = new TFormSize(form.get());
    size->SaveName = iniFile();
    form->show();
    // Its frame too comes inside the screen's area, at its right edge.
    const QRect area = form->screen()->availableGeometry();
    const QRect frame = form->frameGeometry();
    EXPECT_EQ(form->size(), QSize(300, 200));
    EXPECT_TRUE(area.contains(frame));
    // QRect::right() is inclusive for both rectangles, so equal values mean that the frame touches
    // the edge exactly. It is the frame that must fit, title bar and borders included, not just
    // the client area.
    EXPECT_EQ(frame.right(), area.right());
    EXPECT_EQ(frame.top(), area.top());
}

TEST_F(FormSizeWindow, MaximisedAndPerUserSections)
{
    TIniFile ini(iniFile());
    // Built here by hand from the object name, a dash and the user name, then compared with
    // SectionName() below, so the test does not simply trust the component's own key.
    const QString key = QStringLiteral("FormTest-") + TFormSize::WindowsUserName();
    ini.WriteInteger(key, "Left", 10);
    ini.WriteInteger(key, "Top", 10);
    ini.WriteInteger(key, "Right", 310);
    ini.WriteInteger(key, "Bottom", 210);
    ini.WriteBool(key, "Maximized", true);
    auto form = makeForm();
    auto* size = new TFormSize(form.get());
    size->SaveName = iniFile();
    size->SaveUser = true;
    EXPECT_EQ(size->SectionName(), key);
    form->show();
    EXPECT_TRUE(form->isMaximized());
    // Without SaveUser the plain key is used, which holds nothing.
    auto other = makeForm();
    // Nothing is stored under the plain key, so these bounds must survive the show unchanged.
    other->setGeometry(5, 5, 250, 180);
    auto* plain = new TFormSize(other.get());
    plain->SaveName = iniFile();
    other->show();
    EXPECT_FALSE(other->isMaximized());
    EXPECT_EQ(other->geometry(), QRect(5, 5, 250, 180));
}

TEST_F(FormSizeWindow, RegistryDatabaseAndWriteErrors)
{
    // The registry stand-in: a section per key below the save name.
    {
        auto form = makeForm();
        auto* size = new TFormSize(form.get());
        size->Location = plRegistry;
        size->SaveName = "Software\\Velkaro\\Tavo";
        form->show();
        form->setGeometry(40, 30, 320, 240);
        form->close();
        // Opened only after the close, so it reads what that close wrote. The section is the save
        // name, a backslash and the form's name.
        TIniFile reg(TFormSize::RegistryFile());
        EXPECT_EQ(reg.ReadInteger("Software\\Velkaro\\Tavo\\FormTest", "Left", 0), 40);
        EXPECT_FALSE(reg.ValueExists("Software\\Velkaro\\Tavo\\FormTest", "OnMainFormScreen"));
    }

    // A database table: one row per form and user, loaded when the dataset opens.
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "formsize");
    db.setDatabaseName(sandbox.root() + "/forms.sqlite");
    ASSERT_TRUE(db.open());
    QSqlQuery(db).exec(
        "create table forms (id integer primary key, formname text, username text, x int, y int, "
        "w int, h int, maxi int)");
    // Maps each stored value to a column of the table above. A row keeps position and size, where
    // the ini file keeps four edges.
    TDataBinding binding;
    binding.FieldFormName = "formname";
    binding.FieldUser = "username";
    binding.FieldPosX = "x";
    binding.FieldPosY = "y";
    binding.FieldSizeWidth = "w";
    binding.FieldSizeHeight = "h";
    binding.FieldWindowState = "maxi";
    {
        Dataset ds(db);
        ds.SetSQL("select * from forms");
        // This dataset is already open when it is attached, and the table is still empty, so the
        // close has to add the row.
        ASSERT_TRUE(ds.Open());
        auto form = makeForm();
        auto* size = new TFormSize(form.get());
        size->Location = plDatabase;
        size->SaveName = "db";
        size->DataBinding.Assign(binding);
        size->SetDataSource(&ds);
        form->show();
        form->setGeometry(60, 70, 330, 220);
        form->close();
    }
    // A plain query reads the table after the dataset is gone, so it sees what reached the
    // database and not what a dataset still holds.
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("select formname, username, x, y, w, h, maxi from forms"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "FormTest");
    EXPECT_EQ(q.value(1).toString(), TFormSize::WindowsUserName());
    EXPECT_EQ(q.value(2).toInt(), 60);
    // The width itself, 330; an edge would have been 60 + 330 = 390.
    EXPECT_EQ(q.value(4).toInt(), 330);
    // No second row: one form and one user give one record.
    EXPECT_FALSE(q.next());
    {
        Dataset ds(db);
        ds.SetSQL("select * from forms");
        auto form = makeForm();
        form->setGeometry(0, 0, 100, 100);
        auto* size = new TFormSize(form.get());
        size->Location = plDatabase;
        size->SaveName = "db";
        size->DataBinding.Assign(binding);
        size->SetDataSource(&ds);
        // The order is the reverse of the block above: attached first, opened afterwards. The form
        // is never shown here, so the load hangs on the opening alone.
        ASSERT_TRUE(ds.Open()); // opening the dataset loads
        EXPECT_EQ(form->geometry(), QRect(60, 70, 330, 220));
    }

    // A missing folder is made on the first close.
    {
        auto form = makeForm();
        auto* size = new TFormSize(form.get());
        size->SaveName = sandbox.root() + "/new/folder/form.ini";
        form->show();
        form->close();
        EXPECT_TRUE(QFile::exists(sandbox.root() + "/new/folder/form.ini"));
    }
    // An ini file that cannot be written (its folder would be a file)
    // is told as failed; the window still closes.
    auto form = makeForm();
    auto* size = new TFormSize(form.get());
    size->SaveName = sandbox.writeFile("blocker", "x") + "/form.ini";
    QString error;
    QObject::connect(size, &TFormSize::failed, [&error](const QString& message) { error = message; });
    form->show();
    form->close();
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(form->isVisible());
}

TEST_F(FormSizeWindow, DragAlwaysMovesByTheClientArea)
{
    auto form = makeForm();
    auto* size = new TFormSize(form.get());
    size->SaveName.clear(); // nothing stored
    size->DragAlways = true;
    form->setGeometry(100, 100, 300, 200);
    form->show();
    // Taken after show, since showing may still place the window.
    const QPoint before = form->pos();
    QTest::mousePress(form.get(), Qt::LeftButton, {}, QPoint(150, 150));
    // The event is built by hand: the global position moves by (40, 25) while the local one stays
    // at the pressed point, as it does when a window follows the mouse. The left button is given
    // as held, not as the cause of the event, which is how Qt reports a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(150, 150),
                     QPointF(form->mapToGlobal(QPoint(150, 150)) + QPoint(40, 25)), Qt::NoButton,
                     Qt::LeftButton, {});
    // sendEvent delivers at once, so the window has moved before the release ends the drag.
    QApplication::sendEvent(form.get(), &move);
    QTest::mouseRelease(form.get(), Qt::LeftButton, {}, QPoint(150, 150));
    EXPECT_EQ(form->pos(), before + QPoint(40, 25));
}

TEST_F(FormSizeWindow, BrowserWindowKeepsItsPlaceInTheRoamingFile)
{
    tavotest::FreshProgramSettings();
    // The user the window is handed, not the run's.
    TUserSettings user;
    user.Edit()->RoamingIni = sandbox.root() + "/roaming.ini";
    {
        // The first window is destroyed at the end of this block, so the later one can get its
        // place only from the roaming file.
        TFormBrowser browser(user);
        ASSERT_NE(browser.FormSizeBrowser, nullptr);
        EXPECT_EQ(browser.FormSizeBrowser->SaveKey, "FormBrowser");
        browser.show();
        browser.setGeometry(50, 40, 640, 480);
        browser.close();
    }
    TIniFile ini(sandbox.root() + "/roaming.ini");
    EXPECT_EQ(ini.ReadInteger("FormBrowser", "Left", 0), 50);
    // Bottom is Top plus the height: 40 + 480 = 520.
    EXPECT_EQ(ini.ReadInteger("FormBrowser", "Bottom", 0), 520);
    TFormBrowser again(user);
    again.show();
    EXPECT_EQ(again.geometry(), QRect(50, 40, 640, 480));
}

} // namespace
