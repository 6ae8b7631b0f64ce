#pragma once

// The server commands of the portal in the main window: withdrawing the
// selected records' documents from the server, making the web index's
// folders there, the project's FTP folder and account, and running the SQL
// of the SQL memo on its double click.

#include <QObject>
#include <QString>

class QAction;
class QMenu;

namespace tavo {

class TFormPIndex;
class TFormTavoFTP;
class TPortalPublishing;
class TWebAccess;

class TPublishActions : public QObject
{
    Q_OBJECT
public:
    TPublishActions(TFormPIndex& form, TPortalPublishing& publishing, TWebAccess& access, QMenu* portalMenu);

    // "Depubliceren": the number of documents deleted on the server.
    int ActionUnPublishExecute();
    // "Index Maak webmappen": the folders listed for the server.
    QStringList ActionWebVTnavCreateDirsExecute();
    // "Ftp-Directory": the address opened.
    QString ActionFtpDirPrnr2Execute();
    void ActionFtpInfoExecute();
    // The double click on the SQL memo: its text as the free SQL of the
    // "Database" stream; true when that opened.
    bool MemoSqlDblClick();
    // "Documentatie": the table docinfo in the grid, as the free SQL of the
    // "Database" stream with the grid's filter off; true when that opened.
    bool ActionDocInfoExecute();
    // "Publicatie Check" / "Check Published": the publication marks of the
    // grid's records (upper case: to publish); the number changed, -1 when
    // refused.
    int ActionPublishCheckExecute();
    int ActionCheckPublishedExecute();
    // "Wijzig publicatie bron...": the selected records' source; the number
    // changed.
    int DBGridPublishSource(const QString& value);
    // "SiteMap maken": sitemap.html of the web menu in the publication
    // folder, published when the user agrees; its path ("" when none).
    QString ActionPublishSiteMapExecute();
    // Shows the file, asks whether to publish it and on Yes publishes it
    // under its bare name; true when it was handed to the publisher.
    bool PublishAskPermission(const QString& file);
    // ActionPublishXML: the selected rows as a data packet named after the
    // stream, in the publication folder, published when the user agrees;
    // the file ("" when none was written).
    QString ActionPublishXMLExecute();
    // "Copy Themas": the theme box's entries into Memo1 and the clipboard.
    QStringList ActionCopyThemesToClipboardExecute();
    // "Publicatie instelling": the table page's column picker on the grid's
    // columns, shown modally; true when closed with OK.
    bool ActionPublishGridSettingExecute();
    // "Publiceer contacten": the contacts page of the contacts stream's
    // selected rows (all rows when none is selected) in the publication
    // folder, uploaded; opens the contacts stream first when another is
    // current. The page ("" when none was written).
    QString ActionPublishContactsExecute();
    // "ExportBS4Html": the collection's Bootstrap navigation bar from its
    // first node into Memo1; test.html of the temporary HTML folder opened
    // when it exists. The bar.
    QString ExportBS4HtmlExecute();

    QAction* ActionUnPublish = nullptr;
    QAction* ActionDocInfo = nullptr; // "Documentatie" (Help menu)
    QAction* ActionWebVTnavCreateDirs = nullptr;
    QAction* ActionFtpDirPrnr2 = nullptr;
    QAction* ActionFtpInfo = nullptr;
    QAction* ActionPublishCheck = nullptr;
    QAction* ActionCheckPublished = nullptr;
    QAction* ActionPublishSiteMap = nullptr;
    QAction* ActionPublishXML = nullptr;
    QAction* ActionCopyThemesToCLipboad = nullptr;
    QAction* ActionPublishGridSetting = nullptr;
    QAction* ActionPublishContacts = nullptr;
    QAction* ExportBS4Html = nullptr;
    QAction* DBGridPublishFromP = nullptr;
    QAction* DBGridPublishFromX = nullptr;
    QAction* DBGridPublishShowNot = nullptr;
    QAction* DBGridPublishShowOnly = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The SQL as the free SQL of the "Database" stream, opened in the grid.
    bool showFreeSql(const QString& sql, bool clearFilter);
    TFormPIndex& m_form;
    TPortalPublishing& m_publishing;
    TWebAccess& m_access;
};

} // namespace tavo
