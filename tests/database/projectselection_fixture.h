/*
 * Lets tests choose a project and then look at the rows, labels and calls that follow from it. A
 * choice goes through TProjectSelection to TStreams and TStreamQuery, which opens QueryTavo; the
 * queryOpened signal then has the callbacks set up the opened query. One FakeProjectServices
 * object plays many service roles at once, so the parts see the same state, and tests set its
 * fields beforehand or read them afterwards. The parts hold references to each other, so SetUp
 * builds them in order of dependence and TearDown releases them in reverse.
 */
#pragma once

// A main window around the real database module on the test database: the
// grid page over QueryTavo, the stream query and switching, the dataset
// handlers and the project box, with fakes of the window's other services.

#include "database/callbacks.h"
#include "database/datamoduletavo.h"
#include "database/griddialogs.h"
#include "database/gridpage_ui.h"
#include "database/portalservices.h"
#include "database/projectselection_ui.h"
#include "database/projectservices.h"
#include "database/recordfileservices.h"
#include "database/statusservices.h"
#include "database/streamquery.h"
#include "database/streams.h"
#include "foundation/dbgrid_ui.h"
#include "foundation/files.h"
#include "foundation/strings.h"
#include "foundation/tcrypt.h"
#include "foundation/vekcombobox_ui.h"
#include "platform/dataset.h"
#include "platform/localpath.h"
#include "settings/clouds.h"
#include "settings/pathgetters.h"
#include "settings/streamnames.h"

#include "registertest.h"
#include "streamquery_fake.h"
#include "support/sandbox.h"

#include <QDir>
#include <QFileInfo>

#include <functional>
#include <memory>

namespace tavotest {

// The main window's services beyond the stream services, its status
// services and record's files, and the portal's.
// The pick dialogs, answered by the test's `answer` (none: cancelled).
class ScriptedDialogs : public tavo::GridDialogs
{
public:
    // The return value says whether the dialog was accepted, and the choice is handed back through
    // value. The last argument is the list of choices offered.
    std::function<bool(const QString& caption, QString& value, const QStringList& values)> answer;

