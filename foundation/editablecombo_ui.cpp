#include "foundation/editablecombo_ui.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>

namespace tavo {

namespace {

// A completer without items that stands in while QComboBox::setLineEdit runs,
// so that it makes none of its own; it is taken off at once. One for all.
QCompleter* standIn()
{
    static QPointer<QCompleter> completer;
    if (!completer)
        completer = new QCompleter(qApp);
    return completer;
}

// Gives the box, when it first takes the focus or a key, the completer
// setLineEdit makes: inline completion of the box's items, ignoring case.
class CompleterOnFirstUse : public QObject
{
public:
    explicit CompleterOnFirstUse(QComboBox* combo) : QObject(combo), m_combo(combo)
    {
        combo->installEventFilter(this);
        combo->lineEdit()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod:
            install();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void install()
    {
        QLineEdit* edit = m_combo->lineEdit();
        m_combo->removeEventFilter(this);
        if (edit)
            edit->removeEventFilter(this);
        // A completer set (or a line edit put in) since is left alone.
        if (edit && edit == m_edit && !edit->completer()) {
            auto* completer = new QCompleter(m_combo->model(), edit);
            completer->setCaseSensitivity(Qt::CaseInsensitive);
            completer->setCompletionMode(QCompleter::InlineCompletion);
            completer->setCompletionColumn(m_combo->modelColumn());
            m_combo->setCompleter(completer);
        }
        deleteLater();
    }

    QComboBox* m_combo;
    QPointer<QLineEdit> m_edit{m_combo->lineEdit()};
};

} // namespace

void MakeEditable(QComboBox* combo, TCompletion completion)
{
    if (combo->isEditable())
        return;
    // What setEditable(true) does, less the list and the completer: the line
    // edit takes the box's palette, setLineEdit adds the focus handling, and
    // an unplaced box takes its new size.
    auto* edit = new QLineEdit(combo);
    edit->setPalette(combo->palette());
    QCompleter* stand = standIn();
    edit->setCompleter(stand);
    combo->setLineEdit(edit);
    edit->setCompleter(nullptr);
    stand->setWidget(nullptr);
    if (completion == TCompletion::Inline)
        new CompleterOnFirstUse(combo);
    if (!combo->testAttribute(Qt::WA_Resized))
        combo->adjustSize();
}

} // namespace tavo
