/*
 * Checks the notes editor from its RTF conversion up to its window. The first test passes a
 * document through the writer and the reader without a window. The others build a TFormWP on a
 * path in a sandbox, let a scripted user interaction answer its messages and prompts, and judge
 * the editor's text, the recorded messages and the files left behind. Answers are queued before
 * the action that asks for them, and Clear comes between steps so that old messages do not count.
 */
#include "communication/noteseditor_ui.h"

#include "platform/userinteraction.h"
#include "support/sandbox.h"
#include "support/screenshot.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace tavo;

namespace {

// A document with every mark the format actions set.
void fill(QTextDocument& doc)
{
    QTextCursor c(&doc);
    QTextCharFormat plain, bold, italic, under, strike, red;
    bold.setFontWeight(QFont::Bold);
    italic.setFontItalic(true);
    under.setFontUnderline(true);
    strike.setFontStrikeOut(true);
    red.setForeground(QColor(200, 10, 20));
    c.insertText("Gewoon ", plain);
    c.insertText("vet", bold);
    c.insertText(" en ", plain);
    c.insertText("schuin", italic);
    QTextBlockFormat centre;
    centre.setAlignment(Qt::AlignHCenter);
    // insertBlock with a format starts a new paragraph in that alignment; without one it would
    // take over the format of the paragraph before it.
    c.insertBlock(centre);
    c.insertText("onder", under);
    c.insertText(" door", strike);
    // The braces and the backslash are control characters in RTF and the accented letter and the
    // euro sign lie outside ASCII, so each of them needs escaping to survive the round trip.
    c.insertText(" rood é€ {x}\\", red);
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    c.insertBlock(right);
    c.insertText("rechts", plain);
    QTextBlockFormat left;
    // Left is set explicitly, or the list would inherit the right alignment of the previous
    // paragraph.
    left.setAlignment(Qt::AlignLeft);
    c.insertBlock(left);
    c.createList(QTextListFormat::ListDisc);
    c.insertText("punt een", plain);
    // This block takes over the current block's format and so becomes the second item of the same
    // list.
    c.insertBlock();
    c.insertText("punt twee", bold);
}

TEST(NotesRtf, WhatTheEditorWritesReadsBackWithTheSameTextAndMarks)
{
    QTextDocument doc;
    fill(doc);
    // The converted form is flat: one text plus a character format and a paragraph format for each
    // position, which is why one index serves them all below.
    const RichTextDocument written = RichTextFromTextDocument(doc);
    RichTextDocument read;
    QString error;
    ASSERT_TRUE(ReadRtf(WriteRtf(written), read, &error)) << error.toStdString();
    EXPECT_EQ(read.text, written.text);
    // An assertion and not an expectation, because the loop indexes both lists and must not run
    // past a shorter one.
    ASSERT_EQ(read.charFormats.size(), written.charFormats.size());
    for (int i = 0; i < written.text.size(); ++i) {
        SCOPED_TRACE(i);
        // A carriage return separates paragraphs; the marks on the separator itself are not
        // compared.
        if (written.text.at(i) == '\r')
            continue;
        EXPECT_EQ(read.charFormats.at(i).style, written.charFormats.at(i).style);
        EXPECT_EQ(read.charFormats.at(i).color, written.charFormats.at(i).color);
        EXPECT_EQ(read.paraFormats.at(i).alignment, written.paraFormats.at(i).alignment);
        EXPECT_EQ(read.paraFormats.at(i).numbering, written.paraFormats.at(i).numbering);
        // One wrong position often shifts all that follow, so the test stops at the first instead
        // of reporting every later character.
        if (HasFailure())
            return;
    }
    // And into the editor again: the same document.
    QTextDocument again;
    RichTextToTextDocument(read, again);
    EXPECT_EQ(again.toPlainText(), doc.toPlainText());
    EXPECT_EQ(RichTextFromTextDocument(again).text, written.text);
}

TEST(NotesEditor, NotesAreLoadedAtCreationAndSavedAtClosing)
{
    tavotest::Sandbox sandbox;
    ScriptedUserInteraction ui;
    ScopedUserInteraction scope(&ui);
    const QString file = sandbox.root() + "/todo.rtf";
    {
        TFormWP missing(file);
        EXPECT_TRUE(ui.MessageTexts().isEmpty()); // no notes yet: an empty editor
        fill(*missing.Editor()->document());
        missing.show();
        // Lets the window lay out and paint itself before the picture is taken.
        QApplication::processEvents();
        tavotest::saveScreenshot(missing, "noteseditor");
        // Closing is what saves the notes; the test makes no separate save call.
        EXPECT_TRUE(missing.close());
    }
    ASSERT_TRUE(QFile::exists(file));
    ui.Clear();
    TFormWP again(file);
    EXPECT_TRUE(ui.MessageTexts().isEmpty());
    // Built afresh by fill and not taken from the first editor, so text and marks from the file
    // are compared with an independent source.
    QTextDocument expected;
    fill(expected);
    EXPECT_EQ(again.Editor()->toPlainText(), expected.toPlainText());
    EXPECT_EQ(RichTextFromTextDocument(*again.Editor()->document()).charFormats,
              RichTextFromTextDocument(expected).charFormats);
}

TEST(NotesEditor, AnUnreadableOrUnwritableNotesFileIsReported)
{
    tavotest::Sandbox sandbox;
    ScriptedUserInteraction ui;
    ScopedUserInteraction scope(&ui);
    const QString folder = sandbox.root() + "/todo.rtf"; // a folder where the file should be
    QDir().mkpath(folder);
    TFormWP notes(folder);
    ASSERT_FALSE(ui.MessageTexts().isEmpty());
    EXPECT_TRUE(ui.MessageTexts().first().startsWith("Notities konden niet gevonden worden in:\r" + folder));
    ui.Clear();
    // Two answers in the order they are asked for: Ok to the message that saving failed, then No
    // to the question whether to close anyway. The No makes close() return false.
    ui.AnswerMessage(mrOk).AnswerMessage(mrNo);
    notes.show();
    EXPECT_FALSE(notes.close()); // not saved, "No": the window stays (minimised)
    EXPECT_TRUE(ui.MessageTexts().value(0).startsWith("Notities konden niet bewaard worden in:\r" + folder));
    EXPECT_EQ(ui.MessageTexts().value(1), "Close application ?");
}

} // namespace

