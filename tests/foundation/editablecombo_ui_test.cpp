/*
 * Holds a combo box made editable by MakeEditable against one made editable by Qt's own
 * setEditable. A table of readers turns one aspect of a box at a time into a string, and the first
 * test compares the strings of two fresh boxes, so Qt's behaviour is the expected value and none
 * is written down. The other tests cover what such a comparison cannot show: what is not yet
 * created, what is left untouched, and whether a completer choice made early survives.
 */
#include "foundation/editablecombo_ui.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace tavo;

namespace {

// A window with one box made editable either way, with three items.
struct Box
{
    QWidget window;
    QComboBox* combo = nullptr;

    // The items go in first, so both kinds turn editable with Amsterdam already current. The
    // window owns the layout and the combo, which go when the Box does.
    explicit Box(bool light)
    {
        auto* layout = new QVBoxLayout(&window);
        combo = new QComboBox(&window);
        combo->addItems({QStringLiteral("Amsterdam"), QStringLiteral("Arnhem"), QStringLiteral("Utrecht")});
        if (light)
            MakeEditable(combo);
        else
            combo->setEditable(true);
        layout->addWidget(combo);
        window.resize(300, 120);
    }

    // Sends the keys straight to the line edit, one character at a time, so completion can act
    // between them. The key code is 0 because only the event's text counts here.
    void type(const QString& text)
    {
        QLineEdit* edit = combo->lineEdit();
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &press);
        }
    }
};

// What the user meets in an editable box, made by Qt or by MakeEditable.
struct Trait
{
    const char* name;
    std::function<QString(Box&)> read;
};

QString yes(bool b)
{
    return b ? QStringLiteral("ja") : QStringLiteral("nee");
}

// Enum values are read as plain numbers, since only equality between the two boxes matters. A
// reader may change its box, which is why each reading needs a new one.
const Trait kTraits[] = {
    {"editable", [](Box& b) { return yes(b.combo->isEditable() && b.combo->lineEdit()); }},
    {"focus policy", [](Box& b) { return QString::number(b.combo->focusPolicy()); }},
    {"focus proxy", [](Box& b) { return yes(b.combo->lineEdit()->focusProxy() == b.combo); }},
    {"frame of the edit", [](Box& b) { return yes(b.combo->lineEdit()->hasFrame()); }},
    {"edit text",
     [](Box& b) { return b.combo->currentText() + QLatin1Char('|') + b.combo->lineEdit()->text(); }},
    {"completer once the box has the focus",
     [](Box& b) {
         // Focus comes first because a completer may be made only then. Qt's default, inline and
         // case-insensitive, reads 2/0; a missing one reads geen instead of crashing.
         b.combo->setFocus();
         QApplication::processEvents();
         QCompleter* c = b.combo->completer();
         return c ? QString::number(c->completionMode()) + QLatin1Char('/') +
                        QString::number(c->caseSensitivity())
                  : QStringLiteral("geen");
     }},
    {"inline completion of typed text",
     [](Box& b) {
         // Clearing removes Amsterdam, which would otherwise mix with the typed text. The first
         // letter still fits two items; from "ar" on only Arnhem fits.
         b.combo->lineEdit()->clear();
         b.combo->lineEdit()->setFocus();
         b.type(QStringLiteral("arn"));
         return b.combo->lineEdit()->text();
     }},
    {"inline completion of text typed without the focus",
     [](Box& b) {
         b.combo->lineEdit()->clear();
         b.type(QStringLiteral("utr"));
         return b.combo->lineEdit()->text();
     }},
    {"size hint", [](Box& b) { return QString::number(b.combo->sizeHint().width()); }},
    {"list delegate",
     [](Box& b) { return QString::fromLatin1(b.combo->view()->itemDelegate()->metaObject()->className()); }},
    {"list scroll bars",
     [](Box& b) {
         return QString::number(b.combo->view()->verticalScrollBarPolicy()) + QLatin1Char('/') +
                QString::number(b.combo->view()->horizontalScrollBarPolicy());
     }},
    {"list rows", [](Box& b) { return QString::number(b.combo->view()->model()->rowCount()); }},
    {"item picked from the open list",
     [](Box& b) {
         b.combo->showPopup();
         QApplication::processEvents();
         // Taken before Enter closes the list. A list that opens, takes row 2 and closes again
         // reads ja|Utrecht|nee.
         const bool open = b.combo->view()->isVisible();
         b.combo->view()->setCurrentIndex(b.combo->model()->index(2, 0));
         QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
         QApplication::sendEvent(b.combo->view(), &enter);
         QApplication::processEvents();
         return yes(open) + QLatin1Char('|') + b.combo->currentText() + QLatin1Char('|') +
                yes(b.combo->view()->isVisible());
     }},
};

} // namespace

TEST(EditableCombo, BehavesAsSetEditableInEveryTrait)
{
    for (const Trait& trait : kTraits) {
        SCOPED_TRACE(trait.name);
        // One window at a time, so that each is the active one.
        const auto read = [&trait](bool light) {
            Box box(light);
            box.window.show();
            box.window.activateWindow();
            QApplication::processEvents();
            return trait.read(box);
        };
        // Either call may run first; that is harmless, as each destroys its box before returning.
        EXPECT_EQ(read(true), read(false));
    }
}

TEST(EditableCombo, MakesNoListOrCompleterUntilTheyAreNeeded)
{
    Box box(true);
    // Stays ahead of show(), since showing can bring focus and with it a completer.
    EXPECT_TRUE(box.window.findChildren<QCompleter*>().isEmpty());
    box.window.show();
    QApplication::processEvents();
    EXPECT_TRUE(box.window.findChildren<QAbstractItemView*>().isEmpty());
    EXPECT_TRUE(box.window.findChildren<QScrollBar*>().isEmpty());
    // Asked for, the list is there and holds the items.
    ASSERT_NE(box.combo->view(), nullptr);
    EXPECT_EQ(box.combo->view()->model()->rowCount(), 3);
}

TEST(EditableCombo, AnEditableBoxIsLeftAsItIs)
{
    QComboBox combo;
    combo.setEditable(true);
    QLineEdit* edit = combo.lineEdit();
    MakeEditable(&combo);
    // Compared by address, because a replacement edit could carry the same text.
    EXPECT_EQ(combo.lineEdit(), edit);
}

TEST(EditableCombo, ACompleterChosenBeforeFirstUseOrNoneIsKept)
{
    // The box's own choice: another completer, or none at all.
    Box own(true);
    // Parented to the combo, so it is freed with the box.
    auto* other = new QCompleter(QStringList{QStringLiteral("Zwolle")}, own.combo);
    own.combo->setCompleter(other);
    own.window.show();
    own.combo->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(own.combo->completer(), other);

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* combo = new QComboBox(&window);
    combo->addItems({QStringLiteral("Amsterdam"), QStringLiteral("Arnhem")});
    MakeEditable(combo, TCompletion::None);
    layout->addWidget(combo);
    window.show();
    window.activateWindow();
    combo->setFocus();
    QApplication::processEvents();
    combo->lineEdit()->clear();
    // Both Amsterdam and Arnhem start with this letter, so any completer made on focus or on the
    // keystroke would lengthen the text.
    QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(combo->lineEdit(), &key);
    EXPECT_EQ(combo->completer(), nullptr);
    EXPECT_EQ(combo->lineEdit()->text(), QStringLiteral("a"));
}
