#pragma once

// The user's notes: a small rich-text editor ("Tekst editor") over the
// notes file todo.rtf, with the format actions bold, italic, underline,
// strike-out, bullets, alignment and text colour, and an RTF writer whose
// output the suite's RTF reader reads back with the same text and marks.

#include "foundation/richtext.h"

#include <QByteArray>
#include <QMainWindow>

class QDialog;
class QStyle;
class QTextDocument;
class QPlainTextEdit;
class QTextEdit;

namespace tavo {

// RTF of a rich-text document: paragraphs with alignment and bullets, runs
// with bold, italic, underline, strike-out and colour; characters beyond
// ASCII as \u escapes.
QByteArray WriteRtf(const RichTextDocument& document);
// Between the editor's document and the rich-text document.
RichTextDocument RichTextFromTextDocument(const QTextDocument& text);
void RichTextToTextDocument(const RichTextDocument& document, QTextDocument& text);

class TFormWP : public QMainWindow
{
    Q_OBJECT
public:
    // `notesFile`: the local path of todo.rtf. Loading it at creation; a
    // file that exists but cannot be read gives the message and an empty
    // editor; a missing one an empty editor.
    explicit TFormWP(const QString& notesFile, QWidget* parent = nullptr);
    // The editor's caption, known before it is made.
    static QString Caption();

    // Saves the notes; false with the message when the file cannot be written.
    bool SaveNotes();
    // Replaces the editor's text with the file's; false (the editor as it
    // was) when the file cannot be read or is broken rich text.
    bool LoadFile(const QString& file);
    QTextEdit* Editor() const { return RichEdit1; }

    // "Copy html to clipboard": the notes as HTML lines (also in the hidden
    // scratch memo) on the clipboard.
    void ActionCopyToHtmlExecute();
    // "Lettergrootte +": above 16 points one pixel larger, otherwise 11 pixels.
    void ActionFontBiggerExecute();
    // The search commands; false when the text is not found (the user is told).
    bool SearchFind(const QString& text);
    bool SearchFindNext();
    bool SearchFindFirst(const QString& text);
    // Replaces every occurrence; returns the number replaced.
    int SearchReplace(const QString& text, const QString& replacement);
    QString SearchText() const { return m_searchText; }
    QString NotesFile() const { return m_notesFile; }

    // "Menustijl": the look of the menu and tool bars, and their shadows.
    enum class MenuStyle { Standard, XP };
    void SetMenuStyle(MenuStyle style);
    MenuStyle CurrentMenuStyle() const { return m_menuStyle; }
    void SetMenuShadow(bool on);
    // "Aanpassen menu": a window that shows or hides the tool bars; the
    // notes are read-only while it is open, so no key meant for it edits them.
    QDialog* CustomizeMenus();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QAction* formatAction(const char* name, const QString& caption, const QKeySequence& key);
    QTextEdit* RichEdit1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QString m_notesFile;
    QString m_searchText;
    QAction* m_findNext = nullptr;
    MenuStyle m_menuStyle = MenuStyle::Standard;
    QAction* StdStyleActn = nullptr;
    QAction* XPStyleActn = nullptr;
    QAction* ShadowActn = nullptr;
    QStyle* m_xpLook = nullptr; // made when first chosen, owned by the window
    // The notes file was there but could not be read: its content is kept
    // aside before the first save writes over it.
    bool m_keepUnreadable = false;
};

} // namespace tavo
