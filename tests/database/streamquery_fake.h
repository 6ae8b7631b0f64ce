/*
 * Lets stream code run without a real window, connection or portal. One class plays five window
 * interfaces at once and hands itself out for each of them. Its setters write to public fields,
 * and its getters answer from those fields or with a fixed value. A second class answers questions
 * about the connection from flags and leaves opening to the dataset, and a third keeps a list of
 * portal calls. The recordings are not cleared by themselves, so a test with more than one fetch
 * clears them or looks at the last entry.
 */
#pragma once

// A main window for the stream features: it records what they ask of it.

#include "database/portalservices.h"
#include "database/streamconnection.h"
#include "database/streamservices.h"
#include "platform/dataset.h"
#include "settings/currentproject.h"
#include "settings/globals.h"

#include <QMap>
#include <QStringList>

#include <functional>

namespace tavotest {

// Several fields start with a value that a fetch is expected to change: filterActionChecked is
// true, folderBox holds "old" and recordAreaEnabled is true. That way a test can tell a call that
// was made from one that was left out. Methods with an empty body are there to satisfy the
// interfaces and leave no trace.
class FakeStreamServices : public tavo::StreamServices,
                           public tavo::StatusServices,
                           public tavo::RecordFileServices,
                           public tavo::BrowserServices,
                           public tavo::StreamRecordPanel
{
public:
    // The window's parts, all played by this fake.
    tavo::StreamWindowParts Parts()
    {
        // The same object is passed five times, once for each interface it implements. This fake
        // has to live longer than the stream objects built on the result.
        return {*this, *this, *this, *this, *this, project, tavo::ProgramSettings()};
    }
    // Built on the same global settings that Parts passes on, so a last project set there by a
    // test is the one this object works with.
    tavo::TCurrentProject project{tavo::ProgramSettings().ThisUser, tavo::ProgramSettings().MyClouds};

    // What the window shows and was asked.
    QString status;
    // Every text in order, including those that come through WaitBegin and WaitEnd; status keeps
    // only the latest.
    QStringList statusHistory;
    QStringList waitEnds;
    int waitBegins = 0;
    QString label;
    QString prnr = QStringLiteral("1010"); // the user's last project, set by the fixture
    // Holds "docs" or "drawings" for each search, in the order they were asked for.
    QStringList fileSearches;
    int relayouts = 0;
    int foldersUp = 0;
    bool filterActionChecked = true;
    QString memoSql;
    // Keeps the last state for each action name. An action that was not touched has no entry,
    // which differs from one set to false.
    QMap<QString, bool> checkedActions;
    QString title;
    bool gridPageShown = false;
    bool browserShown = false;
    bool browserFocused = false;
    QString favorite;
    QString urlBox;
    QStringList browserTexts; // shown while a page is made
    QStringList filesAdded;   // added to the file index
    int browserNavigations = 0;
    // Not empty from the start, so that both an emptied box and a refilled one can be recognised.
    QStringList folderBox = {QStringLiteral("old")};
    bool dropPanel = false;
    bool recordFiles = false;
    bool mailSelection = false;
    bool newDocument = false;
    bool recordAreaEnabled = true;
    bool locationsGrid = false;
    QString textSearch;
    QStringList textSearchItems;
    // The field index of each fill; the dataset that came with it is not kept.
    QList<int> textSearchFills;
    int textSearchDropDowns = 0;
    int treeviewResets = 0;
    int listViewResets = 0;
    // Returned by TreeviewFilesCount, and from there it turns up in the closing report of a fetch
    // as "indexed 7 files".
    int indexedFiles = 7;
    QStringList themePages;
    QStringList expertMessages;
    // The record panel: its steps in order, the boxes it was asked to fill
    // ("ComboBoxDBAan:4") and the items each box answers with.
    QStringList panelSteps;
    QStringList panelBoxFills;
    QMap<QString, QStringList> panelBoxItems;
    // Its value and label columns, as a post takes them.
    QStringList panelCells;
    QStringList panelLabels;
    // Run when the panel hides its editors (a step of a fetch that fails).
    std::function<void()> onHideEditors;

    // WaitBegin and WaitEnd pass their texts through here as well, so status and statusHistory
    // cover all three.
    void Userinfo(const QString& text) override
    {
        status = text;
        statusHistory << text;
    }
    void WaitBegin(const QString& text) override
    {
        ++waitBegins;
        Userinfo(text);
    }
    // An empty text is recorded in waitEnds but leaves the status as it was. The last entry of
    // waitEnds can therefore be empty while the window still shows an earlier text.
    void WaitEnd(const QString& text) override
    {
        waitEnds << text;
        if (!text.isEmpty())
            Userinfo(text);
    }
    void SetApplicationTitle(const QString& t) override { title = t; }
    // The same drive letter that ProjectFolderFromDirsList puts in front of its paths, so no real
    // drive is needed.
    QString TavodrivesAvail() const override { return QStringLiteral("K:"); }

    // Gives back the latest text, so code that reads the status after setting it finds its own
    // words.
    QString UserinfoText() const override { return status; }
    // The caption, busy cursor and expert memos (the project selection's fake records them).
    void SetWindowCaption(const QString&) override {}
    QString WindowCaption() const override { return {}; }
    void BusyCursorOn() override {}
    void BusyCursorOff() override {}
    void MemoLogLine(const QString&) override {}
    void Memo1Add(const QString&) override {}
    void SetMemo1(const QStringList&) override {}
    // The record's file list (the project selection's fake plays it).
    int ActionSearchDoc() override { return 0; }
    QStringList RecordFiles() const override { return {}; }
    // -1 goes with the empty list above: there are no files and none is selected.
    int RecordFileSelected() const override { return -1; }
    void SelectRecordFile(int) override {}
    void ListViewOpenSelectAll() override {}
    void ListviewOpenDeleteSelected(bool) override {}
    void TreeviewFilesReread(bool) override {}
    void MemoLogAdd(const QString&) override {}
    void LogExpertMessage(const QString& text) override { expertMessages << text; }
    void SetMemoSql(const QString& sql) override { memoSql = sql; }
    QString StreamLabel() const override { return label; }
    void SetStreamLabel(const QString& text) override { label = text; }
    void SetStreamActionChecked(const QString& name, bool checked) override
    {
        checkedActions[name] = checked;
    }
    // Grid page and browser exclude each other, so this and SetTabbrowser each set both flags.
    void ShowGridPage() override
    {
        gridPageShown = true;
        browserShown = false;
    }
    void PageControlMainSet() override {}
    // Decided by browserShown alone, so the answer is "Database" even before ShowGridPage has been
    // called.
    QString ActivePageCaption() const override { return browserShown ? "Browser" : "Database"; }
    void ToolBarProjectRelayout() override { ++relayouts; }
    void ShellFolderUp() override { ++foldersUp; }
    void UncheckFilterAction() override { filterActionChecked = false; }
    void SetLocationsGridVisible(bool visible) override { locationsGrid = visible; }
    void SetRecordAreaEnabled(bool enabled) override { recordAreaEnabled = enabled; }
    void SetDropPanelVisible(bool visible) override { dropPanel = visible; }
    void SetMailSelectionEnabled(bool enabled) override { mailSelection = enabled; }
    void SetNewDocumentEnabled(bool enabled) override { newDocument = enabled; }
    void SetCreateDocumentCaption(const QString&) override {}
    // Replaces the whole list, so a fetch that passes nothing leaves the box empty.
    void SetFolderBoxItems(const QStringList& items) override { folderBox = items; }
    QString TextSearchText() const override { return textSearch; }
    QStringList TextSearchItems() const override { return textSearchItems; }
    void SetTextSearchText(const QString& text) override { textSearch = text; }
    void FillTextSearchBox(tavo::Dataset&, int fieldIndex) override { textSearchFills << fieldIndex; }
    void DropDownTextSearchBox() override { ++textSearchDropDowns; }
    void FlushKeyboardMessages() override {}
    void TreeviewFilesReset() override { ++treeviewResets; }
    int TreeviewFilesCount() const override { return indexedFiles; }
    void CheckTreeviewfilesOK(bool) override {}
    void ListViewOpenReset() override { ++listViewResets; }
    void SetRecordFilesVisible(bool visible) override { recordFiles = visible; }
    void ShowRecordFiles(bool) override {}
    void TreeviewFilesAddFile(const QString& fileName) override { filesAdded << fileName; }
    void FindDocsInTreeviewfiles() override { fileSearches << "docs"; }
    void FindDrawingsInPubl() override { fileSearches << "drawings"; }
    bool BrowserIsVisible() const override { return browserShown; }
    void SelectFavorite(const QString& name) override { favorite = name; }
    // Uses the favorite as it is at this moment, so SelectFavorite has to come first. With
    // Planning and the default number the address ends in Planning/1010.
    void SetUrlToPrnr() override
    {
        urlBox = QStringLiteral("https://example.invalid/") + favorite + "/" + prnr;
    }
    void SetUrlBox(const QString& url) override { urlBox = url; }
    // Counts the visit only. Where it would lead can be read from urlBox.
    void WebBrowserGoToUrl() override { ++browserNavigations; }
    void SetTabbrowser() override
    {
        browserShown = true;
        gridPageShown = false;
    }
    void FocusBrowser() override { browserFocused = true; }
    // Written as stream and theme with a colon between, one entry for each page asked for.
    void WebbrowserMainBrowseStreamTheme(const QString& stream, const QString& theme) override
    {
        themePages << stream + ":" + theme;
    }
    // Shares urlBox with the web addresses, so WebBrowserGetUrl returns the file name after this
    // call.
    void WebBrowserMainBrowseLocalPage(const QString& fileName) override { urlBox = fileName; }
    // Appended and not replaced, so a page that was shown only for a moment can still be checked.
    void WebBrowserMainshowText(const QString& html) override { browserTexts << html; }
    QString WebBrowserGetUrl() const override { return urlBox; }
    void LeftTabSet(int) override {}
    // Puts a path together without looking at the disk. For the name Foto and the default number
    // it gives K:\Projecten\1010\Foto.
    QString ProjectFolderFromDirsList(const QString& name) override
    {
        return "K:\\Projecten\\" + prnr + "\\" + name;
    }
    void SetShellFolder(const QString&) override {}
    // The panel methods that add a word to panelSteps do so in the order of the calls, so a test
    // can check the order as well as the presence of a step.
    void SetUpForQuery() override { panelSteps << "setup"; }
    void StringGridDBHeight() override { panelSteps << "height"; }
    // The step is recorded before the hook runs, so "hide" is in the list even if the hook throws.
    // The hook is tested first because calling an empty std::function throws by itself.
    void HideEditors() override
    {
        panelSteps << "hide";
        if (onHideEditors)
            onHideEditors();
    }
    void FillComboBoxesDB() override { panelSteps << "fill"; }
    // Column 7 for the theme box becomes "ComboBoxDBThema:7". The dataset is ignored, and the
    // items of a box come from panelBoxItems instead.
    void FillBox(const QString& box, tavo::Dataset&, int fieldIndex) override
    {
        panelBoxFills << box + ":" + QString::number(fieldIndex);
    }
    // A box without an entry answers with an empty list, and asking for it adds nothing to the
    // map.
    QStringList BoxItems(const QString& box) const override { return panelBoxItems.value(box); }
    void StringGridDBCheckState() override { panelSteps << "state"; }
    void ShowPostedRecord() override { panelSteps << "posted"; }
    QStringList Cells() const override { return panelCells; }
    QStringList Labels() const override { return panelLabels; }
    void ListViewPicturesShow(const QString&) override {}
    void ActionImageBrowseExecute() override {}
    bool NavigatorAllowsEdit() const override { return true; }
};

// The connection of a plain dataset: always there, the dataset's own open,
// the dialect the test sets.
class FakeConnection : public tavo::StreamConnection
{
public:
    // The two flags are independent: connected off with everConnected on describes a lost
    // connection, both off one that was not made at all.
    bool connected = true;
    bool everConnected = true;
    int reconnects = 0;
    QString dialect = QStringLiteral("MYSQL");

