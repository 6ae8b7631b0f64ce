#pragma once

// The main window of the drawing register: the project box and the project
// and location grids on the left, the drawings of the project with their
// filter boxes in the middle, the current drawing's fields and its changes
// on the right.

#include "drawingregister/datamodlodradac.h"
#include "drawingregister/drawingfiles.h"
#include "drawingregister/panelswitch.h"
#include "drawingregister/pdfrotate.h"

#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <memory>

class QComboBox;
class QVBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolBox;
class QSplitter;
class QStatusBar;
class QTableWidget;
class QCheckBox;
class QListWidget;
class QTreeWidget;
class QTimer;
class QWidget;

namespace legacy {
class TVekComboboxList;
}

namespace tavo {

class TDBGrid;
class TProgramSettings;
class TFormDBEdit;
class TFormDlgListbox;
class TFormFPick;
class TFormLodraAuteur;
class TFormKal;
class TFormPrint;
class TFormLog;
class TFormWijz;
class TFormSplit;
class TFormReplaceDrawing;
class TFormText;
class TFormZoek;
class TLodraVersions;
class TPdfPreview;

// The settings of the company data file the register uses.
struct TLodraSettings
{
    QString CompanyDataFile;
    QString AdresApp = QStringLiteral("k:\\apps\\tavocontact.exe");
    QString MyCompany = QStringLiteral("velkaro");
    QString Aut = QStringLiteral("XX");
    QString MyRole = QStringLiteral("NN");
    QString Icons = QStringLiteral("\\Icons\\");
    QString Publroot = QStringLiteral("k:\\publ\\");
    QString HistoryRoot = QStringLiteral("k:\\historie\\");
    QString PublPre = QStringLiteral("k:\\publ\\");
    QString PublPost = QStringLiteral("\\tekeningen\\");
    QString MailPre = QStringLiteral("K:\\tekst\\");
    QString MailPost = QStringLiteral("\\adres\\");
    QString Newsgroupext = QStringLiteral("@example.org");
    QString TempHtmlLocation;
    QString TemplateLocation = QStringLiteral("k:\\appdata\\sjablonen");
};

// The online manual of the register.
inline constexpr const char* kLodraManualUrl = "https://www.velkaro.nl/handleiding/tavoversie";

class TFormTavoVersie : public QMainWindow, public LodraDatasetHandlers
{
    Q_OBJECT
public:
    // `settings`: the run's settings records; the window loads the older
    // settings files into them and reads and edits them from then on.
    TFormTavoVersie(TDataModLodraDAC* ADataModule, TProgramSettings& settings, QWidget* parent = nullptr);
    ~TFormTavoVersie() override;
    // The window's place and size, restored at the first show, stored at close.
    class TFormSize* FormSizeMain = nullptr;

    // Loads the settings, opens the database, applies the command line
    // (project, author, drawing number) and shows the first project.
    void FormCreate(const QStringList& AArguments);

    TDataModLodraDAC* DataModule() const { return m_dm; }
    const TLodraSettings& Settings() const { return m_settings; }

    // The services every part of the register uses.
    void StatusText(const QString& AText);
    void LogWindowLine(const QString& AText);
    void TimedMessage(const QString& AText);
    bool ExpertMode() const { return m_expert; }
    void Setexpert(bool on);

    // The project box.
    void PrnrRefill();
    void ProjectsMore();
    void ComboBoxListPrnrComplete();
    void ActionProjectAddExecute();
    // Before the system sleeps the edits are posted and the database
    // closed; after it wakes up the tables are opened again.
    void WMPowerBroadcast(int AEvent);
    // The drawing filter from the author, phase and drawing-number boxes.
    void setfilter();
    // Every drawing of the list brought up to date with its latest change.
    void ActionActualizeExecute();
    // A change for the selected drawings (the current one when none is).
    void Wijziging();
    void ActionSyncPromschrExecute();
    void ActionAdrLIstExecute();
    void Iniinfo();
    void ActionPanelDBLeftShrinkExecute();
    void ActionPanelDBrightShrinkExecute();
    // Opens the location of the current archive row when it is a web address.
    void DBGrid1DblClick();
    // The filter grid: a column per field of the drawing list; with the
    // check box ticked its values filter the list (row 1 a value or the
    // lower bound, row 2 the upper bound).
    void FilterGridInit();
    void CheckBoxFilter1Click();
    // The grids' columns as wide as their titles and values need.
    void FitColumns();
    // The record panel from the current drawing.
    void Showrecord();
    // The layout file written at closing.
    QString LayoutFileName() const;
    void IniClose();
    // The panel widths and the project grid's column widths of the last
    // close back (a folded panel comes back unfolded).
    void ApplyStoredLayout();

