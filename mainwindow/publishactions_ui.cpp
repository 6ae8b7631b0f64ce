/*
 * Makes the portal's server commands as actions, puts them in the Help, grid popup and portal
 * menus, and carries them out on the main window's grid, project and publisher. A triggered action
 * lands in a method that asks the main form for the widgets and data it needs at that moment, and
 * gives up early when one is missing. Pages are first written to the project's local web folder
 * and then uploaded, through the publisher window or the form's Publisher(). Both free SQL
 * commands end in showFreeSql, which leaves the SQL in shared state before the "Database" stream
 * is opened, so that order matters.
 */
#include "mainwindow/publishactions_ui.h"

#include "communication/contactpanel.h"
#include "database/datamoduletavo.h"
#include "database/gridpage_ui.h"
#include "database/maingrid_ui.h"
#include "database/recordpanel_ui.h"
#include "database/reports_ui.h"
#include "database/streamquery.h"
#include "database/streams.h"
#include "database/streamtests.h"
#include "foundation/datasetdialogs_ui.h"
#include "foundation/datasetexport.h"
#include "foundation/dates.h"
#include "foundation/dbgrid_ui.h"
#include "foundation/files.h"
#include "foundation/shell.h"
#include "ftppublisher/forminfo_ui.h"
#include "ftppublisher/formtavoftp_ui.h"
#include "mainwindow/browserpage_ui.h"
#include "mainwindow/formpindex_ui.h"
#include "mainwindow/portalmenu_ui.h"
#include "mainwindow/recordfilelist_ui.h"
#include "mainwindow/windowpanels_ui.h"
#include "platform/hooks.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"
#include "settings/globals.h"
#include "settings/pathgetters.h"
#include "settings/programlog.h"
#include "settings/streamnames.h"
#include "webportal/linkroutines.h"
#include "webportal/linktreedocument.h"
#include "webportal/navlists.h"
#include "webportal/portalpanels.h"
#include "webportal/portalpublisher_ui.h"
#include "webportal/portalpublishing_ui.h"
#include "webportal/publishactions.h"
#include "webportal/themepages.h"
#include "webportal/webaccess_ui.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QStandardItemModel>

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>