    bool Connected() const override { return connected; }
    bool EverConnected() const override { return everConnected; }
    // Fails every time and leaves connected as it is, so the caller has to cope with a connection
    // that stays away. The counter shows how often it tried.
    bool Reconnect() override
    {
        ++reconnects;
        return false;
    }
    // Passes on the dataset's own result, so SQL that the database refuses fails here as it does
    // in the program.
    bool Open(tavo::Dataset& query) override { return query.Open(); }
    // Changes only what the stream code believes about the server. The database behind the dataset
    // stays the same, so SQL for each dialect has to run on it.
    QString SqlDialect() const override { return dialect; }
};

// The portal's trees, recording what the stream features ask of them.
class FakePortal : public tavo::PortalServices
{
public:
    // Calls in order, with their arguments behind a colon where they have any. The methods that do
    // nothing or only return a fixed answer are not listed.
    QStringList calls;
    void VTnewsFileOpen2BeforeExecute() override {}
    void VTnewsAutoload(const QString&) override {}
    void VTnavAutoload(const QString&) override {}
    void VTHtpasswdSave() override {}
    bool CheckVTnewsSavedAct() override { return true; }
    bool CheckVTnavSavedAct() override { return true; }
    void ActionVTnewsInsertDBGridSelectedExecute() override { calls << "insert"; }
    // Gives for example "replace:news:a:b"; any tree other than Collection is written as nav. All
    // values go in through one arg call, so a text such as %2 inside the search string is not
    // taken for a placeholder.
    void VTSearchAndReplace(tavo::PortalTree tree, const QString& search, const QString& replace) override
    {
        calls << QString("replace:%1:%2:%3")
                     .arg(tree == tavo::PortalTree::Collection ? "news" : "nav", search, replace);
    }
    QString CollectionFileName() const override { return {}; }
    QString WebIndexFileName() const override { return "webindex.dat"; }
    void DBFilterSetToTheme(const QString& theme) override { calls << "filter:" + theme; }
    void FormDBHtmlSetListboxToTab() override { calls << "listing"; }
    QString BreadcrumbHtml(const QStringList&) override { return {}; }
    void ActionVTwebmenuLockExecute() override {}
    bool CollectionChanged() const override { return false; }
    void VTnavClear() override {}
    bool VisualIndexProjectsThisUser() override { return false; }
    bool VisualIndexProjectsCurrent() override { return false; }
    bool VisualIndexProjectsAll() override { return false; }
};

} // namespace tavotest
