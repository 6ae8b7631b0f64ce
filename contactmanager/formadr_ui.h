#pragma once

// The main window of the contact manager: the search panel (project, mark,
// company and contact boxes, search word), the grid of contacts, the contact
// tab whose edits show and change the current row in edit mode (F2), the
// project links of the selected rows, marks, look-ups, and the compare frame
// that holds a contact read from a vCard file beside the current row.

#include "settings/tavocontact.h"

#include <QMainWindow>
#include <QMap>
#include <QStringList>

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QToolBar;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPrintPreviewDialog;
class QTabWidget;
class QToolButton;

namespace tavo {

class Dataset;
class TDataModuleContact;
class TDBGrid;
class TFrame1;
class TProgramSettings;
class TVekComboboxList;

// Where the address window hands the phone look-up page and a new mail (a
// mailto: address): the desktop, unless a test hands its own (SetDesktop)
// that takes what it checks.
class AddressDesktop
{
public:
    virtual ~AddressDesktop() = default;
    virtual void OpenPhoneLookup(const QString& url);
    virtual void OpenMail(const QString& mailtoUrl);
};

class TFormAdr : public QMainWindow
{
    Q_OBJECT
public:
    // `settings`: the run's settings records the window reads (and the
    // display mode it switches).
    TFormAdr(TDataModuleContact* dm, TProgramSettings& settings, QWidget* parent = nullptr);
    ~TFormAdr() override;

    // Start: arguments (project, key, second name), settings, the database,
    // the first search and the row of the key.
    void FormCreate(const QStringList& AArguments);

    // ---- search ----
    void ReSearch();
    void FinishSearch();
    void ActionResetExecute();
    // A double-click on a name box of the search panel.
    void NameBoxDblClick(QLineEdit* box);
    // The search word box: words separated by a blank must all occur, words
    // separated by a comma are alternatives, in the default search fields.
    void ComboBoxZoekwoordChange();
    // Makes the row of the key argument current (idx, or naam1 [+ naam2]).
    bool LocateContact(const QString& key, const QString& second);

    // ---- editing ----
    bool EditMode() const { return m_editMode; }
    void SetEditMode(bool on);
    // True in edit mode; otherwise the message and false.
    bool EditmodeCheck();
    void ActionNewContactExecute();
    void ActionContactDeleteExecute();
    void ActionPostExecute();
    void ActionCancelExecute();
    void ActionProjectToevoegenExecute();
    void ActionProjektVerwijderenExecute();
    void DoMarkSelectedRecords(const QString& Amark);
    void ActionMail2WWWExecute();

    // ---- the contact-type and rating pickers ----
    QListWidget* CheckListBoxDBOptions = nullptr;
    QComboBox* ComboBoxRating = nullptr;
    // The contact types of the network settings' [ContactOptions].
    void FillContactOptions();
    // Shows the type list over the type edit, ticked per the row's letters.
    void ShowOptionsPicker();
    // The ticked types' letters into the edit (and the row in edit mode).
    void OptionsPickerDone();
    // In edit mode: the rating box over the rating edit, on the row's stars.
    void ShowRatingPicker();
    void ComboBoxRatingCloseUp(int index);

    // ---- the project popup ----
    // The tree file of the projects popup ("adr_project.txt" beside the program).
    QString ProjectPopupFile;
    // Builds the popup of the projects, rating and geo edits from the file
    // (nothing when it is missing); returns whether it was built.
    bool BuildProjectPopup();
    // A popup item chosen: its caption in the status line.
    void PopupMenuPrnrClick(const QAction* item);
    QMenu* PopupMenuPrnr = nullptr;
    // The company and contact pick boxes (Expert tab): filled on a double
    // click from "K:\index\index.txt" or the listed companies, and the
    // listed contacts.
    TVekComboboxList* VekComboboxListCompany = nullptr;
    TVekComboboxList* VekComboboxListContact = nullptr;
    void FillPickBoxes();

