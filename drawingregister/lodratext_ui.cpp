/*
 * Builds two windows around a plain text memo: a dialog that fills a template from a table of keys
 * and values, and a small text editor with search, replace and file commands. Opening and saving
 * run the same way in both: an empty name asks for one through CurrentUserInteraction, then
 * readText or writeText moves UTF-8 text between disk and memo and reports a failure itself. The
 * dialog collects its table rows and hands them with the memo text to FillLocationTemplate. The
 * editor keeps its current file in m_file, which the window title follows.
 */
#include "drawingregister/lodratext_ui.h"

#include "drawingregister/drawingexports.h"

#include "platform/localpath.h"
#include "platform/userinteraction.h"

#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tavo {

namespace {

// Tells the user about a failed open itself, so callers only pass the false on. The text argument
// is assigned after a successful open and otherwise keeps its old value.
bool readText(const QString& file, QString& text)
{
    QFile f(LocalPath(file));
    if (!f.open(QIODevice::ReadOnly)) {
        ShowMessage(QStringLiteral("Bestand niet gelezen: ") + file + QStringLiteral("\r\n") +
                    f.errorString());
        return false;
    }
    text = QString::fromUtf8(f.readAll());
    return true;
}

// Shows the error that SaveLocalFile filled in, so callers need no message of their own.
bool writeText(const QString& file, const QString& text)
{
    QString error;
    if (SaveLocalFile(LocalPath(file), text.toUtf8(), &error))
        return true;
    ShowMessage(QStringLiteral("Bestand niet bewaard: ") + file + QStringLiteral("\r\n") + error);
    return false;
}

} // namespace

// ---- location template ----