    // The new-drawing template row (tab text of the last drawing).
    QString TemplateRow;

    // ---- versions and their files ----
    TLodraVersions& Versions() const { return *m_versions; }
    TDrawingFiles& Files() { return m_files; }
    // "+ Versie": a new change, then the chosen file imported into it.
    void ActionAddVersionAndImportExecute();
    // "+ Bestand": a file imported into the current change.
    void ActionImportFileExecute();
    // The file list: the last PDF selected and put in the PDF file field.
    void ShowListBoxOPenPdf();
    void SetFileList(const QStringList& AFiles);
    QStringList FileList() const;
    void ActionCopyDirsExecute(bool APublToHistory);
    void OpenHistoryClick();
    void ActionViewAutPublExecute();
    void ActionExpertHistoryDelete1fileExecute();
    void DBGridWijzCellClick();

    // ---- record editor, authors, search ----
    // The record of the grid in the editor; the dialog's result (1 OK).
    int ShowRecordEditor(TDBGrid* AGrid, const QString& AOptions,
                         const QString& ATitle = QStringLiteral("Edit Record"));
    // "Edit Record" (F2) on the focused grid (`AGrid` when given).
    void ActionDBEditTekExecute(TDBGrid* AGrid = nullptr);
    void ActionCreateAuthorExecute();
    // An author's folders in both trees and its header row.
    void CreateAuthor(const QString& Aprnr, const QString& ALine, const QString& APhase);
    void GetAutList();
    void EditSearchOnderwChange();
    void EditSearchOnderwDblClick();
    void ActionFilterAuthorFaseExecute(bool AOn);
    void ActionFontResizeExecute();
    void ActionTekFitExecute();
    void ActionSearchExecute();
    bool ZoekSleutelCallback() override;
    // One file of a name below a folder: "" none, the one found, or the one
    // picked in the file-pick window (Cancel gives "").
    QString GetFileLocation(const QString& AFile);
    void ActionWindowsInfoExecute();
    void ActionTellVeksExecute();
    void ActionTellLocalVarsExecute();
    // The program's places and values, one "%s\t=%s" line each (names
    // padded to 23 characters).
    QStringList LocalVarsToStrings() const;
    // Without the page-turning tool the turn commands are disabled and the
    // user is told once.
    void CheckPdfTools();
    void ActionShowLogExecute();

