#pragma once

// Small shared windows of the main program: the theme check list, the theme
// picker over a menu tree, the print-and-open dialog for document files, the
// pick list, the input dialog with a combobox, the log window and the left
// index window.

#include <QComboBox>
#include <QDialog>
#include <QStringList>

#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTreeWidget;

namespace tavo {

class TFormThemeCheck : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kMaxRows = 40;
    static constexpr int kExtraHeight = 122;

    explicit TFormThemeCheck(QWidget* parent = nullptr);

    QListWidget* CheckListBoxThemes = nullptr;
    QCheckBox* CheckBoxAll = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;
    QMenu* PopupMenu = nullptr;
    QAction* CopySelectedThemes = nullptr;

    // Every checked item preceded by a tab, the items separated by one CR.
    QString SelectedThemes() const;
    // SelectedThemes in lower case onto the clipboard.
    void CopySelectedThemesClick();
    void CheckBoxAllClick();
    // The height the window takes when shown: min(40, items) rows + 122;
    // the current height for an empty list.
    int ShowHeight() const;

protected:
    void showEvent(QShowEvent* event) override;
};

class TFormThemePick : public QDialog
{
    Q_OBJECT
public:
    explicit TFormThemePick(QWidget* parent = nullptr);

    QTreeWidget* TreeViewSel = nullptr;
    QLabel* LabelSelected = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;

    // Clears the tree and loads it from a tab-indented file (one node per
    // line, the level given by the leading tabs), then cleans the texts.
    // False when the file cannot be read (the tree stays empty).
    bool LoadMenuAccess(const QString& Afilename);
    // Deletes every node whose text begins with "." (with its children).
    void StripPasswords();
    void TreeViewSelClick();

protected:
    void showEvent(QShowEvent* event) override;
};

// What the print dialog asks of the desktop: the printers, the print
// command, opening a file and the printer choice.
class PrintSystem
{
public:
    virtual ~PrintSystem() = default;
    // The installed printers.
    virtual QStringList PrinterNames() const = 0;
    // The system's default printer; "" without one.
    virtual QString DefaultPrinterName() const = 0;
    // Runs a program detached (the print command).
    virtual void Run(const QString& program, const QStringList& arguments) = 0;
    // Opens a file with its program.
    virtual void Open(const QString& file) = 0;
    // The print dialog starting on `current`: true with the chosen printer
    // when accepted.
    virtual bool ChoosePrinter(const QString& current, QString& chosen) = 0;
};

class TFormPrintFile : public QDialog
{
    Q_OBJECT
public:
    // Over the desktop's print system (the print module's dialog, "lp",
    // files opened maximised) unless it is handed one; a system handed in
    // outlives the form.
    explicit TFormPrintFile(QWidget* parent = nullptr, PrintSystem* system = nullptr);
    ~TFormPrintFile() override;

    QListWidget* CheckListBox1 = nullptr;
    QComboBox* CmbBoxPrinter = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QAction* PrintDlg1 = nullptr;
    QAction* FilePrintSetup1 = nullptr;
    QAction* ActionPrintCheckedDocuments = nullptr;
    QAction* ActionCheckAll = nullptr;
    QAction* ActionCheckselected = nullptr;
    QAction* ActionUncheckSelected = nullptr;
    QAction* ActionOpenSelected = nullptr;
    QAction* ActionOpenChecked = nullptr;
    QMenu* PopupMenu = nullptr;

    void AddFile(const QString& path, bool checked);
    QStringList CheckedFiles() const;

    // Printer list := the installed printers; selected: the printer chosen
    // before, else the system's default, else the first.
    void refreshCombobox();
    // The arguments of the print command for the file: "-d" and the chosen
    // printer when one is chosen, else the default printer.
    QStringList PrintArguments(const QString& documentToPrint) const;
    void PrintDocument(const QString& documentToPrint);
    void PrintCheckedItems();
    void ActionCheckAllExecute();
    void ActionCheckselectedExecute();
    void ActionUncheckSelectedExecute();
    void ActionOpenSelectedExecute();
    void ActionOpenCheckedExecute();
    void CheckListBox1DblClick() { ActionOpenSelectedExecute(); }
    // After the print dialog was accepted, and after the printer set-up was
    // closed: the printer list read again, the printer chosen there selected.
    void PrintDlg1Accept(const QString& chosen = QString());
    void FilePrintSetup1PrinterSetupDialogClose(const QString& chosen = QString());

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<PrintSystem> m_ownSystem; // the desktop's, when none was handed
    PrintSystem* m_system = nullptr;
};

class TFormCombobox : public QDialog
{
    Q_OBJECT
public:
    explicit TFormCombobox(QWidget* parent = nullptr);
    QComboBox* ComboBox1 = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

// The input dialog of InputComboDialog, built but not shown: a prompt, a
// combobox (style, items, first item selected, then its text := Default)
// and OK / Cancel, laid out in dialog units of the form's font.
QDialog* BuildInputComboDialog(const QString& Caption, const QString& Prompt, const QString& Default,
                               bool editable, const QStringList& Items, QWidget* parent = nullptr);
// Shows it modally; Value := the combobox text with OK, empty otherwise.
bool InputComboDialog(const QString& Caption, const QString& Prompt, const QString& Default, QString& Value,
                      bool editable, const QStringList& Items);

class TFormLog : public QDialog
{
    Q_OBJECT
public:
    explicit TFormLog(QWidget* parent = nullptr);
    QPlainTextEdit* MemoLog = nullptr;
    QAction* ClearMemo = nullptr;
    void ClearMemoClick();

protected:
    void showEvent(QShowEvent* event) override;
};

class TFormLeftIndex : public QWidget
{
    Q_OBJECT
public:
    explicit TFormLeftIndex(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace tavo
