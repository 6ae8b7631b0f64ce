#pragma once

// The web index taken to the web server in one go: its menu as the classic
// frame site (its pages built into the publication folder and published),
// its folders made on the server, and both through the theme picker, where
// the user sees the menu before anything is sent. Reached from the web
// index's popup, the portal menu and the buttons of the expert page.

#include <QObject>
#include <QStringList>

class QAction;
class QMenu;
class QStandardItemModel;

namespace tavo {

class TFormPIndex;
class TPortalPublishing;
class TTreeLinks;

class TWebIndexServer : public QObject
{
    Q_OBJECT
public:
    TWebIndexServer(TFormPIndex& form, TPortalPublishing& publishing, TTreeLinks& links, QMenu* portalMenu);

    // "Index naar Themalijst": the web index in the theme picker; on OK its
    // folders are made on the server, its menu pages built and published.
    // The files published ("" list when the user cancelled or nothing was
    // built).
    QStringList VTnavToTreeviewClick();
    // The expert button "BtnVTtavo2MenuTree": the same without the pages,
    // only the server folders. The folders asked for.
    QStringList BtnVTtavoToMenuClick();
    // "Webmenu vullen": the menu pages of the web index built and published
    // without asking. The files published.
    QStringList ActionWebmenuFillExecute();
    // The expert button "CreateWebmenu": the same, with the old warning that
    // the button should not be needed.
    QStringList BtnCreateWebmenuClick();
    // "VTNavFtpDirsToMemo": the folders the web index names, as server
    // paths, into Memo1 and made on the server. The list shown.
    QStringList VTNavFtpDirsToMemoClick();

    // The web-index folders as server paths: the lower-cased full links of
    // the nodes that name a folder, sorted and each once, with the web root
    // replaced by the FTP root.
    static QStringList ServerFoldersOf(const QStringList& webFolders, const QString& webRoot,
                                       const QString& ftpRoot);

    QAction* ActionVTnavToTreeview = nullptr;
    QAction* ActionVTNavFtpDirsToMemo = nullptr;
    QAction* ActionWebmenuFill = nullptr;

private:
    // The web index as the menu tree of the dialogs, users left out; false
    // (message shown) when it has no menu.
    bool webIndexMenu(QStandardItemModel& menu);
    QStringList throughPicker(bool pages);
    QStringList publishMenuPages(QStandardItemModel& menu);
    QStringList makeFolders(const QStandardItemModel& menu);

    TFormPIndex& m_form;
    TPortalPublishing& m_publishing;
};

} // namespace tavo