TFormReplaceDrawing::TFormReplaceDrawing(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormReplaceDrawing"));
    setWindowTitle(QStringLiteral("Tavoversie - Locatiesjabloon vullen"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QMenuBar;
    layout->setMenuBar(bar);
    QMenu* file = bar->addMenu(QStringLiteral("&Bestand"));
    QAction* open = file->addAction(QStringLiteral("&Open Html sjabloon..."));
    open->setObjectName(QStringLiteral("FileOpen1"));
    open->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    // The lambda drops the bool that triggered carries and uses the default empty name, which
    // makes the method ask for a file.
    connect(open, &QAction::triggered, this, [this] { FileOpen1Accept(); });
    QAction* saveAs = file->addAction(QStringLiteral("Opslaan &Als..."));
    saveAs->setObjectName(QStringLiteral("FileSaveAs1"));
    connect(saveAs, &QAction::triggered, this, [this] { FileSaveAs1Accept(); });
    QAction* fill = bar->addAction(QStringLiteral("&Invullen"));
    fill->setObjectName(QStringLiteral("ActionInvullen"));
    connect(fill, &QAction::triggered, this, &TFormReplaceDrawing::replacedrawings);

    auto* top = new QHBoxLayout;
    ValueListEditor1 = new QTableWidget(0, 2);
    ValueListEditor1->setObjectName(QStringLiteral("ValueListEditor1"));
    ValueListEditor1->setHorizontalHeaderLabels({QStringLiteral("blad"), QStringLiteral("referentie")});
    ValueListEditor1->horizontalHeader()->setStretchLastSection(true);
    top->addWidget(ValueListEditor1, 1);
    auto* reference = new QGroupBox(QStringLiteral("[Reference]"));
    auto* refLayout = new QVBoxLayout(reference);
    EditDocLoc = new QLineEdit;
    EditDocLoc->setObjectName(QStringLiteral("EditDocLoc"));
    EditDocLoc->setPlaceholderText(QStringLiteral("Document locatie"));
    EditParam = new QLineEdit;
    EditParam->setObjectName(QStringLiteral("EditParam"));
    EditParam->setPlaceholderText(QStringLiteral("Parameters"));
    refLayout->addWidget(EditDocLoc);
    refLayout->addWidget(EditParam);
    refLayout->addStretch(1);
    top->addWidget(reference);
    layout->addLayout(top, 1);
    layout->addWidget(new QLabel(QStringLiteral("HTML")));
    MemoHtml = new QPlainTextEdit;
    MemoHtml->setObjectName(QStringLiteral("MemoHtml"));
    MemoHtml->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(MemoHtml, 2);
    StatusBar1 = new QStatusBar;
    layout->addWidget(StatusBar1);
    resize(690, 510);
}

void TFormReplaceDrawing::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Userinfo(QStringLiteral("Open Sjabloon <Bestand|Open>"));
}

// Appends without looking for an existing key, so a key added twice gives two rows, and both go
// into the fill in table order.
void TFormReplaceDrawing::AddDoc(const QString& AKey, const QString& AValue)
{
    const int row = ValueListEditor1->rowCount();
    ValueListEditor1->insertRow(row);
    ValueListEditor1->setItem(row, 0, new QTableWidgetItem(AKey));
    ValueListEditor1->setItem(row, 1, new QTableWidgetItem(AValue));
}

void TFormReplaceDrawing::replacedrawings()
{
    // Read from the cells at the moment of filling, so a change made in the table counts and not
    // just what AddDoc put there.
    QList<QPair<QString, QString>> rows;
    for (int r = 0; r < ValueListEditor1->rowCount(); ++r) {
        const QTableWidgetItem* key = ValueListEditor1->item(r, 0);
        const QTableWidgetItem* value = ValueListEditor1->item(r, 1);
        ValueListEditor1->selectRow(r);
        // A cell without an item gives a null pointer. A row without a key is left out, while a
        // key without a value goes along with an empty one.
        if (key && !key->text().isEmpty())
            rows.append({key->text(), value ? value->text() : QString()});
    }
    // The result takes the place of the template, so a second run starts from the text already
    // filled in. setPlainText also clears the undo history, so getting the template back means
    // opening it again.
    MemoHtml->setPlainText(
        FillLocationTemplate(MemoHtml->toPlainText(), rows, EditDocLoc->text(), EditParam->text()));
    Userinfo(QStringLiteral("Sjabloon ingevuld"));
}

namespace {

// The file dialog of a location template: HTML or text.
FileDialogRequest templateFileRequest(const QString& caption)
{
    // Shared by the open and save dialogs, which differ only in their caption, so both offer the
    // same file types.
    FileDialogRequest request;
    request.caption = caption;
    request.defaultExt = QStringLiteral("html");
    request.filter = QStringLiteral("html|*.htm;*.html|txt|*.txt");
    return request;
}

} // namespace

// A given name skips the dialog. False means cancelled or not read, and in both cases the memo
// keeps its text.
bool TFormReplaceDrawing::FileOpen1Accept(const QString& AFile)
{
    QString file = AFile;
    if (file.isEmpty()) {
        const FileDialogRequest request = templateFileRequest(QStringLiteral("Open Template"));
        file = CurrentUserInteraction().OpenFileName(request);
    }
    QString text;
    // The empty test comes first, so a cancelled dialog ends quietly without readText showing an
    // error.
    if (file.isEmpty() || !readText(file, text))
        return false;
    MemoHtml->setPlainText(text);
    Userinfo(file);
    return true;
}

bool TFormReplaceDrawing::FileSaveAs1Accept(const QString& AFile)
{
    QString file = AFile;
    if (file.isEmpty()) {
        const FileDialogRequest request = templateFileRequest(QStringLiteral("Opslaan Als"));
        file = CurrentUserInteraction().SaveFileName(request);
    }
    // Saving leaves the memo alone; the status line names the file only after the write has
    // succeeded.
    if (file.isEmpty() || !writeText(file, MemoHtml->toPlainText()))
        return false;
    Userinfo(QStringLiteral("Bewaard: ") + file);
    return true;
}

void TFormReplaceDrawing::Userinfo(const QString& AText)
{
    StatusBar1->showMessage(AText);
}

// ---- text window ----

TFormText::TFormText(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FormText"));
    setWindowFlag(Qt::Window);
    Memo = new QPlainTextEdit;
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setFrameShape(QFrame::NoFrame);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    setCentralWidget(Memo);
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    connect(file->addAction(QStringLiteral("&New")), &QAction::triggered, this, &TFormText::FileNew);
    connect(file->addAction(QStringLiteral("&Open ...")), &QAction::triggered, this, [this] { FileOpen(); });
    connect(file->addAction(QStringLiteral("&Save")), &QAction::triggered, this, [this] { FileSave(); });
    connect(file->addAction(QStringLiteral("Save &As ...")), &QAction::triggered, this,
            [this] { FileSaveAs(); });
    file->addSeparator();
    connect(file->addAction(QStringLiteral("E&xit")), &QAction::triggered, this, &QWidget::close);
    QMenu* search = menuBar()->addMenu(QStringLiteral("&Search"));
    // Carries the last search text in its data, shared by Find, Find Next and Replace. It is
    // created before Find because that lambda captures it, and added to the menu later to stand
    // below it.
    auto* findNext = new QAction(QStringLiteral("Find &Next"), this);
    findNext->setShortcut(QKeySequence(Qt::Key_F3));
    findNext->setEnabled(false);
    QAction* find = search->addAction(QStringLiteral("&Find ..."));
    connect(find, &QAction::triggered, this, [this, findNext] {
        QString wanted = findNext->data().toString();
        // Cancelling or entering nothing leaves the previous search text in place, so F3 goes on
        // with that one.
        if (!InputQuery(QStringLiteral("Find"), QStringLiteral("Tekst"), wanted) || wanted.isEmpty())
            return;
        findNext->setData(wanted);
        findNext->setEnabled(true);
        Memo->find(wanted);
    });
    connect(findNext, &QAction::triggered, this, [this, findNext] {
        // The search runs from the caret to the end, so one retry from the start makes it wrap
        // round. If the text occurs nowhere, the caret stays at the start.
        if (!Memo->find(findNext->data().toString())) {
            Memo->moveCursor(QTextCursor::Start); // from the top again
            Memo->find(findNext->data().toString());
        }
    });
    search->addAction(findNext);
    // "&Replace ...": every occurrence of a text replaced by another
    QAction* replace = search->addAction(QStringLiteral("&Replace ..."));
    replace->setObjectName(QStringLiteral("ActionReplace"));
    connect(replace, &QAction::triggered, this, [this, findNext] {
        // Offers the last search text as a start, but a text typed here is not stored, so F3 keeps
        // searching for the old one.
        QString wanted = findNext->data().toString();
        if (!InputQuery(QStringLiteral("Replace"), QStringLiteral("Tekst"), wanted) || wanted.isEmpty())
            return;
        QString by;
        // Only cancelling stops here: an empty replacement is accepted and deletes the
        // occurrences.
        if (!InputQuery(QStringLiteral("Replace"), QStringLiteral("Vervang door"), by))
            return;
        ReplaceAll(wanted, by);
    });
    // Needs Memo to exist, and gives the new window its untitled caption.
    FileNew();
    resize(760, 480);
}

// The one place that sets m_file, so that the title cannot drift from the file FileSave writes to.
void TFormText::setFileName(const QString& AFile)
{
    m_file = AFile;
    setWindowTitle(AFile.isEmpty() ? QStringLiteral("Text Demo - [Untitled]")
                                   : QStringLiteral("Text Demo - ") + QFileInfo(LocalPath(AFile)).fileName());
}

int TFormText::ReplaceAll(const QString& AWanted, const QString& ABy)
{
    // An empty search text, or one that does not occur, returns before the document is touched, so
    // no empty undo step is made.
    if (AWanted.isEmpty())
        return 0;
    QString text = Memo->toPlainText();
    const int count = int(text.count(AWanted));
    if (count == 0)
        return 0;
    // Case-sensitive, and inserted text is not searched again: replacing "a" by "aa" turns "aba"
    // into "aabaa" and stops.
    text.replace(AWanted, ABy);
    // one step of the memo's undo
    QTextCursor cursor(Memo->document());
    // Replacing through a cursor keeps the undo history, which setPlainText would clear.
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    return count;
}

// Forgetting the name makes the next FileSave ask for one.
void TFormText::FileNew()
{
    Memo->clear();
    setFileName(QString());
}

bool TFormText::FileOpen(const QString& AFile)
{
    QString file = AFile;
    if (file.isEmpty()) {
        FileDialogRequest request;
        request.filter = QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
        file = CurrentUserInteraction().OpenFileName(request);
    }
    QString text;
    if (file.isEmpty() || !readText(file, text))
        return false;
    Memo->setPlainText(text);
    // Set only after a successful read, so after a failure the old text and the old name still
    // belong together.
    setFileName(file);
    return true;
}

bool TFormText::FileSave()
{
    // A text without a file takes the FileSaveAs route, whose empty default name brings up the
    // dialog.
    if (m_file.isEmpty())
        return FileSaveAs();
    return writeText(m_file, Memo->toPlainText());
}

bool TFormText::FileSaveAs(const QString& AFile)
{
    QString file = AFile;
    if (file.isEmpty()) {
        FileDialogRequest request;
        request.filter = QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
        request.defaultExt = QStringLiteral("TXT");
        file = CurrentUserInteraction().SaveFileName(request);
    }
    if (file.isEmpty() || !writeText(file, Memo->toPlainText()))
        return false;
    // The new name is taken over only once the write has succeeded; after a failure FileSave still
    // goes to the previous file.
    setFileName(file);
    return true;
}

} // namespace tavo
