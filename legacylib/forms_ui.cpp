/*
 * Helpers for windows and data grids, among them a way to break off long work with the Escape key.
 * An event filter on the application keeps one flag for that key, and the cancel question reads
 * and clears it. The flag changes only while events are being delivered, so a long walk must let
 * the event loop run between its calls. The grid helpers read and set column widths by index,
 * after looking up a field name where one is given.
 */
#include "legacylib/forms_ui.h"

#include "legacylib/datasetroutines.h"
#include "legacylib/veklib.h"

#include "platform/userinteraction.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QWidget>

namespace legacy {

namespace {

// Qt has no "is this key down now": a watcher on the application notes the
// Escape key's presses and releases. It is put in place by the first call
// and, for the programs, by the start-up.
class EscapeKeyWatcher : public QObject
{
public:
    bool down = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // A held key keeps sending auto-repeat presses; counting them would raise the flag
            // again after a question has cleared it.
            if (key->key() == Qt::Key_Escape && !key->isAutoRepeat())
                down = event->type() == QEvent::KeyPress;
        } else if (event->type() == QEvent::ApplicationDeactivate) {
            // Once another program is active the key's release may go there, and the flag would
            // stay on.
            down = false;
        }
        // The base class returns false, so the watched object still gets its event.
        return QObject::eventFilter(watched, event);
    }
};

EscapeKeyWatcher* watcher()
{
    // Created and installed once, on the first call, so the application object must exist by then;
    // that object also owns the watcher.
    static EscapeKeyWatcher* instance = [] {
        auto* w = new EscapeKeyWatcher;
        w->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(w);
        return w;
    }();
    return instance;
}

} // namespace

void WatchEscapeKey()
{
    watcher();
}

void AskCancelOnEscape(bool& ACancel)
{
    if (!watcher()->down)
        return;
    watcher()->down = false; // one question per press
    if (tavo::MessageDlg(QStringLiteral("Cancel ?"), tavo::MsgDlgType::mtConfirmation, tavo::mbYesNo) ==
        tavo::mrYes)
        ACancel = true;
}

void PlaceFormOverPanel(QWidget* AForm, const QWidget* APanel)
{
    AForm->setGeometry(QRect(APanel->mapToGlobal(QPoint(0, 0)), APanel->size()));
}

void GetEditSelection(const QLineEdit* AEdit, int& AStart, int& ALength, QString& AText)
{
    if (AStart + ALength >= AEdit->text().size())
        return;
    // Qt gives -1 as the start when nothing is selected; the cursor position then stands in, with
    // length 0 and an empty text.
    AStart = AEdit->selectionStart() < 0 ? AEdit->cursorPosition() : AEdit->selectionStart();
    ALength = static_cast<int>(AEdit->selectedText().size());
    AText = AEdit->selectedText();
}

void FindFilesToListBox(const QString& AFolder, const QString& AMask, QListWidget* AListBox)
{
    QStringList files;
    ListFilesRecursive(AFolder, AMask, files, true);
    AListBox->clear();
    AListBox->addItems(files);
}

void DBGridAutoSizeColumns(TDBGrid* AGrid)
{
    tavo::ColumnWidthRules rules;
    rules.appendXXToAll = true;
    rules.factor = 1.1;
    rules.noticeDisabledControls = false;
    tavo::SetDBGridColumnWidths(AGrid, rules);
}

void DBGridWidenPicklistColumns(TDBGrid* AGrid)
{
    for (int i = 0; i < AGrid->ColumnCount(); ++i) {
        const tavo::TColumn& column = AGrid->Column(i);
        if (!column.Visible || column.PickList.isEmpty())
            continue;
        // A one-character field name qualifies on every call, so 30 becomes 47 and then 64; with a
        // longer name, 10 becomes 27 and stays there.
        if (column.FieldName.size() == 1 || AGrid->ColumnWidth(i) < 18)
            AGrid->SetColumnWidth(i, AGrid->ColumnWidth(i) + 17);
    }
}

void DBGridCopyColumnWidth(TDBGrid* AGridA, const QString& AFieldA, TDBGrid* AGridB, const QString& AFieldB)
{
    const int a = tavo::DBGridColumnIndexByFieldName(AGridA, AFieldA);
    const int b = tavo::DBGridColumnIndexByFieldName(AGridB, AFieldB);
    if (a >= 0 && b >= 0)
        AGridB->SetColumnWidth(b, AGridA->ColumnWidth(a));
}

void FilterGridInit(tavo::Dataset& AQuery, tavo::StringGridData& AGrid, TDBGrid* ADBGrid)
{
    // Columns are paired by position, not by field name; fields beyond the data grid's last column
    // get 64.
    FilterGridInit(AQuery, AGrid,
                   [ADBGrid](int i) { return i < ADBGrid->ColumnCount() ? ADBGrid->ColumnWidth(i) : 64; });
}

} // namespace legacy
