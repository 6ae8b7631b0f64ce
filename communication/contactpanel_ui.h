#pragma once

#include "communication/mail.h"

// The contact panel of the main window's navigation bar: the contacts of the
// current project (or of all projects) in a grid over the data module's
// contact query, a search box that filters them as the user types, and the
// contact menu: link and unlink, the contact manager, the web site, maps and
// look-ups, Teams, the address label, the vCard file and the contacts page.
//
// The panel reads the current project, the settings and the window's parts
// it is handed (TContactPanelParts) and asks the window for commands through
// its signals.

#include "communication/contactpanel.h"
#include "communication/contactpanelwindow.h"
#include "foundation/auxiliaryforms_ui.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;

namespace tavo {

class Dataset;
class TCompanySettings;
class TProgramSettings;
class TCurrentProject;
class TDBGrid;
class TUserSettings;

struct TContactPanelParts
{
    // The contacts query the grid shows.
    Dataset& query;
    // The project whose contacts are listed, linked and mailed about.
    const TCurrentProject& project;
    // The user (the own address a mail falls back to, the own location of
    // the route planner) and the company (its mail domain finds the
    // owner's colleagues).
    const TUserSettings& user;
    const TCompanySettings& company;
    // The program's settings: the contact manager's program file, the
    // publish-forward switch of the contacts page.
    const TProgramSettings& settings;
    ContactPanelWindow& window;
    // The auxiliary windows: the QR window.
    TAuxiliaryForms forms;
};

// What the panel hands to the desktop: a mail to its mail program, a file
// and an address (skype:) to the programs registered for them. A test hands
// the panel one of its own (SetDesktop) that takes what it checks.
class ContactDesktop
{
public:
    virtual ~ContactDesktop() = default;
    // False with the reason in *error when the mail program did not take it.
    virtual bool SendMail(const struct TMailRequest& mail, QString* error);
    virtual void OpenFile(const QString& file);
    // False when no program took the address.
    virtual bool OpenAddress(const QString& address);
};

class TContactPanel : public QWidget
{
    Q_OBJECT
public:
    explicit TContactPanel(TContactPanelParts parts, QWidget* parent = nullptr);
    ~TContactPanel() override;

    // Where mails, files and addresses go: the desktop, unless a test hands
    // its own (kept alive while the panel is used; null: the desktop again).
    void SetDesktop(ContactDesktop* desktop) { m_desktop = desktop ? desktop : &m_ownDesktop; }

    // ---- the search ----
    bool ContactOnlyThisProject() const;
    // Builds the filter of the search text and applies it to the contacts;
    // a text the filter refuses shows "Filter onjuist:" and leaves the list
    // unfiltered.
    void Editznaam1Change();
    // Reopens the contacts of the current project, or of all projects.
    void CheckBoxContactClick();
    // The literal check of "%" and "_" in the search text; the window's
    // filter-record callback of the contact query calls it.
    bool FilterRecord(Dataset& dataset) const;

    // ---- the grid ----
    void DBGridContactsCellClick();
    // Starts the contact manager on the current contact.
    void TavoContactEdit();
    // "Stuur mail": a new mail to the selected contacts (or the current one)
    // with the salutation as the start of its body and the project as its
    // subject, opened in the desktop's mail program. No internal file is
    // attached to a mail to a contact.
    struct TMailRequest Stuurmail(const QStringList& attachments = {});
    // "Mailen met bijlagen": the selected documents as attachments (and as
    // a file list on the clipboard) of a mail to the selected contacts.
    void ActionContactsMailAttachmentsExecute();
    // "&Sms": the SMS window for the current contact's mobile number.
    void ContactSmsSendClick();
    class TFormSms* SmsWindow() const { return m_sms; }
    // The SMS window, made once.
    class TFormSms* SmsForm();

    // ---- contact commands ----
    void ActionContactAddExecute();
    void ActionContactRemoveExecute();
    void ActionGotoWebsiteExecute();
    void ActionContactsRouteExecute();
    void ActionLocationFindExecute();
    void ActionContactsKvKExecute();
    void ActionGoogleSearchExecute();
    void ActionContactsLinkedInExecute();
    void ActionContactsTwitterExecute();
    void ActionContactsChatTeamsExecute();
    void ActionContactLabelExecute();
    void ActionContactExportExecute();
    void ActionContactsHtmlPreviewExecute();
    // "ContactImageMap": the logo page of the contacts selected in the main
    // grid while it shows the contacts ("Selecteer eerst contacten" else).
    void ActionContactImageMapExecute();
    // "Nieuwe Brief": a new outgoing letter and its address on the clipboard.
    void ActionNewBriefExecute();
    // The letter address of the contact (name column selected) into the
    // scratch memo and onto the clipboard.
    void StuurBrief();
    // "Actie nemen": a new action about the contact.
    void ActionContactsNewActionExecute();
    // "Skype": a call to the skype names of the selected contacts.
    void ActionContactsSkypeExecute();
    // "Vastgoed": the property data of the contact's address.
    void ActionContactsGetDrimbleDataExecute();
    // "QR-code": the contact's vCard as a QR code.
    void ActionContactsQRcodeExecute();