    // ---- expert mode, styles, help ----
    // Expert mode (off at start): the expert tool bar and the Export and
    // Expert tabs with the style list, the connection test and the scratch lists.
    void ShowExpert(bool on);
    bool Expert() const { return m_expert; }
    // "Donkere modus" checked: the light style; unchecked: the dark one.
    void ActionStyleSetExecute(bool light);
    void FillStyleList();
    // "Activate", "DisConnect", "Close Datatable".
    void CmbboxConnectiontestCloseUp(int index);
    void ActionDisconnectExecute();
    void ActionLAyoutRecordingExecute();
    void ActionHelpExecute();
    void ActionUpdateExecute();
    QString ActionWriteversionExecute();
    void ActionAboutExecute();
    // The manual page of the program ("" without the help server setting).
    QString ManualUrl() const;

    // ---- look-ups ----
    void BrowseURL1Execute();
    void ActionContactbrowseExecute();
    // Double click on the phone edit: the number (digits, "+" and "-") in
    // the caption and the phone look-up page opened.
    void PhoneLookupExecute();
    // Double click on the e-mail edit: a new mail to the address about the
    // project, with the project's news copy when the company has one.
    void MailContactExecute();
    // Where the look-up page and the mail go (kept alive while the window is
    // used; null: the desktop again).
    void SetDesktop(AddressDesktop* desktop) { m_desktop = desktop ? desktop : &m_ownDesktop; }
    // The grid's captions from language.ini, section [Contacten] (the
    // program folder's, else the common one); the name boxes' labels follow.
    void DBGridReadDisplaylabels();
    // Entering the project box while its full list is empty fills its
    // visible list from the projects.
    void ProjectBoxEnter();
    void ActionLinkedInExecute();
    void ActionTwitterExecute();

    // ---- the compare frame ----
    TFrame1* Frame11 = nullptr;
    // ">", "<" and "<>" of the frame.
    void FrameContactToFrame();
    void FrameToContact();
    void FrameCompare();
    // Shows the frame with a contact read from elsewhere (a vCard file).
    void ShowInFrame(const TTavoContact& contact);

    // ---- vCard files ----
    // Shows the frame, switches edit mode on and the project limit off.
    void FileOpenVcardBeforeExecute();
    // "&Open VCard (*.vcf)": the chosen files into the drop list, the first imported.
    void FileOpenVcardExecute();
    // A .vcf file (any letter case) into the frame's drop list; false for another file.
    bool FileOpenVcardAdd(const QString& Afilename);
    // The first contact of the file into the frame, beside the database
    // contact with the same e-mail address (else a new row).
    bool VcardFileImport(const QString& file);
    // The vCard memo of the "Vcards" tab: what the save commands write.
    QPlainTextEdit* MemoVcard = nullptr;
    // "Vcard": the current contact's vCard text appended to the memo.
    void ActionVcardExecute();
    // "Vcard van selectie": the memo := the texts of the selected rows.
    void MemoVcardSelection();
    // "VCard opslaan": the memo's lines as the file ("": the export file).
    bool MemoVcardSave(const QString& file = QString());
    // The file handed to the desktop's address book or mail program.
    void MemoVcardOpen(const QString& file = QString());
    // "VCards export": the selected rows to the export file, offered to the
    // mail program; without a selection every row is selected and the user
    // asked to repeat.
    void ActionVCardsExportExecute();
    // "Vcard export": the current contact to the export file, opened.
    void ActionVcard1Execute();
    // "Vcard naar app": the current contact as "contact.vcf" on the desktop, opened.
    void ActionVcardSaveAndOpenExecute();
    // "QRCode": the current contact as a QR code.
    void ActionQRCodeExecute();
    // "ImportExport": the vCard list window, its search wired to this window.
    void Action1Execute();
    class TFormVcard* FormVcard() const { return m_formVcard; }
    // The vCard window's search: the text into the search-word box.
    void CompareContactCallback(const QString& Asearchtext);
    // Where the exports write ("" : the desktop's "adressen.vcf").
    QString VcardFilename;
    // The export file as used now.
    QString VcardFile() const;
    // The contact the last import read.
    TTavoContact VcardContact;

