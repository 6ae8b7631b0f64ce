/*
 * Builds seven small windows in code and the desktop side of printing behind one of them. Each
 * constructor creates its widgets as children of the window, connects the signals to plain methods
 * and ends with the translation of the form; callers then fill the public lists and boxes and show
 * the window. What depends on the content, such as the height or the length of a drop-down, is
 * settled in showEvent, so the filling has to come first. Printing and opening go from the check
 * list through the PrintSystem interface, either the one handed in or a DesktopPrintSystem that
 * the dialog owns.
 */
#include "communication/auxdialogs_ui.h"

#include "communication/treeroutines_ui.h"

#include "database/printreport_ui.h"
#include "foundation/lists_ui.h"
#include "foundation/programmodule.h"
#include "foundation/shell.h"
#include "foundation/translation_ui.h"
#include "platform/userinteraction.h"
#include "settings/nameaddress.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFile>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace tavo {

namespace {

// Raising changes only the stacking order; activating also asks for the keyboard. The showEvent
// handlers call this after the base class has handled the event.
void bringToFront(QWidget* w)
{
    w->raise();
    w->activateWindow();
}

// Hands the two buttons back through the reference parameters, so a form can pass its own pointer
// members. The roles do the wiring: AcceptRole ends in accept() and RejectRole in reject(), which
// sets the result of exec(). The button box is added at the end of the layout, so call this after
// the other widgets are in.
void addOkCancel(QDialog* dialog, QBoxLayout* layout, QPushButton*& ok, QPushButton*& cancel)
{
    auto* buttons = new QDialogButtonBox(dialog);
    ok = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    cancel = buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
}

// What the print system's "lpstat" says with these arguments, empty when it
// does not answer within three seconds.
QString lpstat(const QStringList& arguments)
{
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"), arguments);
    // A program that cannot be started comes through here as well as one that is too slow. The
    // wait blocks the calling thread, so a print system that hangs holds up the window for up to
    // about four seconds for each call.
    if (!lpstat.waitForFinished(3000)) {
        lpstat.kill();
        // Gives the killed process a moment to end before the QProcess object goes out of scope.
        lpstat.waitForFinished(1000);
        return {};
    }
    return QString::fromLocal8Bit(lpstat.readAllStandardOutput());
}

QStringList systemPrinterNames()
{
    // The names come one to a line; skipping empty parts drops the piece after the last newline,
    // so "A\nB\n" gives A and B and an empty answer gives an empty list.
    return lpstat({QStringLiteral("-e")}).split('\n', Qt::SkipEmptyParts);
}

// "system default destination: NAME"; empty without a default.
QString systemDefaultPrinter()
{
    const QString line = lpstat({QStringLiteral("-d")}).trimmed();
    // Only the colon matters, not the words before it. In "system default destination: Office" it
    // stands at index 26, and the text from 27 on, trimmed, is "Office". An answer without a colon
    // counts as having no default.
    const qsizetype colon = line.indexOf(':');
    return colon < 0 ? QString() : line.mid(colon + 1).trimmed();
}

// The desktop's printers and programs; files open maximised, the printer
// dialog comes with the print module, loaded when first asked for.
class DesktopPrintSystem : public PrintSystem
{
public:
    explicit DesktopPrintSystem(QWidget* window) : m_window(window) {}
    QStringList PrinterNames() const override { return systemPrinterNames(); }
    QString DefaultPrinterName() const override { return systemDefaultPrinter(); }
    void Run(const QString& program, const QStringList& arguments) override
    {
        // The arguments go over as a list without a shell, so blanks and quotes in a file name
        // need no escaping. The program runs on by itself and is not waited for.
        QProcess::startDetached(program, arguments);
    }
    void Open(const QString& file) override { ShellOpenMaximized(m_window, file); }
    bool ChoosePrinter(const QString& current, QString& chosen) override
    {
        QString error;
        // The cast tells the compiler what type the symbol has and nothing checks it: the function
        // in the print module must keep exactly the signature of ChoosePrinterFn. The lookup is
        // repeated at each call.
        auto choose = reinterpret_cast<ChoosePrinterFn>(
            ResolveProgramModuleSymbol(QString::fromLatin1(kPrintModule), kChoosePrinterSymbol, &error));
        // Without the module the user gets the reason in a message and the answer is the same as
        // for a cancelled dialog, with `chosen` left untouched.
        if (!choose) {
            ShowMessage(QStringLiteral("Printerkeuze niet beschikbaar: ") + error);
            return false;
        }
        return choose(m_window, current, &chosen);
    }

private:
    QWidget* m_window;
};

} // namespace