TEST(NotesEditor, SearchReplaceFontAndHtmlCopy)
{
    tavotest::Sandbox sandbox;
    ScriptedUserInteraction ui;
    ScopedUserInteraction scope(&ui);
    TFormWP form(sandbox.root() + "/todo.rtf");
    QTextEdit* edit = form.Editor();
    QTextCursor c(edit->document());
    c.insertText("Bel Piet over ");
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.insertText("dak", bold);
    c.insertText(", daarna Piet mailen.", QTextCharFormat());
    // The inserting cursor is not the editor's own. The search starts from the editor's cursor, so
    // that one is put at the beginning.
    edit->moveCursor(QTextCursor::Start);

    // "Zoek...", "Zoek Volgende" (F3), "Zoek eerste".
    ui.AnswerInput("piet");
    form.findChild<QAction*>("SearchFind1")->trigger();
    // "Bel " takes positions 0 to 3, so the first match starts at 4. The search ignores case, as
    // "piet" finds "Piet"; the second match starts at 26, after "over dak, daarna ".
    EXPECT_EQ(edit->textCursor().selectionStart(), 4);
    EXPECT_TRUE(form.SearchFindNext());
    EXPECT_EQ(edit->textCursor().selectionStart(), 26);
    EXPECT_FALSE(form.SearchFindNext()); // past the last one: the user is told
    EXPECT_TRUE(ui.MessageTexts().contains("Niet gevonden: piet"));
    EXPECT_TRUE(form.SearchFindFirst("piet"));
    EXPECT_EQ(edit->textCursor().selectionStart(), 4);

    // "Vervang" replaces every occurrence and keeps the marks of the text.
    EXPECT_EQ(form.SearchReplace("dak", "dakgoot"), 1);
    EXPECT_EQ(form.SearchReplace("Piet", "Kees"), 2);
    EXPECT_EQ(edit->toPlainText(), "Bel Kees over dakgoot, daarna Kees mailen.");
    QTextCursor at(edit->document());
    // The new word covers positions 14 to 20, so 16 lies inside it, and the bold of the old "dak"
    // must have passed to the replacement.
    at.setPosition(16);
    EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold);

    // "Lettergrootte +": small fonts become 11 pixels, large ones grow by one.
    QFont font = edit->font();
    // The size is set in points, while the action's result is read in pixels: this small font goes
    // to 11, where 30 pixels below gives 31.
    font.setPointSize(10);
    edit->setFont(font);
    form.ActionFontBiggerExecute();
    EXPECT_EQ(edit->font().pixelSize(), 11);
    font.setPixelSize(30);
    edit->setFont(font);
    form.ActionFontBiggerExecute();
    EXPECT_EQ(edit->font().pixelSize(), 31);

    // "Copy html to clipboard".
    form.findChild<QAction*>("ActionCopyToHtml")->trigger();
    const QString html = QApplication::clipboard()->text();
    EXPECT_TRUE(html.contains("dakgoot")) << html.toStdString();
    // Bold may be written as a tag or as a style, and either will do.
    EXPECT_TRUE(html.contains("<b>") || html.contains("bold")) << html.toStdString();
    form.show();
    QApplication::processEvents();
    tavotest::saveScreenshot(form, "noteseditor-full");
    form.close();
}

