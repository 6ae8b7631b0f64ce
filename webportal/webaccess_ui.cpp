/*
 * Carries out the web menu commands of the portal: building the web index from menuacces.txt,
 * writing lock files for menus with users, and handling the contacts who need a password. The
 * constructor turns each command into a QAction and FillMenu hangs these in a submenu. The
 * commands work through the shared m_parts, which supplies the project, the web index tree, the
 * contacts dataset with its grid and the upload list. The contact commands depend on the current
 * tab and the selected rows: Webusersload, for one, leaves a selection that MailPasswordRequest
 * then reads.
 */
#include "webportal/webaccess_ui.h"

#include "communication/auxdialogs_ui.h"
#include "communication/mail.h"
#include "database/streamservices.h"
#include "foundation/dbgrid_ui.h"
#include "foundation/files.h"
#include "foundation/shell.h"
#include "ftppublisher/uploadlist.h"
#include "platform/dataset.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"
#include "settings/currentproject.h"
#include "settings/globals.h"
#include "settings/pathgetters.h"
#include "settings/programlog.h"
#include "settings/settingsobjects.h"
#include "settings/streamnames.h"
#include "settings/webtemplates.h"
#include "webportal/linkroutines.h"
#include "webportal/linktree.h"
#include "webportal/linktreedocument.h"
#include "webportal/linktreeservices.h"
#include "webportal/navpages.h"
#include "webportal/nodedata.h"
#include "webportal/portalhtml.h"
#include "webportal/portalpublisher_ui.h"
#include "webportal/rsswriter.h"
#include "webportal/themepages.h"
#include "webportal/treepanels_ui.h"
#include "webportal/webmenus.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QStandardItemModel>