    // ---- drop list, preview and exports ----
    void ListViewDropAdd1File(const QString& AFilename);
    void ListViewDropAddFiles(const QStringList& AFilelist);
    QString ListViewDropFilename(int AItemIndex) const;
    int DropCount() const;
    // The file of the selected drop item ("" when none).
    QString SelectedDropFile() const;
    // "Tavoport": every file of the import folder (`AFolder`, else the
    // user's MyTavoPort) into the emptied drop list; the number added.
    int ActionTAVOimportExecute(const QString& AFolder = {});
    void ActionImportClearlistExecute();
    void ImportLijstSelectieLegenClick();
    void BtnListboxFilesNextClick();
    void BtnListboxFilesPreviousClick();
    // Matching files and drawings (all in lower case): the drop item's name
    // holds the drawing's field.
    bool ListviewDropMatchesTeknr(int AItemIndex, const QString& AFieldname);
    // The next file for the current drawing (kind 1).
    void MatchListviewDropToTeknrs(const QString& AFieldname);
    // The next drawing for the selected file (kinds 2 and 3).
    void MatchTeknrsToListViewDrop(const QString& AFieldname);
    // "Zoek Tek": one step of the chosen kind.
    void ActionMatchDrawingExecute();
    void SetMatchKind(int AKind);
    // "Import TekeningNr": a new drawing from the selected file's name.
    void ActionImportTnrExecute();
    // "Tekeningnummers toevoegen" and a drop of the drop list on the drawing
    // grid: a drawing per selected file, each confirmed in the record
    // editor; Cancel stops the series. Gives the drawings added.
    int AddImportToLodra();
    // "+ Item" (Ctrl+I) and "+ Doc": the selected files as drawings, then
    // the next file of the drop list.
    void ActionDropImportTekExecute();
    // "<Tnr>": the selected part of the file name is remembered and shown
    // for every file stepped to.
    void BtnSelTnrClick();
    bool NewDrawingFromFileName(const QString& AFile);
    // The drop list's selection dropped on the drawing grid (new drawings)
    // or on the change grid (a new version of the current drawing).
    void DropListDropped(TDBGrid* AGrid);
    // "Preview Tavoversie" on or off.
    void ActionShowActiveXpdfExecute(bool AOn);
    // "Preview Browser" on or off: the file of the preview field in a
    // browser window of its own; at most one of the two previews is on.
    void ActionShowBrowserExecute(bool AOn);
    bool BrowserPreviewOn() const { return m_browserOn; }
    class TFormBrowser* PreviewBrowser() const { return m_browser; }
    // The browser window shows the file (a PDF with the window's zoom).
    void PreviewBrowserShow(const QString& AFile);
    // The browser window lets go of the file it shows.
    void PreviewBrowserOff();
    // Both previews let go of their file before it changes on disk.
    void ShowPreviewNil();
    // "Deelbeeld": the browser preview (switched on when off) the left half
    // of the screen, the main window the right half.
    void ActionDivideScreenExecute();
    // The file read again by the preview that is on (a double click on the
    // preview file field), also when it already shows it.
    void PreviewRefresh(const QString& AFile);
    void ShowPreview(const QString& AFile);
    // "Preview Label": the current drawing's published PDF into the preview
    // field (and so into the preview that is on), at every drawing moved to.
    void PreviewDrawingLabel();
    // The preview file field's file turned (1 right, 2 half, 3 left).
    bool PDFdraaiKwarten(int ACode);
    // The selected drop files turned.
    void PdfRotateSelectedfiles(int ACode);
    TPdfPreview* Preview() const { return m_preview; }
    TPdfRotateSettings& RotateSettings() { return m_rotate; }
    // "Html Alle" to a chosen file, "Html Selectie" to the temporary
    // folder; both open the page with the desktop's program.
    QString Htmlexport(bool AOnlySelected);
    void ActionHtmlShowExecute();
    // "Export Pdfs": the selected drawings' PDFs copied to a chosen folder.
    int ActionExportPdfsExecute();
    // "TempPDF" and "TempEmail": the selected drawings' PDFs of the archive
    // location to the clipboard, then opened or the mail page opened.
    void TempPdfExecute(bool AMail);
    // "Kalender": the calendar window filled from the drawing list;
    // "Vroegste Kalender" starts it at the earliest drawing date.
    void ActionCalendarExecute();
    void ActionCalendarFirstExecute();
    TFormKal* FormKal() const { return m_formKal; }
    TFormWijz* FormWijz() const { return m_formWijz; }
    // "Importeren": the import window for a drawing list; after OK its
    // rows become drawings of the current project.
    void ActionImportTextToGridExecute();
    // The rows of the import window imported; the failure lines.
    QStringList getRowsFromFormsplit();
    void ActionImportMemoCLearExecute();
    void ActionImportResetExecute();
    TFormSplit* FormSplit() const { return m_formSplit; }
    // "Locatiesjabloon invullen": the placeholders of the selected drawings
    // into the location template window, which is then shown.
    void ActionFillInReplDocsExecute();
    // "Export Tekst" (all rows) and "Export Tekst selectie" into the text
    // window.
    void ExportTextExecute(bool AOnlySelected);
    TFormReplaceDrawing* FormReplaceDrawing() const { return m_formReplace; }
    TFormText* FormText() const { return m_formText; }
    // "About": the about box as a splash for a second, the database in
    // the status bar.
    void ActionAboutExecute();

    // "Print": the print heading window, then the drawing list's print
    // preview (the office's template where there is one).
    void ActionPrintExecute();
    // The expert panel's "ButtonFR": the office's template with the subject
    // "TEST Company" in the print preview.
    void ActionFrxReportExecute();
    // The print heading ("Afdrukken") of the printed list and the HTML page.
    TFormPrint* FormPrint();
    // The change grid's columns as wide as the drawing grid's matching ones.
    void CopyChangeColumnWidths();
    // The PDF of the preview field in the browser preview at 200 %.
    void Button7Click();
    // The print preview last opened (null when none is open).
    QDialog* ReportPreview() const { return m_reportPreview; }