namespace {

TEST(NotesEditor, MenuStyleShadowAndCustomizingFromTheMenustijlMenu)
{
    tavotest::Sandbox sandbox;
    ScriptedUserInteraction ui;
    ScopedUserInteraction scope(&ui);
    TFormWP form(sandbox.root() + "/todo.rtf");
    // The window has to be visible: a tool bar in a hidden window counts as not visible anyway,
    // and the check on the search bar below would then prove nothing.
    form.show();
    QApplication::processEvents();
    QMenuBar* bar = form.menuBar();
    auto action = [&](const char* name) {
        QAction* a = form.findChild<QAction*>(name);
        // An expectation, because the asserting macros return without a value and cannot stand in
        // a lambda that returns a pointer.
        EXPECT_TRUE(a) << name;
        return a;
    };

    // "XP Stijl" and "Standaard Stijl" are one radio group over the bars' look.
    action("XPStyleActn")->trigger();
    EXPECT_EQ(form.CurrentMenuStyle(), TFormWP::MenuStyle::XP);
    EXPECT_FALSE(action("StdStyleActn")->isChecked());
    // The XP look is a style object set on the bars themselves, so the application's style stays
    // untouched. Going back to the standard makes the bar report the application's own style
    // again.
    EXPECT_NE(bar->style(), QApplication::style());
    for (QToolBar* tools : form.findChildren<QToolBar*>())
        EXPECT_EQ(tools->style(), bar->style()) << tools->windowTitle().toStdString();
    action("StdStyleActn")->trigger();
    EXPECT_FALSE(action("XPStyleActn")->isChecked());
    EXPECT_EQ(bar->style(), QApplication::style());

    // "Menu Schaduw" switches the drop shadow of every menu.
    const QList<QMenu*> menus = bar->findChildren<QMenu*>();
    ASSERT_FALSE(menus.isEmpty());
    ASSERT_TRUE(action("ShadowActn")->isChecked());
    action("ShadowActn")->trigger();
    for (QMenu* menu : menus)
        EXPECT_TRUE(menu->windowFlags() & Qt::NoDropShadowWindowHint) << menu->title().toStdString();
    action("ShadowActn")->trigger();
    for (QMenu* menu : menus)
        EXPECT_FALSE(menu->windowFlags() & Qt::NoDropShadowWindowHint);

    // "Aanpassen menu": the notes are read-only while the tool bars are set up.
    action("CustomizeActionBars1")->trigger();
    auto* dialog = form.findChild<QDialog*>("CustomizeDlg");
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(form.Editor()->isReadOnly());
    tavotest::saveScreenshot(*dialog, "notes-customize");
    QCheckBox* searchBox = nullptr;
    for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
        if (box->text() == "Werkbalk Zoeken")
            searchBox = box;
    ASSERT_TRUE(searchBox);
    EXPECT_TRUE(searchBox->isChecked());
    // The box takes effect at once: the bar is gone before the dialog is accepted.
    searchBox->click();
    QToolBar* searchBar = nullptr;
    for (QToolBar* tools : form.findChildren<QToolBar*>())
        if (tools->windowTitle() == "Werkbalk Zoeken")
            searchBar = tools;
    ASSERT_TRUE(searchBar);
    EXPECT_FALSE(searchBar->isVisible());
    dialog->accept();
    EXPECT_FALSE(form.Editor()->isReadOnly());
}

TEST(NotesEditor, BrokenNotesAreKeptAsideAndAFileThatCannotBeOpenedLeavesTheNotes)
{
    tavotest::Sandbox sandbox;
    ScriptedUserInteraction ui;
    ScopedUserInteraction scope(&ui);
    const QString file = sandbox.root() + "/todo.rtf";
    // The inner bold group is closed but the outer one is not, so the text is readable up to its
    // end and the file as a whole is still not valid RTF.
    const QByteArray broken = "{\\rtf1\\ansi {\\b Bel de aannemer} over de kozijnen"; // cut off
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(broken);
    }
    {
        TFormWP notes(file);
        ASSERT_FALSE(ui.MessageTexts().isEmpty());
        EXPECT_TRUE(
            ui.MessageTexts().first().startsWith("Notities konden niet gevonden worden in:\r" + file));
        // The part that could be read is not shown either; the editor starts empty.
        EXPECT_TRUE(notes.Editor()->toPlainText().isEmpty());
        notes.Editor()->setPlainText("nieuw");

        // A file that cannot be opened leaves what is being written.
        ui.Clear();
        ui.AnswerOpenFile(sandbox.root() + "/bestaat-niet.rtf");
        notes.findChild<QAction*>("FileOpen1")->trigger();
        EXPECT_EQ(ui.MessageTexts().value(0), "Kan niet openen: " + sandbox.root() + "/bestaat-niet.rtf");
        EXPECT_EQ(notes.Editor()->toPlainText(), "nieuw");

        // The first save moves the unreadable file to the .onleesbaar name before writing the new
        // notes. The second finds a file this editor wrote itself, so it must not make another
        // copy with .1 behind it.
        EXPECT_TRUE(notes.SaveNotes());
        EXPECT_TRUE(notes.SaveNotes()); // the old notes are put aside once
    }
    QFile aside(file + ".onleesbaar");
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), broken);
    EXPECT_FALSE(QFile::exists(file + ".onleesbaar.1"));
    // A new window reads the saved file, so the notes on disk are whole again.
    TFormWP again(file);
    EXPECT_EQ(again.Editor()->toPlainText(), "nieuw");
}

} // namespace