// ---- theme check list ----

TFormThemeCheck::TFormThemeCheck(QWidget* parent) : QDialog(parent)
{
    setObjectName("FormThemeCheck");
    setWindowTitle("Thema's");
    auto* layout = new QVBoxLayout(this);
    CheckListBoxThemes = new QListWidget(this);
    CheckListBoxThemes->setObjectName("CheckListBoxThemes");
    // Highlighting rows and ticking them are two separate things in this list; SelectedThemes
    // looks at the ticks only.
    CheckListBoxThemes->setSelectionMode(QAbstractItemView::ExtendedSelection);
    CheckBoxAll = new QCheckBox("Alle (de) selecteren", this);
    layout->addWidget(CheckListBoxThemes, 1);
    layout->addWidget(CheckBoxAll);
    addOkCancel(this, layout, BtnOK, BtnCancel);
    PopupMenu = new QMenu(this);
    CopySelectedThemes = PopupMenu->addAction("Kopieer geselecteerde thema's");
    CheckListBoxThemes->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives the position inside the list, while popup() wants screen coordinates.
    connect(CheckListBoxThemes, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu->popup(CheckListBoxThemes->mapToGlobal(at)); });
    connect(CopySelectedThemes, &QAction::triggered, this, [this] { CopySelectedThemesClick(); });
    // clicked comes from the user's action and not from setChecked(), so code can set the box
    // without changing the ticks in the list.
    connect(CheckBoxAll, &QCheckBox::clicked, this, [this] { CheckBoxAllClick(); });
    // Comes last in the constructor, when the child widgets and menu actions exist and can be
    // translated.
    TranslateForm(this);
}

QString TFormThemeCheck::SelectedThemes() const
{
    QString result;
    for (int i = 0; i < CheckListBoxThemes->count(); ++i) {
        const QListWidgetItem* item = CheckListBoxThemes->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        // Every item adds at least its tab, so the result is empty only before the first checked
        // one. With A and C checked out of A, B and C the text is "\tA\r\tC", without a CR at the
        // end.
        if (!result.isEmpty())
            result += '\r';
        result += '\t' + item->text();
    }
    return result;
}

void TFormThemeCheck::CopySelectedThemesClick()
{
    // With nothing checked this puts an empty text on the clipboard in place of what was there.
    QGuiApplication::clipboard()->setText(SelectedThemes().toLower());
}

void TFormThemeCheck::CheckBoxAllClick()
{
    if (CheckBoxAll->isChecked())
        CheckListCheckAll(CheckListBoxThemes);
    else
        CheckListUncheckAll(CheckListBoxThemes);
}

// With rows of 20 pixels, 10 items give 10 * 20 + 122 = 322 and 100 items give 40 * 20 + 122 =
// 922; the rows beyond the fortieth are reached by scrolling. Row 0 stands for the height of all
// rows.
int TFormThemeCheck::ShowHeight() const
{
    const int count = CheckListBoxThemes->count();
    if (count == 0)
        return height();
    int rowHeight = CheckListBoxThemes->sizeHintForRow(0);
    // A size hint of zero or less is no usable row height; the line height of the list's font
    // takes its place.
    if (rowHeight <= 0)
        rowHeight = QFontMetrics(CheckListBoxThemes->font()).height();
    return std::min(kMaxRows, count) * rowHeight + kExtraHeight;
}

void TFormThemeCheck::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    bringToFront(this);
    // Done at showing, since callers add the themes after construction. The width stays as it is,
    // and a height the user dragged is replaced at the next showing.
    if (CheckListBoxThemes->count() > 0)
        resize(width(), ShowHeight());
}

// ---- theme picker ----

TFormThemePick::TFormThemePick(QWidget* parent) : QDialog(parent)
{
    setObjectName("FormThemePick");
    setWindowTitle("Selecteer Thema");
    auto* layout = new QVBoxLayout(this);
    TreeViewSel = new QTreeWidget(this);
    TreeViewSel->setObjectName("TreeViewSel");
    TreeViewSel->setHeaderHidden(true);
    LabelSelected = new QLabel("<Kies Menu>", this);
    // Node texts come from a file; as plain text, any markup in them is shown literally.
    LabelSelected->setTextFormat(Qt::PlainText);
    layout->addWidget(TreeViewSel, 1);
    layout->addWidget(LabelSelected);
    addOkCancel(this, layout, BtnOK, BtnCancel);
    connect(TreeViewSel, &QTreeWidget::itemClicked, this, [this] { TreeViewSelClick(); });
    TranslateForm(this);
}

