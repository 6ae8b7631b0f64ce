#pragma once

// Who may open a project's locked web menus: the users of a menu taken from
// the selected contacts, their password lines from the web users service
// into the project password list, requests for the missing ones mailed to
// the support mailbox, and the hand-made keys (the passwords note and the
// online password-file generator, whose address is a setting). The program
// copies password lines only; it never makes, logs or shows a hash.
//
// Also the older lock made from the web menu file itself, and the web index
// rebuilt from that file.

#include "webportal/portalpublishing_ui.h"

#include <QObject>

class QListWidget;
class QMenu;

namespace tavo {

// The support mailbox that receives the requests for web access.
inline constexpr const char* kSupportMailVariable = "TAVO_SUPPORT_MAIL";
// The online page that makes password-file lines.
inline constexpr const char* kHtpasswdGeneratorUrlVariable = "TAVO_HTPASSWD_GENERATOR_URL";

struct TMenuLock;
class TUploadList;

// The project's password list for a lock; empty, after saying so, when the
// project has none.
QStringList LockPasswordList(const TPaths& paths);
// Tells `unknownUser` every lock user the password list does not know,
// writes the lock files into the temporary folder and puts them on the
// emptied upload list (a write error is shown); the number of files.
int QueueMenuLocks(const QList<TMenuLock>& locks, const QString& tempFolder, TUploadList* list,
                   const std::function<void(const QString& user)>& unknownUser);

class TWebAccess : public QObject
{
    Q_OBJECT
public:
    TWebAccess(TPortalPublishingParts parts, QObject* parent = nullptr);

    // The commands, for the menu "Portaal".
    void FillMenu(QMenu* menu);

    // "Import menuacces.txt": the web index anew from the web menu file.
    bool VTnavLoadMenuaccesTxt();
    // "Webmenu vergrendelen": the locks of menuacces.txt on the upload list;
    // the number of files.
    int WebmenuLock();
    // "Webmenu Toegang": the selected contacts become users of the web
    // index's focused menu; their number.
    int WebmenuAddAccess();
    // "Webmenu sleutels inlezen": the selected contacts' lines from the web
    // users service into the project password list; the number of contacts
    // that still need a password.
    int Webusersload();
    // "Wachtwoord aanvraag": the contacts of the web index without a
    // password line selected; their number.
    int VTnavRequestAccess();
    // "Verzoek TAVOpassword": a request mail for the selected contacts.
    bool MailPasswordRequest();
    // "Open Default Webmenu": the web index's saved file deleted when the
    // user agrees, then the default web menu (or the saved one) loaded.
    bool VTnavLoadDefault();
    // "Webmenu aanpassen": the project's web menu file (from the default
    // when missing) opened in its program.
    bool WebmenuEdit();
    // "Webmenu sleutels noteren": the user's passwords note of the project.
    bool PassWordsNote();
    // "Webmenu sleutels smeden": the generator page and the password list.
    bool WebmenuKeyEdit();
    // Unchecks the themes of the list that have no menu below the tab's
    // entry of the web menu file (the others checked); the number unchecked.
    // A project without a web menu leaves the list as it is.
    static int ChecklistboxIsMenu(QListWidget* list, const QString& webmenuFile, const QString& tab,
                                  const std::function<void(const QString&)>& status = {});

    QAction* ActionVTnavLoadMenuaccesTxt = nullptr;
    QAction* ActionWebmenuLock = nullptr;
    QAction* ActionWebmenuEdit = nullptr;
    QAction* ActionVTnavLoadDefault = nullptr;
    QAction* ActionWebmenuAddAccess = nullptr;
    QAction* ActionWebusersload = nullptr;
    QAction* ActionVTnavRequestAccess = nullptr;
    QAction* ActionMailPasswordRequest = nullptr;
    QAction* ActionPasswordsNote = nullptr;
    QAction* ActionWebmenuKeyEdit = nullptr;

signals:
    // A line for the window's status bar.
    void userInfo(const QString& text);
    // An address to open in the browser tab of the main window.
    void browseRequested(const QString& url);

private:
    bool onContacts();
    void say(const QString& text);

    TPortalPublishingParts m_parts;
};

} // namespace tavo