namespace tavo {

namespace {

// Null when the panels have no SQL memo; callers test for that before they use it.
QPlainTextEdit* memoSql(TFormPIndex& form)
{
    return form.Panels().MemoSql();
}

// Null as long as the reports part has no grid page. Callers take null as "no rows to work on", so
// a command can run before the grid exists.
TDBGrid* mainGrid(TFormPIndex& form)
{
    TGridPage* page = form.ReportsWidgets().gridPage;
    return page ? page->DBGrid1 : nullptr;
}

// The publisher as wide as the main grid, in front.
void showBeside(TFormPIndex& form, TFormTavoFTP* ftp)
{
    // The grid's width with a floor of 600: a grid of 450 gives 600, one of 900 gives 900. The
    // height stays as it was, and without a grid the width does too.
    if (TDBGrid* grid = mainGrid(form))
        ftp->resize(std::max(grid->width(), 600), ftp->height());
    // raise() only changes the stacking of a window and does not make a hidden one visible, so
    // show() is needed as well.
    ftp->show();
    ftp->raise();
}

} // namespace

// The form becomes the Qt parent and so deletes this object with itself. The publishing and web
// access objects are kept by reference and must live as long as the actions can be triggered. The
// menu bar, grid page and SQL memo are looked up here once for hooking in: what does not exist yet
// at this moment gets no menu entry or event filter later. portalMenu may be null.
TPublishActions::TPublishActions(TFormPIndex& form, TPortalPublishing& publishing, TWebAccess& access,
                                 QMenu* portalMenu)
    : QObject(&form), m_form(form), m_publishing(publishing), m_access(access)
{
    setObjectName(QStringLiteral("PublishActions"));
    auto make = [this](const QString& text, const char* name, const QString& tip) {
        return NewReportAction(this, name, text, tip);
    };
    ActionUnPublish =
        make(QStringLiteral("Depubliceren"), "ActionUnPublish",
             QStringLiteral("De documenten van de geselecteerde records van de webserver verwijderen"));
    connect(ActionUnPublish, &QAction::triggered, this, [this] { ActionUnPublishExecute(); });
    ActionDocInfo = make(QStringLiteral("Documentatie"), "ActionDocInfo",
                         QStringLiteral("De documentatie (tabel docinfo) in de tabel tonen"));
    connect(ActionDocInfo, &QAction::triggered, this, [this] { ActionDocInfoExecute(); });
    // The Help menu is found by its caption, ampersand included. With another caption nothing
    // matches, and the action exists without an entry in that menu.
    for (QAction* top : m_form.menuBar()->actions())
        if (top->menu() && top->text() == QLatin1String("&Help"))
            top->menu()->addAction(ActionDocInfo);
    ActionWebVTnavCreateDirs = make(QStringLiteral("Index Maak webmappen"), "ActionWebVTnavCreateDirs",
                                    QStringLiteral("De mappen van de webindex op de webserver maken"));
    connect(ActionWebVTnavCreateDirs, &QAction::triggered, this,
            [this] { ActionWebVTnavCreateDirsExecute(); });
    ActionFtpDirPrnr2 = make(QStringLiteral("Ftp-Directory"), "ActionFtpDirPrnr2",
                             QStringLiteral("De map van het project op de FTP-server openen"));
    connect(ActionFtpDirPrnr2, &QAction::triggered, this, [this] { ActionFtpDirPrnr2Execute(); });
    ActionFtpInfo = make(QStringLiteral("FtpInfo"), "ActionFtpInfo",
                         QStringLiteral("Het publicatievenster met de servermappen van het project"));
    connect(ActionFtpInfo, &QAction::triggered, this, [this] { ActionFtpInfoExecute(); });

    ActionPublishCheck = make(QStringLiteral("Publicatie Check"), "ActionPublishCheck",
                              QStringLiteral("Markeer de records die (opnieuw) gepubliceerd moeten worden"));
    connect(ActionPublishCheck, &QAction::triggered, this, [this] { ActionPublishCheckExecute(); });
    ActionCheckPublished = make(QStringLiteral("Check Published"), "ActionCheckPublished",
                                QStringLiteral("Gepubliceerde documenten van dit project controleren"));
    connect(ActionCheckPublished, &QAction::triggered, this, [this] { ActionCheckPublishedExecute(); });
    ActionPublishSiteMap = make(QStringLiteral("SiteMap maken"), "ActionPublishSiteMap",
                                QStringLiteral("Sitemap van het webmenu maken en publiceren"));
    connect(ActionPublishSiteMap, &QAction::triggered, this, [this] { ActionPublishSiteMapExecute(); });
    ActionPublishXML = make(QStringLiteral("Publiceer XML"), "ActionPublishXML",
                            QStringLiteral("Een XML maken van huidige pagina en publiceren"));
    connect(ActionPublishXML, &QAction::triggered, this, [this] { ActionPublishXMLExecute(); });
    ActionCopyThemesToCLipboad = make(QStringLiteral("Copy Themas"), "ActionCopyThemesToCLipboad",
                                      QStringLiteral("De thema's van de lijst naar het klembord"));
    connect(ActionCopyThemesToCLipboad, &QAction::triggered, this,
            [this] { ActionCopyThemesToClipboardExecute(); });
    ActionPublishGridSetting = make(QStringLiteral("Publicatie instelling"), "ActionPublishGridSetting",
                                    QStringLiteral("De kolommen van de tabelpagina kiezen"));
    connect(ActionPublishGridSetting, &QAction::triggered, this,
            [this] { ActionPublishGridSettingExecute(); });
    ActionPublishContacts = make(QStringLiteral("Publiceer contacten"), "ActionPublishContacts",
                                 QStringLiteral("De contactpagina van de gekozen contacten publiceren"));
    connect(ActionPublishContacts, &QAction::triggered, this, [this] { ActionPublishContactsExecute(); });
    ExportBS4Html = make(QStringLiteral("ExportBS4Html"), "ExportBS4Html",
                         QStringLiteral("De Bootstrap-navigatiebalk van de collectie tonen"));
    connect(ExportBS4Html, &QAction::triggered, this, [this] { ExportBS4HtmlExecute(); });
    // One row for each choice of publication source. The same table first makes the actions and
    // then fills the popup menu, so the order here is the order in the menu.
    const struct
    {
        // Address of the member that receives the new action, which lets one loop fill four
        // separate members.
        QAction** action;
        const char* name;
        const char* caption;
        // Passed to DBGridPublishSource as it stands. The empty text is a choice of its own, not a
        // missing value.
        const char* value;
    } sources[] = {
        {&DBGridPublishFromP, "DBGridPublishFromP", "&P Publicatieschijf", "p"},
        {&DBGridPublishFromX, "DBGridPublishFromX", "&X Ingekomen/Uitgegaan", "x"},
        {&DBGridPublishShowNot, "DBGridPublishShowNot", "&- Niet tonen", "-"},
        {&DBGridPublishShowOnly, "DBGridPublishShowOnly", "(leeg) Alleen tonen, niet publiceren", ""},
    };
    for (const auto& source : sources) {
        *source.action =
            make(QString::fromUtf8(source.caption), source.name, QString::fromUtf8(source.caption));
        // The lambda runs long after this local table has gone, so it captures a copy of the value
        // and not the table row.
        const QString value = QString::fromLatin1(source.value);
        connect(*source.action, &QAction::triggered, this, [this, value] { DBGridPublishSource(value); });
    }
    // Without a grid page or its popup the four source actions are still made and connected; they
    // just have no submenu to appear in.
    if (QMenu* popup =
            form.ReportsWidgets().gridPage ? form.ReportsWidgets().gridPage->PopupMenuDBGrid : nullptr) {
        auto* sourceMenu = popup->addMenu(QStringLiteral("Wijzig publicatie bron..."));
        sourceMenu->setObjectName(QStringLiteral("MenuPublishSource"));
        sourceMenu->menuAction()->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
        for (const auto& source : sources)
            sourceMenu->addAction(*source.action);
    }

    // Only the menu entries depend on portalMenu. The actions above are connected in either case
    // and can be triggered by other code.
    if (portalMenu) {
        auto* server = portalMenu->addMenu(QStringLiteral("Server"));
        server->setObjectName(QStringLiteral("MenuPortalServer"));
        // Qt menus do not show the tooltips of their actions unless told to, and the tips given
        // above would stay unseen.
        server->setToolTipsVisible(true);
        server->addAction(ActionUnPublish);
        server->addAction(ActionWebVTnavCreateDirs);
        server->addAction(ActionPublishCheck);
        server->addAction(ActionCheckPublished);
        server->addAction(ActionPublishSiteMap);
        server->addAction(ActionPublishXML);
        server->addAction(ActionCopyThemesToCLipboad);
        server->addAction(ActionPublishGridSetting);
        server->addAction(ActionPublishContacts);
        server->addAction(ExportBS4Html);
        server->addSeparator();
        server->addAction(ActionFtpDirPrnr2);
        server->addAction(ActionFtpInfo);
    }
    if (QPlainTextEdit* memo = memoSql(form)) {
        // A text edit receives its mouse events on the viewport, the inner widget that shows the
        // text. A filter on the memo itself would not see the double click.
        memo->viewport()->installEventFilter(this);
        memo->setToolTip(QStringLiteral("Dubbelklik: SQL uitvoeren"));
    }
}

// Returning true keeps the double click from the memo, which would otherwise select the word under
// the mouse. The click is consumed even when MemoSqlDblClick declines to run anything; all other
// events take the normal route.
bool TPublishActions::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        QPlainTextEdit* memo = memoSql(m_form);
        if (memo && watched == memo->viewport()) {
            MemoSqlDblClick();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// Works through the publisher's own list: the server's documents of the project are listed, the
// rows that UnpublishMarks finds for the selected records' docids are selected there, and the
// selection is deleted. The listing has to come before the names are read, because the marks are
// row numbers in that list.
int TPublishActions::ActionUnPublishExecute()
{
    TFormTavoFTP* ftp = PortalPublisher(m_form);
    if (!ftp) {
        ShowTimedMessage(QStringLiteral("Geen publicatievenster"));
        return 0;
    }
    const QString prnr = m_form.CurrentProject().Prnr();
    ftp->PageControl1->show();
    ftp->PageControl1->setCurrentIndex(1);
    ftp->FtpPrnrSet(prnr);
    ftp->CheckBoxDetails->setChecked(false);
    ftp->ListserverDocs();

    // The ids of the selected records.
    QStringList docids;
    TDatamoduleTavo* datamodule = m_form.Datamodule();
    TDBGrid* grid = mainGrid(m_form);
    if (datamodule && grid && datamodule->QueryTavo.Active()) {
        Dataset& query = datamodule->QueryTavo;
        // Collecting the docids moves the query from record to record. With the controls disabled
        // the widgets bound to it do not follow each step, and the bookmark brings the user back
        // to the record he was on.
        query.DisableControls();
        const QByteArray here = query.GetBookmark();
        // A selected row whose bookmark can no longer be found is passed over, so there may be
        // fewer docids than selected rows.
        for (const QByteArray& row : grid->SelectedRows())
            if (query.GotoBookmark(row))
                docids << query.FieldText(QStringLiteral("docid"));
        if (!here.isEmpty())
            query.GotoBookmark(here);
        query.EnableControls();
    }
    // Read from top to bottom without leaving a row out, so position i in names is also row i of
    // the list. The marks rely on this: a mark of 2 selects the third row.
    QStringList names;
    for (int i = 0; i < ftp->ListViewDocs->topLevelItemCount(); ++i)
        names << ftp->ListViewDocs->topLevelItem(i)->text(0);
    const QList<int> marks = UnpublishMarks(names, docids);
    // A selection left from earlier use of the window is dropped first, so that just the marked
    // rows are selected when deleteSelected is called.
    ftp->ListViewDocs->clearSelection();
    for (int i : marks)
        ftp->ListViewDocs->topLevelItem(i)->setSelected(true);
    ftp->userinfo(
        QStringLiteral("%1/%2 items geselecteerd voor wissen...").arg(marks.size()).arg(names.size()));
    showBeside(m_form, ftp);
    // With no marks the delete is not started at all. The window is still shown, with a text such
    // as "0/12", so the user sees that nothing matched.
    return marks.isEmpty() ? 0 : ftp->deleteSelected();
}

// The result is the list of folders worked out for the project, not a report of what the server
// made. If working it out throws, the list is empty; if a later step throws, the full list is
// still returned.
QStringList TPublishActions::ActionWebVTnavCreateDirsExecute()
{
    const QString prnr = m_form.CurrentProject().Prnr();
    TFormTavoFTP* ftp = PortalPublisher(m_form);
    if (!ftp || prnr.isEmpty()) {
        ShowTimedMessage(QStringLiteral("Geen project of publicatievenster"));
        return {};
    }
    QStringList folders;
    try {
        folders = WebIndexServerFolders(VTWebDirsList(m_form.Portal().WebIndex().tree),
                                        m_form.Settings().ThisSystem.Get().HttpWWWroot,
                                        m_form.Paths().GetFtpRoot(), prnr);
        ftp->FtpPrnrSet(prnr);
        showBeside(m_form, ftp);
        ftp->PublishDirlist(ftp->EditFTPdir->text(), folders);
        LogLine(QStringLiteral("Created %1 directories").arg(folders.size()));
    } catch (...) {
        // An exception ends here and is only logged, with no message on the screen. It must not
        // travel on into Qt's event loop, which does not support exceptions passing through it.
        LogLine(QStringLiteral("WebVTnavCreateDirs FAILED"));
    }
    return folders;
}

// A missing publisher needs no test of its own: it leaves the host empty, and an empty or blank
// host is refused below.
QString TPublishActions::ActionFtpDirPrnr2Execute()
{
    TFormTavoFTP* ftp = PortalPublisher(m_form);
    const QString user = ftp ? ftp->FtpUser : QString();
    const QString host = ftp ? ftp->FtpHost : QString();
    // the folder the projects are published in
    QString dir = m_form.Paths().GetFtpRoot();
    // The configured root comes first and the publisher's own folder is the fallback.
    // ActionFtpInfoExecute asks in the opposite order.
    if (dir.isEmpty() && ftp)
        dir = ftp->FtpServerDir;
    if (host.trimmed().isEmpty()) {
        ShowTimedMessage(QStringLiteral("Geen FTP-server ingesteld"));
        return {};
    }
    const QString address = FtpDirectoryUrl(user, host, dir, m_form.CurrentProject().Prnr());
    m_form.Status().Userinfo(address);
    // The web engine has no FTP: the desktop's file manager opens the
    // address and asks for the password itself.
    ShellOpen(address);
    return address;
}

void TPublishActions::ActionFtpInfoExecute()
{
    TFormTavoFTP* ftp = PortalPublisher(m_form);
    if (!ftp) {
        ShowTimedMessage(QStringLiteral("Geen publicatievenster"));
        return;
    }
    // Once the auxiliary forms are set, the info window comes from there, otherwise from
    // FormInfo(). Either may give null, and then only the publisher window is shown.
    auto* info = m_form.AuxiliaryForms().IsSet() ? m_form.AuxiliaryForms().Get<TFormInfo>() : FormInfo();
    if (info)
        info->show();
    // The slash is added only when missing, so "/www" and "/www/" both give "/www/1234" for
    // project 1234. With no folder known at all the result is "/1234".
    QString dir = ftp->FtpServerDir.isEmpty() ? m_form.Paths().GetFtpRoot() : ftp->FtpServerDir;
    if (!dir.endsWith(u'/'))
        dir += u'/';
    ftp->EditFTPdir->setText(dir + m_form.CurrentProject().Prnr());
    ftp->LabelFTP->setText(ftp->FtpServerDir);
    const QString account = QStringLiteral("FTP: %1 (%2)").arg(ftp->FtpHost, ftp->FtpUser);
    if (ExpertMode())
        ftp->StatusLog(account);
    showBeside(m_form, ftp);
    if (ExpertMode())
        ftp->StatusLog(account);
}

// Gives -1 without a grid, and passes on a negative number from the grid as failure; 0 means the
// check ran and no record needed a change.
int TPublishActions::ActionPublishCheckExecute()
{
    TMainGrid* grid = m_form.MainGrid();
    if (!grid)
        return -1;
    TRecordFileList& files = m_form.RecordFileList();
    // The grid calls back for file names. They are taken from the file list only after a search
    // that reports more than zero; otherwise an empty list is given and RecordFiles is not read.
    // The lambda holds the list by reference, so it may be used during this call only.
    const int changed = grid->DBGridCheckPublished(m_form.Paths().GetWebDocsIndexIni(), [&files] {
        return files.ActionSearchDoc() > 0 ? files.RecordFiles() : QStringList();
    });
    m_form.Status().Userinfo(changed < 0
                                 ? QStringLiteral("Publicatie Check mislukt")
                                 : QStringLiteral("Publicatie Check: %1 records gewijzigd").arg(changed));
    return changed;
}

// Puts two conditions before the same check: the current stream must hold documents or drawings,
// and it must be limited to one project. A refusal gives -1, the same value as a failed check.
int TPublishActions::ActionCheckPublishedExecute()
{
    const QString stream = m_form.Streams() ? m_form.Streams()->Tabname() : QString();
    if (!TabIsDocuments(stream) && !TabIsDrawings(stream)) {
        ShowTimedMessage(QStringLiteral("Check Published only works with documents..."));
        return -1;
    }
    if (!m_form.Streams()->IsOnlyThisPrnr()) {
        ShowTimedMessage(QStringLiteral("Check Published only works with selected project..."));
        return -1;
    }
    m_form.Status().Userinfo(QStringLiteral("Checking published documents..."));
    return ActionPublishCheckExecute();
}

int TPublishActions::DBGridPublishSource(const QString& value)
{
    TDatamoduleTavo* datamodule = m_form.Datamodule();
    TDBGrid* grid = mainGrid(m_form);
    if (!datamodule || !grid)
        return 0;
    const QString stream = m_form.Streams() ? m_form.Streams()->Tabname() : QString();
    const int changed = SetPublicationSource(datamodule->QueryTavo, grid->SelectedRows(), stream, value);
    // A negative result is turned into 0, so callers see "nothing changed" and cannot tell it from
    // a selection without changes.
    return std::max(0, changed);
}

QString TPublishActions::ActionPublishSiteMapExecute()
{
    const QString prnr = m_form.CurrentProject().Prnr();
    const QString folder = m_publishing.LocalWebFolder();
    QStandardItemModel menu;
    // The order of the tests counts. The menu file is read only when project and folder are known,
    // and LoadWebmenu fills the model, so the row count means something only after it.
    if (prnr.isEmpty() || folder.isEmpty() ||
        !LoadWebmenu(JoinPath(m_form.Paths().GetRootSearch(), QStringLiteral("menuacces.txt")), menu) ||
        menu.rowCount() == 0) {
        ShowTimedMessage(QStringLiteral("Geen webmenu gevonden voor dit project"));
        return {};
    }
    m_form.Status().Userinfo(QStringLiteral("Creating Sitemap"));
    QString templateText;
    QFile in(LocalPath(m_form.Paths().GetRootTemplatesWww() + QStringLiteral("#sitemap.html")));
    // A template that cannot be opened is no error: the text stays empty and the page is made with
    // that.
    if (in.open(QIODevice::ReadOnly))
        templateText = QString::fromUtf8(in.readAll());
    const QString page =
        MenuSitemapPage(menu, prnr, m_form.Settings().ThisUser.Get().MyLastProject, templateText);
    m_form.Status().Userinfo(QStringLiteral("Creating Sitemap finished"));
    const QString file = folder + QStringLiteral("sitemap.html");
    // QSaveFile writes to a temporary file and puts it in place at commit, so a failed write
    // leaves an earlier sitemap.html as it was.
    QSaveFile out(LocalPath(file));
    if (!out.open(QIODevice::WriteOnly) || out.write(page.toUtf8()) < 0 || !out.commit()) {
        ShowTimedMessage(QStringLiteral("%1 kan niet worden geschreven").arg(file));
        return {};
    }
    // The answer is not used. The path is returned whether or not the page was published, because
    // the file has been written either way.
    PublishAskPermission(file);
    return file;
}

bool TPublishActions::PublishAskPermission(const QString& file)
{
    // The page is put in the browser before the question, so the user can look at what he is asked
    // to publish.
    m_form.BrowserPage().WebBrowserMainShowFilename(LocalPath(file));
    TFormTavoFTP* ftp = PortalPublisher(m_form);
    const bool yes = MessageDlg(file + QStringLiteral(" geschreven. Ook publiceren ?"),
                                MsgDlgType::mtConfirmation, mbYesNo) == mrYes;
    if (!ftp)
        return false;
    // The publisher is set to the current project even when the answer is No; only the upload
    // below depends on Yes.
    ftp->FtpPrnrSet(m_form.CurrentProject().Prnr());
    if (!yes)
        return false;
    // The file has to be in the upload list before PublishAuto starts, since that call is given no
    // file of its own. The refresh in between brings the window's list in line.
    ftp->list.UploadlistAdd(file, QFileInfo(LocalPath(file)).fileName());
    ftp->ListViewFilenamesRefresh();
    const bool ok = ftp->PublishAuto();
    if (ftp->CheckBoxCloseWhenReady->isChecked())
        ShowTimedMessage(QStringLiteral("Finished publishing"));
    return ok;
}

QString TPublishActions::ActionPublishXMLExecute()
{
    TDatamoduleTavo* datamodule = m_form.Datamodule();
    TDBGrid* grid = mainGrid(m_form);
    const QString folder = m_publishing.LocalWebFolder();
    const QString stream = m_form.Streams() ? m_form.Streams()->Tabname() : QString();
    if (!datamodule || !grid || !datamodule->QueryTavo.Active() || folder.isEmpty() || stream.isEmpty()) {
        ShowTimedMessage(QStringLiteral("Open eerst een lijst van een project"));
        return {};
    }
    Dataset& query = datamodule->QueryTavo;
    // Every field of the query goes into the file, also those the grid does not show as a column.
    QList<int> fields;
    for (int i = 0; i < query.FieldCount(); ++i)
        fields << i;
    const QString file = folder + stream.toLower() + QStringLiteral(".xml");
    // The export reports failure by throwing. The message is shown and the empty result tells the
    // caller that there is no file to use.
    try {
        DataSetRecordsToXML(query, fields, grid->SelectedRows(), LocalPath(file));
    } catch (const std::exception& e) {
        ShowMessage(QString::fromUtf8(e.what()));
        return {};
    }
    // Cancel leaves the written file in the folder and still returns its path. The result of the
    // upload after OK is not looked at either.
    if (MessageDlg(file + QStringLiteral(" geschreven. Ook publiceren ?"), MsgDlgType::mtConfirmation,
                   mbOKCancel) != mrOk)
        return file;
    m_form.Publisher().PublishOneFile(file, QFileInfo(LocalPath(file)).fileName(),
                                      m_form.CurrentProject().Prnr());
    return file;
}

// Without a record panel the list is empty, and the clipboard is then set to an empty text.
QStringList TPublishActions::ActionCopyThemesToClipboardExecute()
{
    const QStringList themes = m_form.RecordPanelWidget()
                                   ? m_form.RecordPanelWidget()->BoxItems(QStringLiteral("ComboBoxDBThema"))
                                   : QStringList();
    if (QPlainTextEdit* memo = m_form.Panels().Memo1()) {
        memo->setPlainText(themes.join(u'\n'));
        memo->selectAll();
        memo->copy();
    }
    // The memo's copy already fills the clipboard, but only when there is a memo. This line covers
    // the other case and puts the same lines there as plain text.
    QGuiApplication::clipboard()->setText(themes.join(u'\n'));
    return themes;
}

bool TPublishActions::ActionPublishGridSettingExecute()
{
    return m_publishing.PublishGridSetting();
}

QString TPublishActions::ActionPublishContactsExecute()
{
    TDatamoduleTavo* datamodule = m_form.Datamodule();
    TStreamQuery* stream = m_form.StreamQuery();
    const QString folder = m_publishing.LocalWebFolder();
    const QString prnr = m_form.CurrentProject().Prnr();
    if (!datamodule || !stream || !m_form.Streams() || folder.isEmpty() || prnr.isEmpty()) {
        ShowTimedMessage(QStringLiteral("Geen publicatiemap voor dit project"));
        return {};
    }
    // research changes what the query and the grid hold, so both are examined only after this
    // step.
    if (m_form.Streams()->Tabname() != QLatin1String(kStreamContacten)) {
        stream->research(QString::fromLatin1(kStreamContacten));
        ShowTimedMessage(QStringLiteral("Selecteer de te publiceren contacten"));
    }
    Dataset& query = datamodule->QueryTavo;
    TDBGrid* grid = mainGrid(m_form);
    if (!query.Active() || !grid) {
        ShowTimedMessage(QStringLiteral("Open eerst een lijst"));
        return {};
    }
    const QString name = QStringLiteral("contacten$index.html");
    const QString file = folder + name;
    if (QPlainTextEdit* memo = m_form.Panels().Memo1())
        memo->clear();
    // Already encoded for use in an address: for project 1234 it reads
    // "&subject=1234%20Onderwerp", where %20 is the space.
    const QString subject = QStringLiteral("&subject=") + prnr + QStringLiteral("%20Onderwerp");
    if (!SaveLinesToFile(file, ContactsPageHtml(QStringLiteral("Contactgegevens"),
                                                ContactsTableHtml(query, grid->SelectedRows(), subject)))) {
        ShowMessage(QStringLiteral("Kan niet schrijven: ") + file);
        return {};
    }
    // When the upload fails the page still exists locally, so its path is returned, but the web
    // users are not loaded again.
    if (!m_form.Publisher().PublishOneFile(file, name, prnr))
        return file;
    // The contacts just published may be the ones holding web keys.
    if (m_access.ActionWebusersload)
        m_access.ActionWebusersload->trigger();
    return file;
}

QString TPublishActions::ExportBS4HtmlExecute()
{
    const TLinkTree& tree = m_form.Portal().Collection().tree;
    const QString navbar = BS4Navbar(tree, tree.firstNode());
    if (QPlainTextEdit* memo = m_form.Panels().Memo1())
        memo->setPlainText(navbar);
    // This file is opened as it is found on the disk. The bar itself goes to the memo and the
    // caller, and is not written to it here.
    const QString test = m_form.Paths().GetTempHtmlRoot() + QStringLiteral("test.html");
    if (QFileInfo::exists(LocalPath(test)))
        ShellOpen(test);
    return navbar;
}

// Leaves the grid's filter as it is, unlike ActionDocInfoExecute, so a filter that is on is not
// lifted for the user's own query.
bool TPublishActions::MemoSqlDblClick()
{
    QPlainTextEdit* memo = memoSql(m_form);
    TDatamoduleTavo* datamodule = m_form.Datamodule();
    TStreamQuery* stream = m_form.StreamQuery();
    if (!memo || !datamodule || !stream)
        return false;
    const QString sql = memo->toPlainText().trimmed();
    // Blank text stops here, before showFreeSql closes the query, so a double click in an empty
    // memo leaves the open list alone.
    if (sql.isEmpty())
        return false;
    // The user's own SQL is the command; it reaches the server as typed.
    return showFreeSql(sql, false);
}

bool TPublishActions::ActionDocInfoExecute()
{
    // The filter is cleared because one made for another list could hide rows of this table.
    return showFreeSql(QStringLiteral("select * from docinfo"), true);
}

// research takes only a stream name, so the SQL travels by way of FreeSqlState and must be there
// before the call. The query is closed first, and the filter is changed while it is closed.
bool TPublishActions::showFreeSql(const QString& sql, bool clearFilter)
{
    TDatamoduleTavo* datamodule = m_form.Datamodule();
    TStreamQuery* stream = m_form.StreamQuery();
    if (!datamodule || !stream)
        return false;
    datamodule->QueryTavo.Close();
    FreeSqlState().FreeSqlText = sql;
    if (clearFilter) {
        datamodule->QueryTavo.SetFiltered(false);
        datamodule->QueryTavo.SetFilter(QString());
    }
    const TDateTime start = TDateTime::now();
    stream->research(QString::fromLatin1(kStreamDatabase));
    // Whether the SQL worked is judged by the query being open afterwards. The elapsed time is
    // shown in both cases.
    const bool open = datamodule->QueryTavo.Active();
    m_form.Status().Userinfo(QStringLiteral("result in ") + ElapsedSince(start));
    return open;
}

} // namespace tavo