    // A click in the drawing grid: the drawing's published files listed,
    // its PDF previewed, the drop list matched when it follows the drawing.
    void DBGridTekCellClick();
    // "PDF bekijken" and a double click in the drawing grid: the drawing's
    // one published file opened with its program.
    void ActionOpenPDFExecute();
    // The found file at the index opened with its program.
    void ExecuteListbox(int AIndex);
    // Leaving the change grid: the typed change posted, the drawing updated.
    void DBGridWijzExit();
    // "Delete Wijziging" (Ctrl+Del in the change grid).
    void DeleteWijzigingClick();
    // A click on the location: a folder chosen becomes the archive location.
    void PanelLocClick();
    // "QRCode" of the found files: the web address of the selected file's
    // published copy of the current change as a QR code.
    void QRCodeClick();
    // A new drawing row (navigator "+", Shift+Ins in the grid) in the record
    // editor ("Edit item"); Cancel drops it.
    void NewDrawingRowEdit();
    // A double click in the record panel: the drawing in the record editor,
    // on the field clicked.
    void StringGridDBDblClick(int ARow);
    // The expert menu's "ActionExpertTest": the folder look-ups logged.
    void ActionExpertTestExecute();

    TFormDBEdit* FormDBEdit() const { return m_formDBEdit; }
    TFormDlgListbox* FormDlgListbox() const { return m_formDlgListbox; }
    TFormFPick* FormFPick() const { return m_formFPick; }
    TFormLog* FormLog() const { return m_formLog; }
    TFormZoek* FormZoek() const { return m_formZoek; }
    TFormLodraAuteur* FormLodraAuteur() const { return m_formAuteur; }

protected:
    void closeEvent(QCloseEvent* event) override;
    // The columns are fitted again once a resize has settled.
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void buildListDrag();
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildUi();
    void buildMenus();
    // The window becomes the data module's handler of its dataset events.
    void AssignCallbacks();
    void AllUsersIniOpen();
    void ThisUserIniOpen();
    void Initialise();
    // The dataset events; the change rows' and the drawings' edit and delete
    // events go to the versions.
    void TablePrnrAfterOpenCallback(Dataset& ds) override;
    void TablePrnrAfterScrollCallback(Dataset& ds) override;
    void TablePrnrAfterInsertCallback(Dataset& ds) override;
    void TablePrnrBeforeDeleteCallback(Dataset& ds) override;
    void TableTekAfterOpenCallback(Dataset& ds) override;
    void TableTekAfterScrollCallback(Dataset& ds) override;
    void TableTekAfterInsertCallback(Dataset& ds) override;
    void TableTekBeforeInsertCallback(Dataset& ds) override;
    void TableTekBeforeEditCallback(Dataset& ds) override;
    void TableTekBeforeDeleteCallback(Dataset& ds) override;
    void TableTekBeforePostCallback(Dataset& ds) override;
    void TableWijzAfterOpenCallback(Dataset& ds) override;
    void TableWijzAfterScrollCallback(Dataset& ds) override;
    void TableWijzBeforeInsertCallback(Dataset& ds) override;
    void TableWijzAfterInsertCallback(Dataset& ds) override;
    void TableWijzBeforeDeleteCallback(Dataset& ds) override;
    void TableWijzAfterDeleteCallback(Dataset& ds) override;
    void TableLocAfterScrollCallback(Dataset& ds) override;
    void UserinfoCallback(const QString& text) override;
    void showFailure(const QString& AMessage);
    void refillAuthors();
    void updateCaption();
    void buildVersionTools();
    // A drawing got a new author or number: the filter boxes that hold one
    // follow, so the drawing stays in view.
    void FollowDrawingKey(const QString& Aaut, const QString& Atnr);
    void buildDialogs();
    void buildExpertPanel(QVBoxLayout* AInto);
    void showDrawingReport(const QString& ATemplateFile, const QString& ATitle, const QString& ASubject);
    QAction* ActionPrint = nullptr;
    QWidget* PanelTop = nullptr;
    QTimer* m_fitTimer = nullptr;
    TFormPrint* m_formPrint = nullptr;
    class TFormQR* m_formQR = nullptr;
    QMenu* m_menuHistoryExpert = nullptr;
    QLineEdit* EditSelTnr = nullptr;
    QPushButton* BtnSelTnr = nullptr;
    int m_globalCounter = 0; // changes of the PDF file field since start-up
    int m_selTnrStart = 0;
    int m_selTnrLength = 0;
    QPointer<QDialog> m_reportPreview;
    QWidget* buildImportPane();
    // The drop item of the file gets its check mark (imported).
    void markImported(const QString& AFile);
    void readPdfTools(TCustomIniFile& AIni);
    QStringList settingsListing() const;