namespace tavo {

namespace {

} // namespace

TWebAccess::TWebAccess(TPortalPublishingParts parts, QObject* parent)
    : QObject(parent), m_parts(std::move(parts))
{
    // What a command puts on the upload list is told once, when it ends.
    auto make = [this](const QString& text, const QString& name, const QString& tip, auto slot) {
        return PortalCommand(this, text, name, tip, [this, slot] {
            // Held until slot() has returned; a command that asks for the upload list itself, such
            // as WebmenuLock, does so while this one is still held.
            const TPortalPublisher::Edit edit = m_parts.publisher.EditUploadList();
            slot();
        });
    };
    ActionVTnavLoadMenuaccesTxt =
        make(QStringLiteral("Import menuacces.txt"), QStringLiteral("ActionVTnavLoadMenuaccesTxt"),
             QStringLiteral("De webindex opnieuw opbouwen uit het webmenu (menuacces.txt)"),
             [this] { VTnavLoadMenuaccesTxt(); });
    ActionWebmenuLock = make(
        QStringLiteral("Webmenu vergrendelen"), QStringLiteral("ActionWebmenuLock"),
        QStringLiteral("Toegangsbestanden van de menu's met gebruikers uit menuacces.txt maken"), [this] {
            if (WebmenuLock() > 0)
                m_parts.publisher.ShowPublisher(false);
        });
    ActionWebmenuEdit = make(QStringLiteral("Webmenu aanpassen"), QStringLiteral("ActionWebmenuEdit"),
                             QStringLiteral("Het webmenu (menuacces.txt) van het project bewerken"),
                             [this] { WebmenuEdit(); });
    ActionVTnavLoadDefault =
        make(QStringLiteral("Open Default Webmenu"), QStringLiteral("ActionVTnavLoadDefault"),
             QStringLiteral("Begin de webindex met het standaard webmenu"), [this] { VTnavLoadDefault(); });
    ActionWebmenuAddAccess =
        make(QStringLiteral("Webmenu Toegang"), QStringLiteral("ActionWebmenuAddAccess"),
             QStringLiteral("De gekozen contacten toegang geven tot het gekozen menu van de webindex"),
             [this] { WebmenuAddAccess(); });
    ActionWebusersload =
        make(QStringLiteral("Webmenu sleutels inlezen"), QStringLiteral("ActionWebusersload"),
             QStringLiteral("De sleutels van de gekozen contacten ophalen"), [this] { Webusersload(); });
    ActionVTnavRequestAccess =
        make(QStringLiteral("Wachtwoord aanvraag"), QStringLiteral("ActionVTnavRequestAccess"),
             QStringLiteral("De contacten van de webindex zonder wachtwoord kiezen"),
             [this] { VTnavRequestAccess(); });
    ActionMailPasswordRequest =
        make(QStringLiteral("Verzoek TAVOpassword"), QStringLiteral("ActionMailPasswordRequest"),
             QStringLiteral("Wachtwoorden aanvragen voor de gekozen contacten"),
             [this] { MailPasswordRequest(); });
    ActionPasswordsNote =
        make(QStringLiteral("Webmenu sleutels noteren"), QStringLiteral("ActionPasswordsNote"),
             QStringLiteral("De wachtwoordnotities van het project openen"), [this] { PassWordsNote(); });
    ActionWebmenuKeyEdit = make(
        QStringLiteral("Webmenu sleutels smeden"), QStringLiteral("ActionWebmenuKeyEdit"),
        QStringLiteral("Wachtwoordregels maken met de wachtwoordgenerator"), [this] { WebmenuKeyEdit(); });
}

void TWebAccess::FillMenu(QMenu* menu)
{
    QMenu* sub = menu->addMenu(QStringLiteral("Webmenu toegang"));
    sub->setObjectName(QStringLiteral("MenuWebAccess"));
    // QMenu shows no tool tips of its actions unless told to.
    sub->setToolTipsVisible(true);
    for (QAction* a :
         {ActionWebmenuEdit, ActionVTnavLoadDefault, ActionVTnavLoadMenuaccesTxt, ActionWebmenuLock,
          ActionWebmenuAddAccess, ActionWebusersload, ActionVTnavRequestAccess, ActionMailPasswordRequest,
          ActionPasswordsNote, ActionWebmenuKeyEdit})
        sub->addAction(a);
}

void TWebAccess::say(const QString& text)
{
    emit userInfo(text);
}

// The contact commands read fields such as "email" from the rows selected in the grid, which fits
// only while the contacts tab is the current one. Hence they ask this before they touch the
// dataset.
bool TWebAccess::onContacts()
{
    const QString tab = m_parts.Tab();
    return tab == QLatin1String(kStreamContacten);
}

// Replaces the whole web index by the contents of menuacces.txt. Each check that can stop the
// command comes before tree->clear(), so a false result means that the tree has not been emptied
// here.
bool TWebAccess::VTnavLoadMenuaccesTxt()
{
    TLinkTree* tree = &m_parts.portal.WebIndex().tree;
    if (m_parts.project.Prnr().isEmpty())
        return false;
    if (!m_parts.portal.CheckVTnavSavedAct())
        return false;
    QStandardItemModel menu;
    const QString file = getmenuaccesfilename(m_parts.Paths());
    LogLine(QStringLiteral("menu:") + file);
    // An unreadable file and one without items are treated alike, because an empty menu would
    // otherwise wipe the web index.
    if (!LoadWebmenu(file, menu) || menu.rowCount() == 0) {
        ShowMessage(QStringLiteral("Geen menu gevonden (") + file + u')');
        return false;
    }
    m_parts.layout.ShowGridPage();
    tree->clear();
    VTnavFromWebmenu(*tree, menu, m_parts.Site().Base(), m_parts.settings.ThisUser.Get().MyLastProject);
    // The project item says what it stands for and when it was made.
    if (TVTNode* project = tree->firstNode()) {
        tree->setField(project, kFieldDescription, QStringLiteral("Project Omschrijving"));
        tree->setField(project, kFieldDate, RssNowRFC822());
    }
    VTSetVerticalAlignment(*tree, kDefaultNodeAlignment);
    LogLine(QStringLiteral("Loadwebmenu=%1,%2 items").arg(file).arg(tree->totalCount()));
    m_parts.portal.SetChanged(PortalTree::WebIndex);
    say(QStringLiteral("Webindex gemaakt uit het webmenu (menuacces.txt)"));
    return true;
}

// An empty result stands for a missing password file as well as for one without entries. The user
// has been told by then, so WebmenuLock just stops on it without a message of its own.
QStringList LockPasswordList(const TPaths& paths)
{
    bool exists = false;
    const QStringList passwords = ReadPasswordList(ProjectHtpasswdFile(paths), &exists);
    if (!exists || passwords.isEmpty()) {
        ShowTimedMessage(QStringLiteral("No passwordlist found, no lock applicable.."));
        return {};
    }
    return passwords;
}

// Reports the unknown users, then has the lock files written and put on the list. `list` may be
// null for the clearing step, but `unknownUser` is called unchecked and must hold a function as
// soon as a lock names such a user. A user unknown in two locks is reported twice.
int QueueMenuLocks(const QList<TMenuLock>& locks, const QString& tempFolder, TUploadList* list,
                   const std::function<void(const QString& user)>& unknownUser)
{
    for (const TMenuLock& lock : locks)
        for (const QString& user : lock.unknownUsers)
            unknownUser(user);
    // Emptied before the writing, so the list ends up with what WriteMenuLocks adds and no entries
    // of an earlier command.
    if (list)
        list->UploadlistClear();
    QString error;
    const int files = WriteMenuLocks(locks, tempFolder, list, &error);
    if (!error.isEmpty())
        ShowMessage(error);
    return files;
}

// Reads the menu and the passwords, combines them into locks and queues their files. It returns
// the number of files, with 0 for every early stop, and the action uses that number to decide on
// showing the publisher.
int TWebAccess::WebmenuLock()
{
    QStandardItemModel menu;
    const QString file = getmenuaccesfilename(m_parts.Paths());
    if (m_parts.project.Prnr().isEmpty() || !QFileInfo::exists(LocalPath(file)) || !LoadWebmenu(file, menu)) {
        ShowMessage(QStringLiteral("Geen menu gevonden (") + file + u')');
        return 0;
    }
    const QStringList passwords = LockPasswordList(m_parts.Paths());
    if (passwords.isEmpty())
        return 0;
    const QList<TMenuLock> locks = MenuaccesHtaccessCreate(menu, m_parts.project.Prnr(), passwords,
                                                           LockSettingsOfThisRun(m_parts.settings));
    // The temporary from EditUploadList() lives to the end of this whole statement, so the bare
    // pointer taken from it stays valid during QueueMenuLocks. Moving the get() to a statement of
    // its own would end that.
    const int files = QueueMenuLocks(
        locks, m_parts.Paths().GetMyTempDir(), m_parts.publisher.EditUploadList().get(),
        [this](const QString& user) {
            say(QStringLiteral("User <%1> unknown in passwordlist !").arg(user));
            ShowTimedMessage(QStringLiteral("User <%1> onbekend in wachtwoordenlijst !").arg(user));
        });
    say(QStringLiteral("Uploaded %1 lockfiles").arg(files));
    if (locks.isEmpty())
        ShowTimedMessage(QStringLiteral("Geen menu's met gebruikers in het webmenu"));
    return files;
}

// Adds the selected contacts as user entries below the focused menu. Outside the contacts tab it
// only switches to it and returns 0: the user first has to select rows there and then start the
// command again.
int TWebAccess::WebmenuAddAccess()
{
    if (!onContacts()) {
        m_parts.SetStream(QString::fromLatin1(kStreamContacten));
        ShowTimedMessage(QStringLiteral("SVP eerst contacten selecteren"));
        return 0;
    }
    TLinkTree* tree = &m_parts.portal.WebIndex().tree;
    TVTNode* menu = tree->focusedNode();
    if (!menu) {
        ShowTimedMessage(QStringLiteral("Kies eerst een menu in de webindex"));
        return 0;
    }
    Dataset* query = m_parts.Query();
    QStringList users;
    if (query && query->Active()) {
        // Reading the rows moves the cursor of the shared dataset, so the place is remembered here
        // and restored after the loop.
        const QByteArray here = query->GetBookmark();
        for (const QByteArray& mark : m_parts.SelectedRows())
            if (query->GotoBookmark(mark)) {
                const QString email = query->FieldText(QStringLiteral("email")).trimmed().toLower();
                // An entry is a dot plus the trimmed, lower case address: " A@B " becomes ".a@b".
                // Empty addresses and those holding a slash are left out.
                if (!email.isEmpty() && !email.contains(u'/'))
                    users << u'.' + email;
            }
        if (!here.isEmpty())
            query->GotoBookmark(here);
    }
    users.sort();
    users.removeDuplicates();
    // Each a new first child: the user entries of a menu come first. Added
    // in reverse, they stay sorted.
    for (auto it = users.crbegin(); it != users.crend(); ++it)
        tree->addChild(menu, TNodeData(*it, QStringLiteral("webuser"), QString(), QString()), 0);
    if (!users.isEmpty())
        m_parts.portal.SetChanged(PortalTree::WebIndex);
    say(QStringLiteral("%1 gebruikers toegevoegd aan %2")
            .arg(users.size())
            .arg(VTNodeField(*tree, menu, kFieldTitle)));
    return int(users.size());
}

// Checks the selected contacts against the password file, shows the outcome and offers to request
// the missing passwords. After the check it returns the number of contacts that still need one,
// whatever the user answers.
int TWebAccess::Webusersload()
{
    if (!onContacts()) {
        m_parts.SetStream(QString::fromLatin1(kStreamContacten));
        ShowTimedMessage(QStringLiteral("SVP eerst contacten selecteren"));
        return 0;
    }
    const QString file = ProjectHtpasswdFile(m_parts.Paths());
    Dataset* query = m_parts.Query();
    TDBGrid* grid = m_parts.grid;
    if (file.isEmpty() || !query || !query->Active() || !grid) {
        ShowTimedMessage(QStringLiteral("Geen publicatiemap voor dit project"));
        return 0;
    }
    say(QStringLiteral("Start checking passwords..."));
    // The marks are copied once, because the deselecting below changes the selection while it
    // still needs this order: marks[i], contacts[i] and needsPassword[i] belong to the same
    // contact.
    const QList<QByteArray> marks = m_parts.SelectedRows();
    QList<TWebKeyContact> contacts;
    const QByteArray here = query->GetBookmark();
    for (const QByteArray& mark : marks) {
        query->GotoBookmark(mark);
        contacts << TWebKeyContact{query->FieldText(QStringLiteral("email")),
                                   query->FieldText(QStringLiteral("voorspan")) + u' ' +
                                       query->FieldText(QStringLiteral("naam1")) + u',' +
                                       query->FieldText(QStringLiteral("naam2"))};
    }
    const TWebKeysResult result =
        WebusersLoad(ReadPasswordList(ProjectHtpasswdFile(m_parts.Paths())), contacts,
                     [](const QString& email) { return WebUserLookup(email); });
    // The selection keeps the contacts that still need a password.
    for (int i = 0; i < marks.size(); ++i)
        if (!result.needsPassword.value(i) && query->GotoBookmark(marks[i]))
            grid->SetCurrentRowSelected(false);
    if (!here.isEmpty())
        query->GotoBookmark(here);

    TFormThemeCheck dialog(m_parts.parent);
    dialog.setWindowTitle(QStringLiteral("Sleutel aanvragen voor TAVOportaal"));
    dialog.resize(400, dialog.height());
    dialog.CheckListBoxThemes->clear();
    // items and needsPassword are read with the same index, the second without a bounds check
    // here, so they must be equally long.
    for (int i = 0; i < result.items.size(); ++i) {
        auto* item = new QListWidgetItem(result.items[i], dialog.CheckListBoxThemes);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(result.needsPassword[i] ? Qt::Checked : Qt::Unchecked);
    }
    // The answer decides only whether a request follows; the password list is written either way.
    const int answer = dialog.exec();
    QString why;
    QByteArray bytes;
    for (const QString& line : result.passwordList)
        bytes += line.toUtf8() + '\n';
    if (!SaveBytesToFile(file, bytes, &why))
        ShowMessage(file + QStringLiteral(" kon niet opgeslagen worden: ") + why);
    if (!result.withoutEmail.isEmpty())
        ShowTimedMessage(QStringLiteral("No e-mail:\r\n") + result.withoutEmail.join(QStringLiteral("\r\n")));
    const int needing = int(result.needsPassword.count(true));
    if (answer != QDialog::Accepted)
        return needing;
    // MailPasswordRequest reads the grid's selection anew. That now holds the contacts still
    // lacking a password, as the others were deselected above.
    if (MessageDlg(QStringLiteral("Nu Sleutels aanvragen?"), MsgDlgType::mtConfirmation, mbOKCancel) == mrOk)
        MailPasswordRequest();
    else
        say(QStringLiteral("Sleutelaanvraag afgewezen door gebruiker"));
    return needing;
}

int TWebAccess::VTnavRequestAccess()
{
    // Unlike WebmenuAddAccess this command goes on after switching, since it makes its own
    // selection. The second onContacts() confirms that the switch took effect.
    if (!onContacts() && (!m_parts.SetStream(QString::fromLatin1(kStreamContacten)) || !onContacts()))
        return 0;
    TLinkTree* tree = &m_parts.portal.WebIndex().tree;
    TDBGrid* grid = m_parts.grid;
    Dataset* query = m_parts.Query();
    if (!grid || !query || !query->Active())
        return 0;
    const QString users = VTUsersWithoutPassword(*tree);
    LogLine(QStringLiteral("VTtavoUsersToStringset:") + users);
    grid->ClearSelectedRows();
    if (!users.isEmpty())
        DBGridSelectByValues(grid, QStringLiteral("email"), users, true);
    // Counted in the grid, so users of the web index who are not among the contacts do not add to
    // it.
    const int selected = grid->SelectedCount();
    ShowMessage(selected > 0
                    ? QStringLiteral("Getoond worden alleen contacten uit dit project die geen wachtwoord "
                                     "hebben\r\nVerzoek TAVO waachtwoord aanvragen uit popupmenu")
                    : QStringLiteral("Geen contacten zonder wachtwoord binnen dit project"));
    say(QStringLiteral("Aanvraag voor contacten: %1/%2").arg(selected).arg(query->RecordCount()));
    return selected;
}

// Builds one mail to the support address with a line for each selected contact. True means that
// SendTavoMail took the mail; the closing message leaves the sending itself to the user.
bool TWebAccess::MailPasswordRequest()
{
    say(QStringLiteral("Stuur Password request"));
    if (!onContacts()) {
        say(QStringLiteral("Not in Adres mode"));
        return false;
    }
    const QString to = DeploymentSetting(kSupportMailVariable);
    if (to.isEmpty()) {
        ShowMessage(QStringLiteral("Geen adres voor wachtwoordaanvragen ingesteld (%1)")
                        .arg(QLatin1String(kSupportMailVariable)));
        return false;
    }
    say(QStringLiteral("Er wordt een aanvraag gegenereerd<") + to + u'>');
    Dataset* query = m_parts.Query();
    if (!query || !query->Active())
        return false;
    const QString site = m_parts.Site().Base();
    QStringList lines;
    const QByteArray here = query->GetBookmark();
    for (const QByteArray& mark : m_parts.SelectedRows()) {
        // A mark whose row cannot be reached is skipped, otherwise the fields of another row would
        // be read in its place.
        if (!query->GotoBookmark(mark))
            continue;
        const QString email = query->FieldText(QStringLiteral("email")).trimmed().toLower();
        const QString line =
            WebAccessRequestLine(email, query->FieldText(QStringLiteral("voornaam")),
                                 LastNameWithoutPrefix(query->FieldText(QStringLiteral("naam1"))),
                                 query->FieldText(QStringLiteral("mobiel")), site);
        // section() counts from 0, so this is the third field: in "a;b;;d" it is empty. The
        // contact stays in the request even then; the user only gets a warning.
        if (line.section(u';', 2, 2).isEmpty()) {
            const QString text =
                QStringLiteral("%1 : mobiel nummer onbekend. wachtwoord zal niet toegestuurd kunnen worden.")
                    .arg(email);
            say(text);
            ShowTimedMessage(text);
        }
        lines << line;
    }
    if (!here.isEmpty())
        query->GotoBookmark(here);
    TMailRequest mail;
    mail.to = to;
    const QString project = m_parts.settings.ThisUser.Get().MyLastProject;
    mail.subject = project + QStringLiteral(" : Request for WebAccess");
    // The body is HTML: the line breaks are put in as tags, while the address and the contact
    // lines go through HtmlEscape, so that an ampersand in a name shows as text.
    QString body = QStringLiteral("REQUEST TAVO-WEBACCESS:<br>") +
                   HtmlEscape(TPaths(m_parts.settings, m_parts.project).GetHttpWWWRoot() + project);
    for (const QString& line : lines)
        body += QStringLiteral("<br>") + HtmlEscape(line);
    mail.body = body;
    QString why;
    if (!SendTavoMail(mail, &why)) {
        ShowMessage(QStringLiteral("Aanvraag niet gemaakt: ") + why);
        return false;
    }
    ShowMessage(QStringLiteral("Er is een aanvraag in uw mailprogramma gegenereerd aan") + to);
    say(QStringLiteral("Er wordt een aanvraag gegenereerd<") + to +
        QStringLiteral(">\r\nIndien accoord verzenden aub."));
    return true;
}

// Starts the web index from the default menu. The result is true once DefaultWebmenu1Click has
// been called; what that call achieved is not looked at.
bool TWebAccess::VTnavLoadDefault()
{
    if (m_parts.project.Prnr().isEmpty())
        return false;
    const QString file = getmenuaccesdatfilename(m_parts.Paths());
    if (QFileInfo::exists(LocalPath(file))) {
        // Three ways: Yes deletes the file first, No leaves it and still loads the default, Cancel
        // stops before anything has changed.
        const int answer =
            MessageDlg(file + QStringLiteral(" wissen?"), MsgDlgType::mtConfirmation, mbYesNoCancel);
        if (answer == mrCancel)
            return false;
        if (answer == mrYes)
            QFile::remove(LocalPath(file));
    }
    m_parts.portal.DefaultWebmenu1Click();
    // The web index opens on its first menu, ready for the menu commands.
    TLinkTree* tree = &m_parts.portal.WebIndex().tree;
    // A menu that already has the focus keeps it; only a missing focus or one on the project item
    // at level 0 is moved. isEmpty() comes first, because firstNode() is dereferenced after it.
    if (!tree->isEmpty() && (!tree->focusedNode() || tree->focusedNode()->level() < 1) &&
        tree->firstNode()->firstChild())
        tree->setFocusedNode(tree->firstNode()->firstChild());
    return true;
}

bool TWebAccess::WebmenuEdit()
{
    if (m_parts.project.Prnr().isEmpty())
        return false;
    const QString file = getmenuaccesfilename(m_parts.Paths());
    // The default web menu of the templates, else the one beside the program.
    const QStringList defaults = {JoinPath(TPaths(m_parts.settings, m_parts.project).GetRootTemplates(),
                                           QStringLiteral("menuacces.txt")),
                                  QCoreApplication::applicationDirPath() + QStringLiteral("/menuacces.txt")};
    QString message;
    if (!CheckWebmenumenuexists(file, defaults, &message)) {
        ShowMessage(message);
        return false;
    }
    return ShellOpen(file);
}

bool TWebAccess::PassWordsNote()
{
    QString note = m_parts.settings.ThisUser.Get().MyFtpPasswords;
    if (note.trimmed().isEmpty()) {
        ShowMessage(
            QStringLiteral("U heeft geen toegangrechten tot wachtwoorden.\rOverleg met de systeembeheerder"));
        return false;
    }
    // The setting is a path pattern: "notes/%1.txt" with the segment "p12" gives "notes/p12.txt".
    // A pattern without %1 leads to the same note for each project.
    note.replace(QStringLiteral("%1"), WebMenuPathSegment(m_parts.project.Prnr()));
    if (!QFileInfo::exists(LocalPath(note))) {
        if (MessageDlg(note + QStringLiteral(" bestaat nog niet+") + u'\r' + QStringLiteral(" aanmaken ?"),
                       MsgDlgType::mtConfirmation, mbYesNo) != mrYes)
            return false;
        QString why;
        if (!SaveBytesToFile(note, QByteArray(), &why)) {
            ShowMessage(note + QStringLiteral(" kon niet gemaakt worden: ") + why);
            return false;
        }
    }
    return ShellOpen(note);
}

// Asks for the password generator to be shown in a browser and opens the password file, so that
// new lines can be added to it. Without a generator address the user is told and the file still
// opens.
bool TWebAccess::WebmenuKeyEdit()
{
    const QString generator = DeploymentSetting(kHtpasswdGeneratorUrlVariable);
    if (generator.isEmpty())
        ShowTimedMessage(QStringLiteral("Geen adres voor de wachtwoordgenerator ingesteld (%1)")
                             .arg(QLatin1String(kHtpasswdGeneratorUrlVariable)));
    else
        emit browseRequested(generator);
    const QString file = ProjectHtpasswdFile(m_parts.Paths());
    if (file.isEmpty()) {
        ShowTimedMessage(QStringLiteral("Geen publicatiemap voor dit project"));
        return false;
    }
    // Made empty only when it is absent, so existing passwords are kept.
    if (!QFileInfo::exists(LocalPath(file)) && !SaveBytesToFile(file, QByteArray()))
        return false;
    return ShellOpen(file);
}

// Checks the themes that the web menu has under `tab`, unchecks the others and returns how many
// were unchecked. The texts are collected in list order, because `found` answers by position: with
// 5 themes of which 3 are found the result is 2 and `status` gets one message.
int TWebAccess::ChecklistboxIsMenu(QListWidget* list, const QString& webmenuFile, const QString& tab,
                                   const std::function<void(const QString&)>& status)
{
    if (!list)
        return 0;
    // Without a web menu at all the themes stay as they are.
    QStandardItemModel menu;
    if (!LoadWebmenu(webmenuFile, menu) || menu.rowCount() == 0)
        return 0;
    QStringList themes;
    for (int i = 0; i < list->count(); ++i)
        themes << list->item(i)->text();
    const QList<bool> found = ThemesInWebmenu(menu, tab, themes);
    int unchecked = 0;
    for (int i = 0; i < list->count(); ++i) {
        list->item(i)->setCheckState(found.value(i) ? Qt::Checked : Qt::Unchecked);
        unchecked += found.value(i) ? 0 : 1;
    }
    if (unchecked > 0 && status)
        status(
            QStringLiteral("%1 thema's uit <%2> worden niet gepubliceerd omdat het webmenu niet gevonden is")
                .arg(unchecked)
                .arg(tab));
    return unchecked;
}

} // namespace tavo