bool TFormThemePick::LoadMenuAccess(const QString& Afilename)
{
    if (!TreeLoadFromTabFile(TreeViewSel, Afilename))
        return false;
    // Works on the tree's own model, so the items just loaded are changed in place. StripPasswords
    // judges the texts as they stand after this, so it is called after loading, and again after
    // each new load.
    TreeViewCleanTexts(*TreeViewSel->model());
    return true;
}

void TFormThemePick::StripPasswords()
{
    // All nodes are gathered before the first one is deleted, so no iterator walks a tree that is
    // changing under it. The iterator gives a parent before its children.
    QList<QTreeWidgetItem*> all;
    for (QTreeWidgetItemIterator it(TreeViewSel); *it; ++it)
        all.append(*it);
    // Walking backwards keeps the pointers valid. With A, .B, its child C, and D in the list, the
    // order is D, C, .B, A: deleting .B also destroys C, whose entry has already been passed and
    // is not read again. From front to back, C would be read after its deletion.
    for (qsizetype i = all.size() - 1; i >= 0; --i)
        if (all[i]->text(0).startsWith('.'))
            delete all[i]; // its children come later in the list and were visited before
}

void TFormThemePick::TreeViewSelClick()
{
    // A click on a node makes it the current one, so the current item is read here; there is none
    // as long as nothing was chosen.
    if (QTreeWidgetItem* node = TreeViewSel->currentItem())
        LabelSelected->setText("Thema:" + node->text(0));
}

void TFormThemePick::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    bringToFront(this);
}

// ---- print and open ----

TFormPrintFile::TFormPrintFile(QWidget* parent, PrintSystem* system)
    : QDialog(parent), m_ownSystem(system ? nullptr : std::make_unique<DesktopPrintSystem>(this)),
      m_system(system ? system : m_ownSystem.get())
{
    // The initialisers above rely on the order of declaration in the class: m_ownSystem comes
    // before m_system, so it is filled when m_system takes its pointer. Swapping the two members
    // would read it too early. The desktop system only stores `this` at that point, when the form
    // is not yet built.
    setObjectName("FormPrintFile");
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    // As the layout's menu bar it sits above the contents and takes no place among the widgets
    // added below.
    layout->setMenuBar(bar);
    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName("CheckListBox1");
    CheckListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    CmbBoxPrinter = new QComboBox(this);
    CmbBoxPrinter->setObjectName("CmbBoxPrinter");
    StatusBar1 = new QStatusBar(this);
    layout->addWidget(CmbBoxPrinter);
    layout->addWidget(CheckListBox1, 1);
    layout->addWidget(StatusBar1);

    // Creates an action owned by the form and ties its triggered signal to the handler, with the
    // form as context, so the connection ends with the form.
    auto make = [this](const QString& text, auto handler) {
        auto* action = new QAction(text, this);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    // Accepting this dialog selects the printer in the combobox; the documents themselves go out
    // through PrintCheckedItems. Cancelling changes nothing.
    PrintDlg1 = make("&Print...", [this] {
        QString chosen;
        if (m_system->ChoosePrinter(CmbBoxPrinter->currentText(), chosen))
            PrintDlg1Accept(chosen);
    });
    PrintDlg1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    // Unlike the print dialog, a cancelled set-up still goes on to the close handler, with an
    // empty name, so the printer list is read again either way.
    FilePrintSetup1 = make("Print Set&up...", [this] {
        QString chosen;
        const bool accepted = m_system->ChoosePrinter(CmbBoxPrinter->currentText(), chosen);
        FilePrintSetup1PrinterSetupDialogClose(accepted ? chosen : QString());
    });
    ActionPrintCheckedDocuments = make("Print Checked Documents", [this] { PrintCheckedItems(); });
    ActionCheckAll = make("Check All", [this] { ActionCheckAllExecute(); });
    // A checkable action flips its mark before triggered is sent, so ActionCheckAllExecute sees
    // the new state: the first use ticks all rows, the next clears them.
    ActionCheckAll->setCheckable(true);
    ActionCheckselected = make("Check selected", [this] { ActionCheckselectedExecute(); });
    ActionUncheckSelected = make("Uncheck Selected", [this] { ActionUncheckSelectedExecute(); });
    ActionOpenSelected = make("Open selectie", [this] { ActionOpenSelectedExecute(); });
    ActionOpenChecked = make("Open Checked", [this] { ActionOpenCheckedExecute(); });
    const QList<QAction*> actions = {PrintDlg1,          FilePrintSetup1,     ActionPrintCheckedDocuments,
                                     ActionCheckAll,     ActionCheckselected, ActionUncheckSelected,
                                     ActionOpenSelected, ActionOpenChecked};
    QMenu* file = bar->addMenu("&Bestand");
    file->addActions(actions);
    // The same action objects serve the menu, the context menu and the form itself, so the mark of
    // "Check All" and the shortcut are shared between them.
    addActions(actions);
    PopupMenu = new QMenu(this);
    PopupMenu->addActions(actions);
    CheckListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(CheckListBox1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu->popup(CheckListBox1->mapToGlobal(at)); });
    connect(CheckListBox1, &QListWidget::itemDoubleClicked, this, [this] { CheckListBox1DblClick(); });
    // Pointing at an action explains it in the status bar, by its status tip or, lacking one, its
    // caption. Capturing the pointer is sound because the actions are children of the form that
    // receives the signal.
    for (QAction* action : actions)
        connect(action, &QAction::hovered, this, [this, action] {
            StatusBar1->showMessage(action->statusTip().isEmpty() ? MenuItemCaptionText(action)
                                                                  : action->statusTip());
        });

    TranslateForm(this);
}