    TDataModLodraDAC* m_dm;
    TProgramSettings& m_run;
    TLodraSettings m_settings;
    TLodraPanelWidths m_widths;
    int m_rightRemembered = 300;
    bool m_expert = false;
    bool m_closed = false;
    QStringList MyProjectList;

    QSplitter* m_splitter = nullptr;
    QWidget* PanelLeft = nullptr;
    QWidget* PanelRight = nullptr;
    legacy::TVekComboboxList* ComboBoxListPrnr = nullptr;
    TDBGrid* DBGridPrnr = nullptr;
    TDBGrid* DBGrid1 = nullptr;
    QLabel* PanelLoc = nullptr;
    QComboBox* CmbBoxAut = nullptr;
    QComboBox* CmbBoxFase = nullptr;
    QLineEdit* EditTnr = nullptr;
    QWidget* PanelFilter = nullptr;
    QCheckBox* CheckBoxFilter1 = nullptr;
    QTableWidget* StringGridFilter1 = nullptr;
    TDBGrid* DBGridTek = nullptr;
    TDBGrid* DBGridWijz = nullptr;
    QTableWidget* StringGridDB = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QPushButton* ButtonLeft = nullptr;
    QPushButton* ButtonProjectAdd = nullptr;
    QToolBox* JvNavigationPane1 = nullptr;
    QMenu* MenuPdfRoteren = nullptr;  // of the changes grid
    QList<QAction*> m_pdfTurnActions; // the drop list's turns
    QPushButton* ButtonRight = nullptr;
    QMenu* MenuExpert = nullptr;
    QAction* ActionExpert = nullptr;
    QListWidget* ListBoxOpen = nullptr;
    QLineEdit* EditPDFFilename = nullptr;
    QLineEdit* EditSearchOnderw = nullptr;

    TDrawingFiles m_files;
    TPdfRotateSettings m_rotate;
    QTreeWidget* ListViewDrop = nullptr;
    QComboBox* ComboBoxExFollow = nullptr;
    QLabel* PanelZoekTek = nullptr;
    QAction* ActionMatchDrawing = nullptr;
    TPdfPreview* m_preview = nullptr;
    bool m_previewOn = false;
    class TFormBrowser* m_browser = nullptr;
    bool m_browserOn = false;
    QAction* m_actionShowActiveXpdf = nullptr;
    QAction* m_actionShowBrowser = nullptr;
    QAction* m_actionDivideScreen = nullptr;
    QAction* m_actionPreviewLabel = nullptr;
    QString m_lastHtml;
    // The dialogs first: the versions ask them until they go.
    std::unique_ptr<class TVersionDialogsUi> m_versionDialogs;
    std::unique_ptr<TLodraVersions> m_versions;
    // The green marks of the drawings' and the changes' current files.
    std::unique_ptr<class TTekCurrentFilesLook> m_tekLook;
    std::unique_ptr<class TWijzCurrentFilesLook> m_wijzLook;
    TFormDBEdit* m_formDBEdit = nullptr;
    TFormDlgListbox* m_formDlgListbox = nullptr;
    TFormFPick* m_formFPick = nullptr;
    TFormLog* m_formLog = nullptr;
    TFormZoek* m_formZoek = nullptr;
    TFormLodraAuteur* m_formAuteur = nullptr;
    TFormKal* m_formKal = nullptr;
    TFormWijz* m_formWijz = nullptr;
    TFormSplit* m_formSplit = nullptr;
    TFormReplaceDrawing* m_formReplace = nullptr;
    TFormText* m_formText = nullptr;
};

} // namespace tavo