    // ---- the contacts page ----
    // "Maak Html": the page of the listed contacts with the columns the
    // user ticks, titled as the user chooses, written as the temporary
    // "Adressen$index.html" and opened. "" when cancelled or not written.
    QString ActionMaakHtmlExecute(bool open = true);
    // "Html pagina maken": the page (made first when there is none) saved
    // where the user chooses, shown in the browser and, with "Publiceren",
    // handed to the publishing window for the server folder the user names.
    // The saved file; "" when cancelled.
    QString ActionSaveHtmlExecute();
    // "Publiceer": "Html pagina maken" with publishing on and no browser.
    void ActionSaveAndUploadExecute();
    QAction* ActionShowInBrowser = nullptr; // "Toon in  &Browser"
    QAction* ActionPublishHtml = nullptr;   // "Publiceren"
    class TFormFTP* FormFTP() const { return m_formFtp; }

    // ---- print reports ----
    QLineEdit* EditRptDatum = nullptr;
    QLineEdit* EditRptOmschrijving = nullptr;
    QListWidget* ListBox1 = nullptr;
    // A template of the print tab clicked: prepared over the listed
    // contacts with the title and date boxes, and shown.
    void ListBox1Click(const QString& Atemplate);
    // "Print": title and subject asked, template "Adressen" previewed.
    void ActionPrintExecute();
    // The print preview of the prepared pages (null when there are none).
    QPrintPreviewDialog* ShowReportPreview();

    // ---- text exports ----
    QPlainTextEdit* Memotekst = nullptr;
    QPlainTextEdit* MemoExport = nullptr;
    QListWidget* CheckListBoxKolSel = nullptr;
    // The checked fields of the column list, in its order.
    QStringList CheckedColumns() const;
    void AddAddressOfCurrentRow();
    void AddShownAddresses();
    void ExportTabbed();
    void ExportCsv();
    void ExportSelectionXml();
    void ExportGoogleLocations();
    // "Export Selectie als tekst": the fields ticked in the picker, of the
    // selected rows, into the text memo (a title line first when it is empty).
    void ActionExportExecute();
    // The picker's ticked fields, in its order.
    QStringList ExportPickerFields() const;
    // "Import Memo": each line of the text memo, cut at TABs, into the
    // fields of the grid's columns from the selected column onward, row
    // after row (new rows at the end); a line that cannot be written is
    // reported and the next one goes on.
    void ActionCopyMemoToDBgridPos2Execute();
    // Saves a memo's lines to a file the user chooses.
    void SaveMemo(QPlainTextEdit* memo);

    // ---- power events ----
    // Suspend or standby: a pending edit posted, the place remembered, the
    // contacts closed. Resume: the connection restored and the contacts
    // opened again at the same row.
    void PowerBroadcast(int event);

    // ---- the place kept while the window is inactive or asleep ----
    struct TProgramState
    {
        QString Prnr;
        int QueryMainRecno = -1;
        QString QueryMainFilter;
        bool QueryMainFiltered = false;
        bool QueryMainActive = false;
        void clear();
        // As clear, with the first word of the project box as the project.
        void Init(const QString& projectText);
    };
    TProgramState ProgramState;
    bool m_formCreated = false;
    bool m_languageMissingLogged = false;
    QLabel* LabelNaam1 = nullptr;
    QLabel* LabelNaam2 = nullptr;
    // While the contacts are open: their filter, row and the stream.
    void ProgramStateSave();
    // The connection and the contacts back as they were saved: a closed
    // contact query is opened again (search, filter, row).
    void ProgramStateRestore();
    // Connects (asking "Herstellen ?" while it fails) and restores the state.
    void DatabaseOpen();
    // A pending edit posted, the state saved, the contacts closed.
    void DatabaseBeforeClose();
    // Activation: a lost connection is restored; deactivation saves.
    void FormActivate();
    void FormDeactivate();