    // ---- the search panel and the grid ----
    // The extended search: the field search dialog over the search box.
    void Editznaam1DblClick();
    // Leaving the search panel runs the current stream again.
    void Panel4Exit();
    // The grid's column titles from the language file (section "adres",
    // after each open; "Contacten" on the window's activation).
    void LoadGridLayoutFile(const QString& languageIni, const QString& section = QStringLiteral("adres"));

    // ---- the main grid's contacts menu ----
    // Adds "Selecteer Alle" (Ctrl+A) and "OptionToggle" for the main grid.
    void AddMainGridCommands(QMenu* menu, TDBGrid* mainGrid);
    // Every row of the main grid selected.
    static void ContactsSelectAllClick(TDBGrid* mainGrid, const std::function<void(const QString&)>& status);
    // The letter "L" of `options` toggled in every selected row.
    static void ContactOptionToggleExecute(TDBGrid* mainGrid);
    // "Get Focused Component": the name of the control with the focus.
    static void ActionGetFocusedExecute();

    // The hand-over of the window position to the contact manager: section
    // [tavocontact] of its user settings file.
    static void WriteHandOver(const QString& iniFile, const QRect& rect);

    TDBGrid* Grid() const { return DBGridContacts; }
    // Whether the user selected contacts in the grid (the mail commands'
    // recipients).
    bool ContactsSelected() const;
    QLineEdit* SearchEdit() const { return Editznaam1; }
    QCheckBox* OnlyThisProjectBox() const { return CheckBoxContact; }
    QMenu* PopupMenu() const { return PopupMenuMsg; }
    // Where the vCard file and the pages are written ("" : the temp folder).
    QString OutputFolder;

signals:
    // What the panel asks of the main window; the window connects them.
    // A new outgoing document prepared as a letter (the outgoing stream
    // shown first).
    void newLetterRequested();
    // A text for the main window's scratch memo.
    void memoText(const QString& text);
    // A new record of the actions stream with its subject, the initials of
    // the one who acts and the memo text (the stream shown first).
    void newActionRequested(const QString& subject, const QString& init, const QString& memo);
    // The correspondence with the current contact.
    void correspondenceRequested();
    // Publishing the main grid's selected documents and mailing their links
    // to the selected contacts.
    void publishAndMailRequested();
    // A contact clicked in the grid: while a record is edited on the
    // correspondence streams its addressee (`aan`) becomes the name.
    void contactChosen(const QString& naam1);
    // A line for the status bar.
    void userInfo(const QString& text);
    // The stream shown in the main grid run again.
    void streamResearchRequested(const QString& stream);
    // An outside address to show (the window's address box, the desktop's
    // browser), and a local page the panel wrote (the browser page).
    void urlRequested(const QString& url);
    void localPageRequested(const QString& file);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ContactDesktop m_ownDesktop;
    ContactDesktop* m_desktop = &m_ownDesktop;
    // The QR code window on the dataset's current contact; its footer left
    // empty for a contact of the main grid.
    void showContactQr(Dataset& ds, bool emptyFooter);
    void showCorrespondence();
    void exportContact(Dataset& dataset);
    void htmlPreview(Dataset& dataset, const QList<QByteArray>& rows);
    bool hasCurrentRow() const;
    class TTavoContact current() const;
    bool nameColumnSelected() const;
    QString outputFile(const QString& name) const;
    void browse(const QString& url);
    void browseLocal(const QString& file);
    QAction* addAction(QMenu* menu, const char* name, const QString& caption, void (TContactPanel::*slot)());
    // The selected contacts (the current one when none is selected).
    QList<class TTavoContact> selectedContacts();
    QStringList selectedEmails();
    void stuurmailAction() { Stuurmail(); }
    void PublishAndMail() { emit publishAndMailRequested(); }
    void userinfo(const QString& text) { emit userInfo(text); }
    // The main grid's stream run again when it shows the contacts.
    void researchContactsStream();

    Dataset& m_query;
    class TFormSms* m_sms = nullptr;
    TContactPanelParts m_parts;
    const TUserSettings& m_user;
    TContactServiceHosts m_hosts;
    QLineEdit* Editznaam1 = nullptr;
    QCheckBox* CheckBoxContact = nullptr;
    TDBGrid* DBGridContacts = nullptr;
    QMenu* PopupMenuMsg = nullptr;
    QString m_literal; // the search text when it holds "%" or "_"
    std::unique_ptr<class TFieldSearch> m_fieldSearch;
    int m_sortMarker = 1; // the title sort's marker (down)
    bool m_filling = false;
    QWidget* m_panel4 = nullptr;
    QPointer<TDBGrid> m_mainGrid; // the main window's grid (its contacts stream)
};

} // namespace tavo