TFormPrintFile::~TFormPrintFile() = default;

void TFormPrintFile::AddFile(const QString& path, bool checked)
{
    // Giving the list to the constructor appends the item and makes the list its owner. The row's
    // text is the path itself, and printing and opening read it back from there, so it must not be
    // replaced by a nicer caption.
    auto* item = new QListWidgetItem(path, CheckListBox1);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// Returns the paths in list order as a copy; ticks changed later do not alter it.
QStringList TFormPrintFile::CheckedFiles() const
{
    QStringList files;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (CheckListBox1->item(i)->checkState() == Qt::Checked)
            files << CheckListBox1->item(i)->text();
    return files;
}

// The constructor does not fill the combobox, so this has to run before a printer can be selected;
// until then PrintArguments names none.
void TFormPrintFile::refreshCombobox()
{
    // The current printer: the one chosen before, else the system's default.
    QString current = CmbBoxPrinter->currentText();
    // Clearing also empties the current text, which is why it was saved first.
    CmbBoxPrinter->clear();
    CmbBoxPrinter->addItems(m_system->PrinterNames());
    // Holds on the first call, when nothing was chosen yet, and when the earlier printer is no
    // longer installed. With A and B installed, C chosen before and B as default, the result is
    // index 1. If the default is not in the list either, index 0 is taken, and -1 when there are
    // no printers.
    if (CmbBoxPrinter->findText(current) < 0)
        current = m_system->DefaultPrinterName();
    const int at = CmbBoxPrinter->findText(current);
    CmbBoxPrinter->setCurrentIndex(at >= 0 ? at : CmbBoxPrinter->count() > 0 ? 0 : -1);
}

QStringList TFormPrintFile::PrintArguments(const QString& documentToPrint) const
{
    QStringList arguments;
    if (CmbBoxPrinter->currentIndex() >= 0 && !CmbBoxPrinter->currentText().isEmpty())
        arguments << QStringLiteral("-d") << CmbBoxPrinter->currentText();
    // The "--" ends the options, so a file name beginning with a dash is still read as a file.
    // Printer Office and file a.txt give: -d Office -- a.txt; without a printer only the last two
    // remain and "lp" picks its own default.
    arguments << QStringLiteral("--") << documentToPrint;
    return arguments;
}

void TFormPrintFile::PrintDocument(const QString& documentToPrint)
{
    const QStringList arguments = PrintArguments(documentToPrint);
    const QString printer = CmbBoxPrinter->currentIndex() >= 0 ? CmbBoxPrinter->currentText() : QString();
    // Shows the printer name in quotes, or the Dutch words for the default printer when none is
    // selected, the case in which PrintArguments leaves out "-d".
    StatusBar1->showMessage(printer.isEmpty() ? QStringLiteral("\"(standaardprinter)\"")
                                              : '"' + printer + '"');
    m_system->Run(QStringLiteral("lp"), arguments);
}

void TFormPrintFile::PrintCheckedItems()
{
    // Each checked file becomes a print command of its own. Every row is made current as the walk
    // passes it, checked or not, so afterwards the last row is the current one, and that is what
    // ActionOpenSelectedExecute would then open.
    for (int i = 0; i < CheckListBox1->count(); ++i) {
        QListWidgetItem* item = CheckListBox1->item(i);
        CheckListBox1->setCurrentItem(item);
        if (item->checkState() == Qt::Checked)
            PrintDocument(item->text());
    }
}

void TFormPrintFile::ActionCheckAllExecute()
{
    if (ActionCheckAll->isChecked())
        CheckListCheckAll(CheckListBox1);
    else
        CheckListUncheckAll(CheckListBox1);
}

void TFormPrintFile::ActionCheckselectedExecute()
{
    // Turns the highlighted rows into ticked ones; ticks on other rows stay.
    for (QListWidgetItem* item : CheckListBox1->selectedItems())
        item->setCheckState(Qt::Checked);
}

void TFormPrintFile::ActionUncheckSelectedExecute()
{
    for (QListWidgetItem* item : CheckListBox1->selectedItems())
        item->setCheckState(Qt::Unchecked);
}

void TFormPrintFile::ActionOpenSelectedExecute()
{
    // Takes the current row alone, however many are highlighted. An empty list has no current row.
    QListWidgetItem* item = CheckListBox1->currentItem();
    if (!item)
        return;
    StatusBar1->showMessage("Open:" + item->text());
    m_system->Open(item->text());
}

void TFormPrintFile::ActionOpenCheckedExecute()
{
    // The loop runs over a list made beforehand, so ticks that change while files are opening do
    // not disturb it.
    for (const QString& file : CheckedFiles())
        m_system->Open(file);
}

void TFormPrintFile::PrintDlg1Accept(const QString& chosen)
{
    // The refresh comes first because it empties the combobox and would undo a selection made
    // before it. A name that is empty or not installed leaves the selection as refreshCombobox
    // made it.
    refreshCombobox();
    if (const int at = CmbBoxPrinter->findText(chosen); !chosen.isEmpty() && at >= 0)
        CmbBoxPrinter->setCurrentIndex(at);
}

void TFormPrintFile::FilePrintSetup1PrinterSetupDialogClose(const QString& chosen)
{
    // An empty name stands for a cancelled set-up: only the refresh takes effect.
    PrintDlg1Accept(chosen);
}

void TFormPrintFile::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    bringToFront(this);
}