    // The contact record of the current row (after every scroll).
    TTavoContact ThisTavoContact;
    QString StatusText() const;
    TDBGrid* Grid() const { return DBGrid1; }

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    AddressDesktop m_ownDesktop;
    AddressDesktop* m_desktop = &m_ownDesktop;
    void buildLayout();
    void reSearchWhenChanged();
    void nameBoxChanged(const QLineEdit* box);
    QWidget* buildSearchPanel();
    QWidget* buildContactTab();
    QWidget* buildTextTab();
    QWidget* buildExportTab();
    QWidget* buildVcardTab();
    QWidget* buildPrintTab();
    QWidget* buildExpertTab();
    QString currentVcardText();
    void createActions();
    void assignCallbacks();
    void readRowIntoEdits();
    void editChanged(const QString& field, const QString& value);
    void fillProjectBox();
    void setStatus(const QString& text);
    QList<QByteArray> selectedOrCurrent() const;
    // The rows and the project number of "Project +" and "Projekt -": false
    // outside edit mode, without a selection or without a number.
    bool projectCommandInput(const QString& caption, const QString& prompt, QList<QByteArray>& rows,
                             QString& answer);
    // Each row edited by `change` and posted (a refused post shown and
    // cancelled); the current row and the display as they were.
    void editRows(const QList<QByteArray>& rows, const std::function<void(Dataset&)>& change);
    QAction* action(const char* name, const QString& caption, void (TFormAdr::*slot)(),
                    const QKeySequence& key = {});

    TDataModuleContact* m_dm;
    TProgramSettings& m_settings;
    Dataset& m_query;
    bool m_editMode = false;
    bool m_copyOnInsert = true;
    bool m_readingRow = false;
    QStringList m_insertValues;
    QStringList m_arguments;
    QStringList m_searchedBoxes; // naam1, naam2 and project box of the last search
    bool m_expert = false;
    QToolBar* ActionToolBarExpert = nullptr;
    QWidget* m_exportTab = nullptr;
    QWidget* m_expertTab = nullptr;
    QComboBox* ComboBoxStyles = nullptr;
    QComboBox* CmbboxConnectiontest = nullptr;
    QListWidget* ListBoxTemp = nullptr;
    QPlainTextEdit* MemoHtml = nullptr;
    QAction* ActionExpert = nullptr;
    QAction* ActionStyleSet = nullptr;

    TVekComboboxList* VekComboboxListProjects = nullptr;
    QCheckBox* CheckBoxProject = nullptr;
    QLineEdit* ComboBoxZoekwoord = nullptr;
    QCheckBox* CheckBoxX = nullptr;
    QLineEdit* Editznaam1 = nullptr;
    QLineEdit* Editznaam2 = nullptr;
    TDBGrid* DBGrid1 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QMap<QString, QLineEdit*> m_edits; // field name -> edit of the contact tab
    QPlainTextEdit* DBMemo = nullptr;
    QLabel* StatusPanel0 = nullptr;
    QLabel* StatusPanel1 = nullptr;
    QAction* ActionCanEdit = nullptr;
    QAction* ActionOptionsDirectSearch = nullptr;
    QAction* ActionOptionsAutoWildcard = nullptr;
    QList<QAction*> m_editActions; // enabled in edit mode only
    QMenu* m_fileMenu = nullptr;
    QList<QAction*> DBGrid1ExtraActions;
    class TFormFTP* m_formFtp = nullptr;
    class TFormVcard* m_formVcard = nullptr;
    class TFormDBHtml* m_exportPicker = nullptr;
    class TFormDBHtml* m_htmlPicker = nullptr;
};

} // namespace tavo