    bool PickValue(const QString& caption, QString& value, const QStringList& values) override
    {
        // An empty std::function tests as false, so it is never called; calling it would throw
        // std::bad_function_call.
        return answer && answer(caption, value, values);
    }
    bool PickText(const QString& caption, const QString&, const QString&, const QStringList& items,
                  QString& value) override
    {
        // The two unnamed texts are dropped and the arguments reordered, so one answer function
        // serves both dialogs and tells them apart by caption.
        return answer && answer(caption, value, items);
    }
};

// Setters store their argument, actions raise a counter or add to a list, and questions are
// answered from a public field that a test can change at any time. Methods with an empty body or a
// fixed answer leave no trace to check.
class FakeProjectServices : public FakeStreamServices,
                            public tavo::ProjectServices,
                            public tavo::PortalServices
{
public:
    // ---- what the window shows and was asked ----
    QString caption;
    QString labelZoek;
    QStringList memoLog;
    QStringList memo1;
    // On and off are counted apart, so a test can check that each busy cursor was also taken away;
    // a single running total would hide a pair that never happened.
    int busyOn = 0;
    int busyOff = 0;
    int activations = 0;
    int serverMenus = 0;
    QList<int> cloudsSet;
    int cloudsEnabled = 0;
    int mijnRefreshes = 0;
    int folderSourceChanges = 0;
    // The default is also the text FolderSourceIsFirstItem compares with, so a test that sets
    // another text here changes both answers together.
    QString folderSource = QStringLiteral("Projectmappen");
    bool contactOnlyThisProject = false;
    bool gridFocus = false;
    bool editorOpen = false;
    bool navigatorEnabled = true;
    bool showRecordChecked = false;
    QString memoField;
    bool memoVisible = false;
    bool filterActionChecked = false;
    int sortMarksCleared = 0;
    int selectionsCleared = 0;
    int listRows = 12;

    // ---- the record's files ----
    // Until the window has its file index it cannot tell the files.
    bool fileIndexKnown = true;
    // The folder searched for the record's files (Windows form).
    QString filesFolder;
    QStringList recordFiles;
    // An index into recordFiles, with -1 for no selection.
    int recordFileSelected = -1;
    bool allSelected = false;
    int rereads = 0;
    // Borrowed, not owned: SetUp points it at dm's QueryTavo, so it is valid for as long as dm
    // lives. While it is null, ActionSearchDoc finds nothing.
    tavo::Dataset* grid = nullptr;

    // ---- the portal ----
    QString collectionFileName;
    bool collectionChanged = false;
    // Counts only while collectionChanged is true; an unchanged collection passes the check
    // whatever is set here.
    bool collectionSavedAnswer = true;
    bool webIndexSavedAnswer = true;
    // Names are kept in call order across the portal methods that log themselves, so a test can
    // check that the saved checks come before the clearing and loading.
    QStringList portalCalls;
    QStringList portalFiles; // the collection and web-index files asked for

    void SetWindowCaption(const QString& c) override { caption = c; }
    QString WindowCaption() const override { return caption; }
    void ActivateMainWindow() override { ++activations; }
    void BusyCursorOn() override { ++busyOn; }
    void BusyCursorOff() override { ++busyOff; }
    bool PageControlMainVisible() const override { return true; }
    bool FocusPageControlMain() override { return true; }
    int PageControlMainListRows() const override { return listRows; }
    QString LabelZoek() const override { return labelZoek; }
    void SetLabelZoek(const QString& t) override { labelZoek = t; }
    void MemoLogLine(const QString& line) override { memoLog << line; }
    void Memo1Add(const QString& line) override { memo1 << line; }
    void SetMemo1(const QStringList& lines) override { memo1 = lines; }
    void ThisUserSetCloud(int index) override { cloudsSet << index; }
    void CloudsSetEnabled() override { ++cloudsEnabled; }
    int IsDocCloud(const QString&) const override { return 10; }
    void PopupServerMenu() override { ++serverMenus; }
    void TimerMijnTimerDo() override { ++mijnRefreshes; }
    QString FolderSourceText() const override { return folderSource; }
    bool FolderSourceIsFirstItem() const override { return folderSource == QLatin1String("Projectmappen"); }
    void CmbBoxFolderSourceChange() override { ++folderSourceChanges; }
    bool ContactOnlyThisProject() const override { return contactOnlyThisProject; }
    void CheckBoxContactClick() override {}
    bool GridHasFocus() const override { return gridFocus; }
    bool GridEditorOpen() const override { return editorOpen; }
    bool AltOrCtrlDown() const override { return false; }
    void ClearGridSortMark() override { ++sortMarksCleared; }
    void ClearGridSelection() override { ++selectionsCleared; }
    bool NavigatorEnabled() const override { return navigatorEnabled; }
    bool ShowRecordChecked() const override { return showRecordChecked; }
    void SetFilterActionChecked(bool checked) override { filterActionChecked = checked; }
    void BindMemo(const QString& field, bool visible) override
    {
        memoField = field;
        memoVisible = visible;
    }
    bool MemoVisible() const override { return memoVisible; }
    bool ContactRowPasses(tavo::Dataset&) override { return true; }

    // The files of the current row: the files of the folder whose names hold
    // the row's project number and document number.
    int ActionSearchDoc() override
    {
        // The old result goes first, also on the early returns below, so no selection can point
        // into the files of an earlier row.
        recordFiles.clear();
        recordFileSelected = -1;
        allSelected = false;
        // -1 means the files can't be told yet, which callers must keep apart from 0, a search
        // that found none.
        if (!fileIndexKnown)
            return -1;
        // The tests run from left to right, so the pointer is known to be set before the dataset
        // is asked anything, and FieldByName below has a current row to read.
        if (!grid || !grid->Active() || grid->IsEmpty() || filesFolder.isEmpty())
            return 0;
        const QString prnr = grid->FieldByName("prnr")->AsString();
        const QString nummer = grid->FieldByName("nummer")->AsString();
        // The folder is kept in Windows form. LocalPath turns it into the path to list, and the
        // names found are joined to the Windows form again with a backslash.
        const QDir dir(tavo::LocalPath(filesFolder));
        // Both numbers may stand anywhere in the name. For prnr 1010 and nummer 0001, a file
        // '1010-b-0001.pdf' is taken and '1010-b-0002.pdf' is not. Sorting by name gives the list,
        // and so the selected index, a fixed order.
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
            if (name.contains(prnr) && name.contains(nummer))
                recordFiles << filesFolder + "\\" + name;
        return int(recordFiles.size());
    }
    QStringList RecordFiles() const override { return recordFiles; }
    int RecordFileSelected() const override { return recordFileSelected; }
    void SelectRecordFile(int index) override { recordFileSelected = index; }
    void ListViewOpenSelectAll() override { allSelected = true; }
    // Acts on the whole list, and only after ListViewOpenSelectAll; a single SelectRecordFile is
    // not enough. The files really are handed to RecycleFiles, so a test can look for them on
    // disk. recordFiles itself stays as it was until the next ActionSearchDoc.
    void ListviewOpenDeleteSelected(bool confirm) override
    {
        if (allSelected)
            tavo::RecycleFiles(nullptr, recordFiles, confirm);
    }
    void TreeviewFilesReread(bool) override { ++rereads; }

    QString CollectionFileName() const override { return collectionFileName; }
    bool CollectionChanged() const override { return collectionChanged; }
    bool CheckVTnewsSavedAct() override
    {
        portalCalls << "CheckVTnewsSavedAct";
        // True means the caller may go on: with collectionChanged false the answer is true, with
        // it true the answer is collectionSavedAnswer.
        return !collectionChanged || collectionSavedAnswer;
    }
    bool CheckVTnavSavedAct() override
    {
        portalCalls << "CheckVTnavSavedAct";
        return webIndexSavedAnswer;
    }
    void VTnavClear() override { portalCalls << "VTnavClear"; }
    void VTnewsFileOpen2BeforeExecute() override { portalCalls << "VTnewsFileOpen2BeforeExecute"; }
    void VTnewsAutoload(const QString& file) override
    {
        portalCalls << "VTnewsAutoload";
        // The file goes to a list of its own, so portalCalls holds bare method names and can be
        // compared without paths.
        portalFiles << file;
    }
    void VTnavAutoload(const QString& file) override
    {
        portalCalls << "VTnavAutoload";
        portalFiles << file;
    }
    void ActionVTnewsInsertDBGridSelectedExecute() override {}
    void VTSearchAndReplace(tavo::PortalTree, const QString&, const QString&) override {}
    QString WebIndexFileName() const override { return {}; }
    void DBFilterSetToTheme(const QString&) override {}
    void FormDBHtmlSetListboxToTab() override {}
    QString BreadcrumbHtml(const QStringList&) override { return {}; }
    void ActionVTwebmenuLockExecute() override {}
    void VTHtpasswdSave() override { portalCalls << "VTHtpasswdSave"; }
    bool VisualIndexProjectsThisUser() override { return false; }
    bool VisualIndexProjectsCurrent() override { return false; }
    bool VisualIndexProjectsAll() override { return false; }
};

// The register database with projects, documents and actions, the database
// module connected to it through the sandbox's network settings file, and
// the main window's parts over it.
class MainWindowDbTest : public RegisterTest
{
protected:
    void SetUp() override
    {
        RegisterTest::SetUp();
        // A skip or fatal failure in the base SetUp ends that function but not this one, so
        // without this check the inserts would run without a usable database.
        if (IsSkipped() || HasFatalFailure())
            return;
        exec("INSERT INTO projstat (prnr, promschr, s) VALUES ('1010','Bibliotheek','D'),"
             "('1011','School','D'),('2020','Kantoor','A'),('3030','Brug','X')");
        // Project 1010 has three documents whose status is NULL, empty and D, so filters on status
        // can be told apart. Document 0004 belongs to 2020 and shows up if a query fails to keep
        // to the chosen project.
        exec("INSERT INTO i_nrs (nummer, lt, prnr, s, aan, datum, betr, thema, docid) VALUES "
             "('0001','b','1010',NULL,'Gemeente','2024-01-05','aanvraag','bouw','{A1}'),"
             "('0002','b','1010','','Aannemer','2024-01-06','offerte','bouw','{A2}'),"
             "('0003','b','1010','D','Adviseur','2024-01-07','advies','bouw','{A3}'),"
             "('0004','b','2020','D','Elders','2024-01-08','ander project','bouw','{A4}')");
        exec("INSERT INTO takenmemo (prnr, tijd, van, voor, s, betr) VALUES "
             "('1010','2024-02-01 10:00:00','AB','CD','2','Dak lekt')");

        const auto s = DbServer::fromEnvironment();
        // The module gets its connection by reading this file, as it does in the program, and not
        // through the test's own connection. It must name the same database as the inserts above,
        // and the password goes in as TCrypt text. The file has to be in place before
        // ConnectionRead below.
        const QByteArray ini =
            "[Database]\r\nDriver=MARIADB\r\n[MARIADB]\r\nServer=" + s.host.toUtf8() +
            "\r\nPort=" + QByteArray::number(s.port) + "\r\nDatabase=" + databaseName().toUtf8() +
            "\r\nUser=" + s.user.toUtf8() +
            "\r\nLink=" + tavo::TCrypt::encrypt(s.password, {}, QStringLiteral("0001")).toUtf8() + "\r\n";
        sandbox.writeFile(QStringLiteral("Tavodrive/Appdata/netwtavo.ini"), ini);
        // The text-stream folder of project 1010 on the default cloud (K:\Tekst\<project>).
        QDir().mkpath(sandbox.tavodrive() + QStringLiteral("/Tekst/1010 Bibliotheek"));
        // The settings are reached through a reference to an object that outlives the test, so the
        // clouds are set up afresh each time: slot 0 gets the default row and becomes the current
        // cloud.
        tavo::TMyclouds& clouds = tavo::ProgramSettings().MyClouds;
        clouds.Init();
        clouds.Mycloud[0].FromString(QString::fromLatin1(tavo::kCloudDefaultRow));
        clouds.Mycloud[0].MapIfExists();
        clouds.CurrentCloudIndex = 0;
        // These globals are shared by the tests of one process; assigning a fresh object drops
        // what an earlier test left in them.
        tavo::DatabaseGlobals() = tavo::TDatabaseGlobals();
        tavo::ProgramSettings().ThisUser.Edit()->MyInitials = QStringLiteral("JV");
        tavo::ProgramSettings().ThisSystem.Edit()->Def_prnrbr = 4;

        dm = std::make_unique<tavo::TDatamoduleTavo>(tavo::ProgramSettings(), &services);
        // If this fails, SetUp stops here and the pointers below stay null. gtest still calls
        // TearDown, where reset on a null pointer does nothing.
        ASSERT_TRUE(dm->ConnectionRead());
        page = std::make_unique<tavo::TGridPage>();
        page->resize(900, 320);
        page->SetDataSet(&dm->QueryTavo);
        page->ComboBoxState->setEditText("XYZ");
        // The fake looks at the same dataset as the grid page, so its file search follows the
        // current row of the main query.
        services.grid = &dm->QueryTavo;
        streamQuery = std::make_unique<tavo::TStreamQuery>(*dm, services.Parts(), *page);
        streams = std::make_unique<tavo::TStreams>(services.Parts(), *streamQuery, *page, services);
        callbacks = std::make_unique<tavo::TDatasetCallbacks>(*dm, services, services, services, services,
                                                              *page, services, tavo::ProgramSettings());
        // The handlers are attached before a test can open a query, so the first opening is
        // handled like later ones.
        callbacks->AssignCallBacks();
        // The lambda reads callbacks when the signal fires, so callbacks must exist whenever a
        // query is opened. The connection ends with its sender, streamQuery.
        QObject::connect(streamQuery.get(), &tavo::TStreamQuery::queryOpened,
                         [this] { callbacks->QueryTavoInit(); });
        box = std::make_unique<tavo::TVekComboboxList>();
        // Filled by hand and not from the database, so number and name have to match the projstat
        // rows inserted above.
        box->SetAllItems({"1010 Bibliotheek", "1011 School", "2020 Kantoor", "3030 Brug"});
        box->Refill(false);
        // The same fake is passed for several service parameters in a row, so the compiler picks
        // each interface by type.
        selection = std::make_unique<tavo::TProjectSelection>(
            box.get(), *dm, services, services, services, services, services, services, *streams,
            services.project, tavo::ProgramSettings(), dialogs, page.get());
        // This closes the circle: streams can ask for a project, and selection, which was itself
        // built on streams, carries it out. It is connected last because selection has to exist
        // first.
        QObject::connect(streams.get(), &tavo::TStreams::projectSelectRequested,
                         [this](const QString& p) { selection->ProjectSelectedOK(p); });
        // The window's project administration, as far as these tests need
        // it: the projects stream fetched.
        QObject::connect(selection.get(), &tavo::TProjectSelection::projectsShowAllRequested, [this] {
            // The label goes first, because the tab change is meant to fetch the stream that the
            // label names.
            services.SetStreamLabel(QString::fromLatin1(tavo::kStreamProjecten));
            streams->TabControl1Change();
        });
    }
    void TearDown() override
    {
        // Users go before what they use, with dm last. The members' destructors would keep the
        // same order, but they run after RegisterTest::TearDown, and the module's connection
        // should be gone before the base class cleans up.
        selection.reset();
        box.reset();
        callbacks.reset();
        streams.reset();
        streamQuery.reset();
        page.reset();
        dm.reset();
        RegisterTest::TearDown();
    }