// ---- pick list ----

TFormCombobox::TFormCombobox(QWidget* parent) : QDialog(parent)
{
    setObjectName("FormCombobox");
    setWindowTitle("FormCombobox");
    auto* layout = new QVBoxLayout(this);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    layout->addWidget(ComboBox1);
    addOkCancel(this, layout, BtnOK, BtnCancel);
    TranslateForm(this);
}

void TFormCombobox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    bringToFront(this);
    // Set at showing because callers fill the box after construction. 7 items open a list of 7
    // rows, 50 items one of 20 that scrolls, and an empty box counts as 1.
    ComboBox1->setMaxVisibleItems(std::clamp(ComboBox1->count(), 1, 20));
}

// ---- input dialog ----

namespace {

// The dialog and, in `combo`, its combobox, which gives the answer.
QDialog* buildInputComboDialog(const QString& Caption, const QString& Prompt, const QString& Default,
                               bool editable, const QStringList& Items, QWidget* parent, QComboBox*& combo)
{
    auto* form = new QDialog(parent);
    form->setWindowTitle(Caption);
    form->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    const QFontMetrics metrics(form->font());
    // The average letter width is measured over these 52 letters, so the divisor below has to
    // match their number.
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const int charWidth = metrics.horizontalAdvance(letters) / 52;
    const int charHeight = metrics.height();
    // A horizontal unit is a quarter of the average letter width, a vertical one an eighth of the
    // font height. Multiplying before dividing keeps the precision: at a width of 7, hu(38) is 266
    // / 4 = 66, while dividing first would give 38.
    auto hu = [charWidth](int units) { return units * charWidth / 4; };
    auto vu = [charHeight](int units) { return units * charHeight / 8; };

    auto* label = new QLabel(Prompt, form);
    label->setObjectName("Prompt");
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setMaximumWidth(hu(164));
    label->move(hu(8), vu(8));
    // The width is fixed before adjustSize(), since the height of a wrapped text depends on it.
    // Short prompts keep their own width, long ones wrap at 164 units, and the maximum of 1 keeps
    // an empty prompt from having no width.
    label->setFixedWidth(std::min(hu(164), std::max(label->sizeHint().width(), 1)));
    label->adjustSize();

    combo = new QComboBox(form);
    combo->setObjectName("Combo");
    combo->setEditable(editable);
    combo->addItems(Items);
    if (combo->count() > 0)
        combo->setCurrentIndex(0);
    // An editable box shows Default even if it is not among the items. A fixed list can only
    // select an existing item, so an unknown Default leaves the first one selected.
    if (editable)
        combo->setEditText(Default);
    else if (const int at = combo->findText(Default); at >= 0)
        combo->setCurrentIndex(at);
    // bottom() is the last pixel row inside the label, so 1 leads to the first row below it and 5
    // is the gap. The same pattern gives 15 pixels above the buttons and 13 below them, so a
    // longer prompt moves everything down.
    combo->setGeometry(label->x(), label->geometry().bottom() + 1 + 5, hu(164), combo->sizeHint().height());

    const int buttonTop = combo->geometry().bottom() + 1 + 15;
    auto* ok = new QPushButton("OK", form);
    ok->setObjectName("OK");
    ok->setDefault(true);
    // The buttons take units 38 to 88 and 92 to 142 of the 180 across, which leaves 38 on both
    // sides.
    ok->setGeometry(hu(38), buttonTop, hu(50), vu(14));
    auto* cancel = new QPushButton("Cancel", form);
    cancel->setObjectName("Cancel");
    cancel->setGeometry(hu(92), buttonTop, hu(50), vu(14));
    QObject::connect(ok, &QPushButton::clicked, form, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, form, &QDialog::reject);
    form->setFixedSize(hu(180), ok->geometry().bottom() + 1 + 13);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        form->move(screen->availableGeometry().center() - form->rect().center());
    return form;
}

} // namespace

QDialog* BuildInputComboDialog(const QString& Caption, const QString& Prompt, const QString& Default,
                               bool editable, const QStringList& Items, QWidget* parent)
{
    // The combobox pointer is dropped here; a caller can find the box as the child named "Combo".
    // Without a parent the caller has to delete the form.
    QComboBox* combo = nullptr;
    return buildInputComboDialog(Caption, Prompt, Default, editable, Items, parent, combo);
}

bool InputComboDialog(const QString& Caption, const QString& Prompt, const QString& Default, QString& Value,
                      bool editable, const QStringList& Items)
{
    // Cleared first so that Cancel leaves it empty. Default is a reference, so it must not be the
    // same variable as Value, or the dialog would start with an empty text.
    Value.clear();
    QComboBox* combo = nullptr;
    // Without a parent this pointer is the form's only owner. The combobox belongs to the form, so
    // its text is read before the function ends.
    std::unique_ptr<QDialog> form(
        buildInputComboDialog(Caption, Prompt, Default, editable, Items, nullptr, combo));
    if (form->exec() != QDialog::Accepted)
        return false;
    // An editable box can give a text outside Items, or an empty one; the return value then tells
    // OK from Cancel.
    Value = combo->currentText();
    return true;
}

// ---- log window ----

TFormLog::TFormLog(QWidget* parent) : QDialog(parent)
{
    setObjectName("FormLog");
    setWindowTitle("FormLog");
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    layout->setMenuBar(bar);
    // Placed straight in the bar instead of in a menu, so one click clears the log.
    ClearMemo = bar->addAction("Clear Memo");
    MemoLog = new QPlainTextEdit(this);
    MemoLog->setObjectName("MemoLog");
    layout->addWidget(MemoLog);
    connect(ClearMemo, &QAction::triggered, this, [this] { ClearMemoClick(); });
    TranslateForm(this);
}

void TFormLog::ClearMemoClick()
{
    MemoLog->clear();
}

void TFormLog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    bringToFront(this);
}

// ---- left index window ----

TFormLeftIndex::TFormLeftIndex(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName("FormLeftIndex");
    setWindowTitle("Tavo index - Press <Windows>+<arrowkey> to position");
    // Applies until the first showing; showEvent then sets the margins to zero for good.
    setContentsMargins(12, 12, 12, 12);
    // An empty layout that attaches itself to the window, ready for content added from outside.
    new QVBoxLayout(this);
    TranslateForm(this);
}

void TFormLeftIndex::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    setContentsMargins(0, 0, 0, 0);
    bringToFront(this);
    // Puts the keyboard on the window itself, not on a child; this comes after the activation in
    // bringToFront.
    setFocus();
}

} // namespace tavo