    // The values of a column of the main query, in grid order.
    QStringList column(const QString& field)
    {
        QStringList values;
        tavo::Dataset& q = dm->QueryTavo;
        // A closed query gives an empty list, the same as one without rows; openProject asserts
        // that the query is active, which tells the two apart.
        if (!q.Active())
            return values;
        const int f = q.FieldByName(field)->Index();
        // Values are fetched by row index, so this function doesn't step through the grid's
        // current row. NULL comes out as an empty string, so the s of 0001 and 0002 read alike.
        for (int r = 0; r < q.RecordCount(); ++r)
            values << q.ValueAt(r, f).toString();
        return values;
    }

    // Opens a project and a stream the way the user does.
    void openProject(const QString& item, const QString& stream)
    {
        // The stream is set before the project, so that the selection opens the project with this
        // stream. A failing ASSERT here leaves just this helper; a test that must stop too has to
        // check HasFatalFailure.
        services.label = stream;
        ASSERT_TRUE(selection->ProjectSelectedOK(item));
        ASSERT_TRUE(dm->QueryTavo.Active()) << dm->QueryTavo.LastError().toStdString();
    }

    // Sandbox, services and dialogs are declared before the parts that refer to them, so they are
    // destroyed after those parts.
    Sandbox sandbox;
    FakeProjectServices services;
    ScriptedDialogs dialogs;
    std::unique_ptr<tavo::TDatamoduleTavo> dm;
    std::unique_ptr<tavo::TGridPage> page;
    std::unique_ptr<tavo::TStreamQuery> streamQuery;
    std::unique_ptr<tavo::TStreams> streams;
    std::unique_ptr<tavo::TDatasetCallbacks> callbacks;
    std::unique_ptr<tavo::TVekComboboxList> box;
    std::unique_ptr<tavo::TProjectSelection> selection;
};

} // namespace tavotest
