/*
 * Turns the notes editor's Qt document into RTF and back, and runs the editor window around it.
 * Both directions go through a RichTextDocument: loading reads RTF into one and fills the editor
 * from it, saving collects one from the editor and writes it as RTF. In that form "\r" ends a
 * paragraph, "\v" is a line break inside one, and formats are looked up by character position. The
 * constructor builds actions, menus and tool bars first and loads the notes file last, so the
 * signals that switch commands on are already connected. Closing the window saves the notes.
 */
#include "communication/noteseditor_ui.h"

#include "database/printreport_ui.h"
#include "foundation/files.h"
#include "foundation/programmodule.h"
#include "foundation/shell.h"
#include "platform/hooks.h"
#include "platform/userinteraction.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <QVBoxLayout>

namespace tavo {

namespace {

// clWindowText stands for text without a colour of its own: it gets no colour table entry in the
// RTF and no foreground in the editor, so such text follows the desktop's colours.
bool isAuto(TColor c)
{
    return c == clWindowText;
}

// A TColor holds red in its lowest byte, then green, then blue: 0x0000FF is pure red and 0xFF0000
// pure blue. Higher bits are dropped.
QColor toQColor(TColor c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// The reverse of toQColor, with the same byte order; the alpha of the QColor is lost.
TColor fromQColor(const QColor& c)
{
    return TColor(c.red()) | (TColor(c.green()) << 8) | (TColor(c.blue()) << 16);
}

// Makes text fit for an RTF group. Backslash and braces are RTF syntax and get a backslash in
// front. The blank after "\tab" and "\line" ends the control word and is not text; without it a
// following letter would be read as part of the word.
QByteArray escaped(const QString& text)
{
    QByteArray out;
    for (const QChar ch : text) {
        const ushort u = ch.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u == '\v') {
            out += "\\line ";
        } else if (u < 0x80) {
            out += char(u);
        } else {
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return out;
}

} // namespace

QByteArray WriteRtf(const RichTextDocument& doc)
{
    // The colours are collected before any text is written, because the table stands in the header
    // and the runs refer to it by position. Each colour is listed once, in order of first use.
    QList<TColor> colors;
    for (const RtfCharFormat& f : doc.charFormats)
        if (!isAuto(f.color) && !colors.contains(f.color))
            colors << f.color;
    // The lone ";" after "\colortbl" is entry 0, the default colour, so the first colour collected
    // is number 1.
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Sans;}}\r\n{\\colortbl ;";
    for (TColor c : colors)
        rtf += "\\red" + QByteArray::number(c & 0xFF) + "\\green" + QByteArray::number((c >> 8) & 0xFF) +
               "\\blue" + QByteArray::number((c >> 16) & 0xFF) + ';';
    rtf += "}\r\n";
    // Indexed by the paragraph's alignment: 0 left, 1 right, 2 centred, 3 justified.
    // RichTextFromTextDocument and RichTextToTextDocument use the same numbers, so the three must
    // change together.
    static const char* const align[] = {"\\ql", "\\qr", "\\qc", "\\qj"};
    qsizetype i = 0;
    const qsizetype n = doc.text.size();
    while (i < n) {
        // One paragraph: up to and including its "\r".
        qsizetype end = doc.text.indexOf(QLatin1Char('\r'), i);
        // The last paragraph may lack its "\r". With "ab\rcd" the first pass has end 2 and is
        // closed; the second has end 5, the text's size, and is not, after which i becomes 6 and
        // the loop stops.
        const bool closed = end >= 0;
        if (!closed)
            end = n;
        // The format at a paragraph's first character counts for the whole paragraph. A format
        // list shorter than the text is allowed: the default format fills in.
        const RtfParagraphFormat para =
            i < doc.paraFormats.size() ? doc.paraFormats.at(i) : RtfParagraphFormat{};
        // "\pard" resets the paragraph settings; without it the alignment of the paragraph before
        // would carry over.
        rtf += "\\pard";
        rtf += align[qBound(0, para.alignment, 3)];
        rtf += ' ';
        // The "\pntext" group is the bullet as plain text for readers that don't know "\pn"; the
        // "\pn" group marks the paragraph as a bulleted one.
        if (para.numbering == 1)
            rtf += "{\\pntext\\'B7\\tab}{\\pn\\pnlvlblt\\pntxtb\\'B7}";
        qsizetype j = i;
        while (j < end) {
            const RtfCharFormat f = j < doc.charFormats.size() ? doc.charFormats.at(j) : RtfCharFormat{};
            qsizetype k = j + 1;
            // Stretches the run over neighbours of equal format, not past the paragraph's end. In
            // "aab" with the first two bold, j is 0 and k stops at 2, giving "{\b aa}{b}".
            while (k < end && (k < doc.charFormats.size() ? doc.charFormats.at(k) : RtfCharFormat{}) == f)
                ++k;
            // Each run is a group of its own, so its marks end at the closing brace and no control
            // words are needed to switch them off.
            rtf += '{';
            const qsizetype open = rtf.size();
            if (f.style & fsBold)
                rtf += "\\b";
            if (f.style & fsItalic)
                rtf += "\\i";
            if (f.style & fsUnderline)
                rtf += "\\ul";
            if (f.style & fsStrikeOut)
                rtf += "\\strike";
            // The 1 is added because entry 0 of the table is the default colour. indexOf finds the
            // colour, since the list was filled from these same formats.
            if (!isAuto(f.color))
                rtf += "\\cf" + QByteArray::number(colors.indexOf(f.color) + 1);
            // A blank ends the control words; after "{" alone it would be text.
            if (rtf.size() > open)
                rtf += ' ';
            rtf += escaped(doc.text.mid(j, k - j)) + '}';
            j = k;
        }
        // Text that did not end in "\r" gets no "\par", so reading it back does not add a
        // paragraph end that was not there.
        if (closed)
            rtf += "\\par\r\n";
        i = end + 1;
    }
    rtf += "}\r\n";
    return rtf;
}

// Walks the document block by block and, within a block, by fragments, which are stretches of one
// character format. Only the marks, colour, alignment and bullets are taken; font family and size
// are not. An empty document still has one block and so gives a single "\r".
RichTextDocument RichTextFromTextDocument(const QTextDocument& text)
{
    RichTextDocument doc;
    for (QTextBlock block = text.begin(); block.isValid(); block = block.next()) {
        RtfParagraphFormat para;
        const Qt::Alignment a = block.blockFormat().alignment();
        para.alignment = a & Qt::AlignRight ? 1 : a & Qt::AlignHCenter ? 2 : a & Qt::AlignJustify ? 3 : 0;
        // Membership of any list counts as a bullet, so a numbered list, for example from pasted
        // text, is kept as bullets.
        para.numbering = block.textList() ? 1 : 0;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QTextCharFormat cf = frag.charFormat();
            RtfCharFormat f;
            // Weights above Bold also count as bold; a lighter one such as DemiBold does not.
            if (cf.fontWeight() >= QFont::Bold)
                f.style |= fsBold;
            if (cf.fontItalic())
                f.style |= fsItalic;
            if (cf.fontUnderline())
                f.style |= fsUnderline;
            if (cf.fontStrikeOut())
                f.style |= fsStrikeOut;
            // Only a colour set on the text itself is taken. Otherwise the format keeps its
            // default, so the palette's present text colour is not fixed into the notes.
            if (cf.hasProperty(QTextFormat::ForegroundBrush) && cf.foreground().style() != Qt::NoBrush)
                f.color = fromQColor(cf.foreground().color());
            QString t = frag.text();
            // Qt keeps a line break inside a paragraph as U+2028. As "\v" it becomes "\line" in
            // WriteRtf, and RichTextToTextDocument turns it back.
            t.replace(QChar(QChar::LineSeparator), QLatin1Char('\v'));
            doc.Append(t, f, para);
        }
        // Every block ends with "\r", the last one too, and an empty block is just that mark. The
        // mark carries the paragraph's format, which is how an empty paragraph keeps its alignment
        // and bullet.
        doc.Append(QStringLiteral("\r"), RtfCharFormat{}, para);
    }
    return doc;
}

// The counterpart of RichTextFromTextDocument; what the document held before is dropped. "a\rb\r"
// gives two blocks and not three, because the final "\r" only closes the second.
void RichTextToTextDocument(const RichTextDocument& doc, QTextDocument& text)
{
    text.clear();
    QTextCursor cursor(&text);
    QTextList* list = nullptr;
    bool firstBlock = true;
    qsizetype i = 0;
    while (i < doc.text.size()) {
        qsizetype end = doc.text.indexOf(QLatin1Char('\r'), i);
        if (end < 0)
            end = doc.text.size();
        const RtfParagraphFormat para =
            i < doc.paraFormats.size() ? doc.paraFormats.at(i) : RtfParagraphFormat{};
        QTextBlockFormat bf;
        static const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter,
                                               Qt::AlignJustify};
        bf.setAlignment(aligns[qBound(0, para.alignment, 3)]);
        // A cleared document already has one empty block, which the first paragraph takes over;
        // inserting a block there would leave a blank line on top. Later blocks get a fresh
        // format, so they don't inherit the list of the block before.
        if (firstBlock)
            cursor.setBlockFormat(bf);
        else
            cursor.insertBlock(bf);
        firstBlock = false;
        // Bulleted paragraphs that follow each other share one list. A paragraph without a bullet
        // resets the pointer, so the next bulleted one starts a new list.
        if (para.numbering == 1) {
            if (list)
                list->add(cursor.block());
            else
                list = cursor.createList(QTextListFormat::ListDisc);
        } else {
            list = nullptr;
        }
        // Goes character by character, as the formats do. Each format is built anew with all marks
        // set on or off, so nothing carries over from the character before.
        for (qsizetype j = i; j < end; ++j) {
            const RtfCharFormat f = j < doc.charFormats.size() ? doc.charFormats.at(j) : RtfCharFormat{};
            QTextCharFormat cf;
            cf.setFontWeight(f.style & fsBold ? QFont::Bold : QFont::Normal);
            cf.setFontItalic(f.style & fsItalic);
            cf.setFontUnderline(f.style & fsUnderline);
            cf.setFontStrikeOut(f.style & fsStrikeOut);
            // Text without its own colour gets no foreground at all; that absence is what
            // RichTextFromTextDocument tests for when saving.
            if (!isAuto(f.color))
                cf.setForeground(toQColor(f.color));
            const QChar c = doc.text.at(j);
            cursor.insertText(c == QLatin1Char('\v') ? QString(QChar(QChar::LineSeparator)) : QString(c), cf);
        }
        i = end + 1;
    }
}

QString TFormWP::Caption()
{
    return QStringLiteral("Tekst editor");
}

TFormWP::TFormWP(const QString& notesFile, QWidget* parent) : QMainWindow(parent), m_notesFile(notesFile)
{
    setObjectName(QStringLiteral("FormWP"));
    setWindowTitle(Caption());
    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    setCentralWidget(RichEdit1);
    auto* bar = addToolBar(QStringLiteral("Werrkbalk Opmaak"));
    // Makes an action a checkable toggle for one mark. The format passed to mergeCurrentCharFormat
    // holds only the property that `set` fills in, so the other marks in the selection stay. It
    // listens to `triggered`, which setChecked does not raise, so only the user's use of the
    // action changes text.
    const auto charToggle = [this](QAction* a, const std::function<void(QTextCharFormat&, bool)>& set) {
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, set](bool on) {
            QTextCharFormat f;
            set(f, on);
            RichEdit1->mergeCurrentCharFormat(f);
        });
    };
    charToggle(formatAction("RichEditBold1", QStringLiteral("&Vet"), QKeySequence::Bold),
               [](QTextCharFormat& f, bool on) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); });
    charToggle(formatAction("RichEditItalic1", QStringLiteral("&Cursief"), QKeySequence::Italic),
               [](QTextCharFormat& f, bool on) { f.setFontItalic(on); });
    charToggle(formatAction("RichEditUnderline1", QStringLiteral("&Onderlijnen"), QKeySequence::Underline),
               [](QTextCharFormat& f, bool on) { f.setFontUnderline(on); });
    charToggle(formatAction("RichEditStrikeOut1", QStringLiteral("&Doorstrepen"), {}),
               [](QTextCharFormat& f, bool on) { f.setFontStrikeOut(on); });
    QAction* bullets = formatAction("RichEditBullets1", QStringLiteral("O&psommingstekens"), {});
    bullets->setCheckable(true);
    connect(bullets, &QAction::triggered, this, [this](bool on) {
        QTextCursor c = RichEdit1->textCursor();
        if (on) {
            c.createList(QTextListFormat::ListDisc);
        } else if (QTextList* list = c.currentList()) {
            list->remove(c.block());
            QTextBlockFormat bf = c.blockFormat();
            // Taking a block out of its list leaves it indented at the list's depth; indent 0 puts
            // it back at the margin. Only the block with the cursor is handled here.
            bf.setIndent(0);
            c.setBlockFormat(bf);
        }
    });
    const auto alignAction = [this](const char* name, const QString& caption, Qt::Alignment a) {
        connect(formatAction(name, caption, {}), &QAction::triggered, this,
                [this, a] { RichEdit1->setAlignment(a); });
    };
    alignAction("RichEditAlignLeft1", QStringLiteral("&Links uitlijnen"), Qt::AlignLeft);
    alignAction("RichEditAlignRight1", QStringLiteral("&Rechts uitlijnen"), Qt::AlignRight);
    alignAction("RichEditAlignCenter1", QStringLiteral("&Centreren"), Qt::AlignHCenter);
    connect(formatAction("ActionColor", QStringLiteral("&Kleur..."), {}), &QAction::triggered, this, [this] {
        const QColor c = QColorDialog::getColor(RichEdit1->textColor(), this);
        // The colour is invalid when the dialog is cancelled; the text then stays as it is.
        if (c.isValid())
            RichEdit1->setTextColor(c);
    });
    // Takes every action the window has at this point, which are those made by formatAction above.
    // An action added to the window later does not land on this bar, nor in the "Opmaak" menu,
    // which is filled from the bar.
    bar->addActions(actions());
    QMenu* file = menuBar()->addMenu(QStringLiteral("Bestand"));
    QAction* open = file->addAction(QStringLiteral("&Openen..."));
    open->setObjectName(QStringLiteral("FileOpen1"));
    open->setShortcut(QKeySequence::Open);
    connect(open, &QAction::triggered, this, [this] {
        FileDialogRequest r;
        r.caption = QStringLiteral("Openen");
        r.filter = QStringLiteral("Rich Text  (*.rtf)|*.RTF|Text files (*.txt)|*.TXT|Anyfile|*.*");
        const QString f = CurrentUserInteraction().OpenFileName(r);
        // Opening changes the editor's text but not m_notesFile, so closing the window saves
        // whatever the editor then holds to the notes file.
        if (!f.isEmpty() && !LoadFile(f))
            ShowMessage(QStringLiteral("Kan niet openen: ") + f);
    });
    QAction* saveAs = file->addAction(QStringLiteral("Bewaar &Als..."));
    connect(saveAs, &QAction::triggered, this, [this] {
        FileDialogRequest r;
        r.caption = QStringLiteral("Bewaar Als");
        r.filter = QStringLiteral("Text files (*.txt)|*.TXT|Rich Text  (*.rtf)|*.RTF|Anyfile|*.*");
        r.defaultExt = QStringLiteral("rtf");
        const QString f = CurrentUserInteraction().SaveFileName(r);
        if (!f.isEmpty() && !SaveBytesToFile(f, WriteRtf(RichTextFromTextDocument(*RichEdit1->document()))))
            ShowMessage(QStringLiteral("Niet bewaard: ") + f);
    });
    // The notes are saved when the window closes.
    QAction* save = file->addAction(QStringLiteral("Bewaar"));
    save->setEnabled(false);
    save->setToolTip(QStringLiteral("Notities worden bewaard bij het sluiten"));
    // The entry was added after "Bewaar Als"; inserting it again moves it in front.
    file->insertAction(saveAs, save);
    QAction* run = file->addAction(QStringLiteral("&Uitvoeren..."));
    run->setObjectName(QStringLiteral("FileRun1"));
    connect(run, &QAction::triggered, this, [] {
        FileDialogRequest r;
        r.caption = QStringLiteral("Uitvoeren");
        const QString f = CurrentUserInteraction().OpenFileName(r);
        if (!f.isEmpty() && !ShellOpen(f))
            ShowMessage(QStringLiteral("Kan niet openen: ") + f);
    });
    QAction* pageSetup = file->addAction(QStringLiteral("Pagina &insteling"));
    pageSetup->setObjectName(QStringLiteral("FilePageSetup1"));
    connect(pageSetup, &QAction::triggered, this, [this] {
        // The dialog comes with the print module: a run that sets up no page
        // never loads the print support.
        QString error;
        // The cast is not checked by the compiler: the function exported under
        // kNotesPageSetupSymbol must match NotesPageSetupFn, so change both together. A null
        // result means it could not be found, and `error` is shown.
        auto setup = reinterpret_cast<NotesPageSetupFn>(
            ResolveProgramModuleSymbol(QString::fromLatin1(kPrintModule), kNotesPageSetupSymbol, &error));
        if (setup)
            setup(this);
        else
            ShowMessage(QStringLiteral("Pagina-instelling niet beschikbaar: ") + error);
    });
    QAction* close = file->addAction(QStringLiteral("&Afsluiten"));
    // Goes through closeEvent, so the notes are saved on this way out too.
    connect(close, &QAction::triggered, this, &QWidget::close);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("Bewerken"));
    addToolBarBreak();
    auto* editBar = addToolBar(QStringLiteral("Werkbalk bewerken"));
    const auto editAction = [&](const char* name, const QString& caption, const QKeySequence& key,
                                auto slot) {
        QAction* a = edit->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        // Limits the short cut to the widgets that hold the action and their children instead of
        // the whole window, so it doesn't compete with equal keys elsewhere. The text editor
        // handles the standard editing keys by itself.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(a, &QAction::triggered, RichEdit1, slot);
        editBar->addAction(a);
        return a;
    };
    QAction* cut = editAction("EditCut1", QStringLiteral("Knippen"), QKeySequence::Cut, &QTextEdit::cut);
    QAction* copy =
        editAction("EditCopy1", QStringLiteral("&Kopiëren"), QKeySequence::Copy, &QTextEdit::copy);
    editAction("EditPaste1", QStringLiteral("&Plakken"), QKeySequence::Paste, &QTextEdit::paste);
    QAction* selectAll = editAction("EditSelectAll1", QStringLiteral("Selecteer &Alles"),
                                    QKeySequence::SelectAll, &QTextEdit::selectAll);
    QAction* undo =
        editAction("EditUndo1", QStringLiteral("&Ongedaan maken"), QKeySequence::Undo, &QTextEdit::undo);
    // Made apart from editAction because QTextEdit has no slot that only deletes the selection.
    // The cursor is a copy, but removing through it changes the document itself.
    QAction* del = edit->addAction(QStringLiteral("&Wissen"));
    del->setObjectName(QStringLiteral("EditDelete1"));
    connect(del, &QAction::triggered, this, [this] { RichEdit1->textCursor().removeSelectedText(); });
    editBar->addAction(del);
    // The commands are on while they have something to work on.
    for (QAction* a : {cut, copy, del})
        a->setEnabled(false);
    undo->setEnabled(false);
    selectAll->setEnabled(false);
    connect(RichEdit1, &QTextEdit::copyAvailable, this, [cut, copy, del](bool on) {
        for (QAction* a : {cut, copy, del})
            a->setEnabled(on);
    });
    connect(RichEdit1, &QTextEdit::undoAvailable, undo, &QAction::setEnabled);
    // Connected before the notes are loaded at the end of the constructor, so that loading a file
    // with text switches the command on.
    connect(RichEdit1, &QTextEdit::textChanged, this,
            [this, selectAll] { selectAll->setEnabled(!RichEdit1->document()->isEmpty()); });

    QMenu* search = menuBar()->addMenu(QStringLiteral("Zoeken"));
    auto* searchBar = addToolBar(QStringLiteral("Werkbalk Zoeken"));
    const auto searchAction = [&](const char* name, const QString& caption, const QKeySequence& key) {
        QAction* a = search->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        searchBar->addAction(a);
        return a;
    };
    connect(searchAction("SearchFind1", QStringLiteral("&Zoek..."), QKeySequence::Find), &QAction::triggered,
            this, [this] {
                // The prompt starts from the last search text but works on a copy, so cancelling
                // leaves the text for "Zoek Volgende" unchanged.
                QString text = m_searchText;
                if (InputQuery(QStringLiteral("Zoek"), QStringLiteral("Zoek naar:"), text) && !text.isEmpty())
                    SearchFind(text);
            });
    m_findNext = searchAction("SearchFindNext1", QStringLiteral("Zoek &Volgende"), Qt::Key_F3);
    m_findNext->setEnabled(false); // on once there is a text to look for
    connect(m_findNext, &QAction::triggered, this, [this] { SearchFindNext(); });
    connect(searchAction("SearchReplace1", QStringLiteral("&Vervang"), {}), &QAction::triggered, this,
            [this] {
                // The second question comes only after a non-empty answer to the first. An empty
                // replacement is accepted and deletes what is found.
                QString text = m_searchText, replacement;
                if (InputQuery(QStringLiteral("Vervang"), QStringLiteral("Zoek naar:"), text) &&
                    !text.isEmpty() &&
                    InputQuery(QStringLiteral("Vervang"), QStringLiteral("Vervang door:"), replacement))
                    SearchReplace(text, replacement);
            });
    connect(searchAction("SearchFindFirst1", QStringLiteral("Zoek &eerste"), {}), &QAction::triggered, this,
            [this] {
                QString text = m_searchText;
                if (InputQuery(QStringLiteral("Zoek eerste"), QStringLiteral("Zoek naar:"), text) &&
                    !text.isEmpty())
                    SearchFindFirst(text);
            });

    QMenu* format = menuBar()->addMenu(QStringLiteral("Opmaak"));
    format->addActions(bar->actions());

    QMenu* extra = menuBar()->addMenu(QStringLiteral("Extra"));
    QAction* bigger = extra->addAction(QStringLiteral("Lettergrootte +"));
    bigger->setObjectName(QStringLiteral("ActionFontBigger"));
    bigger->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+.")));
    bigger->setVisible(false);
    addAction(bigger); // hidden, its short cut still works
    connect(bigger, &QAction::triggered, this, &TFormWP::ActionFontBiggerExecute);
    QMenu* styles = menuBar()->addMenu(QStringLiteral("Menustijl"));
    QAction* customize = styles->addAction(QStringLiteral("&Aanpassen menu"));
    customize->setObjectName(QStringLiteral("CustomizeActionBars1"));
    connect(customize, &QAction::triggered, this, [this] { CustomizeMenus()->show(); });
    auto* styleGroup = new QActionGroup(this);
    QAction* standard = StdStyleActn = styles->addAction(QStringLiteral("Standaard Stijl"));
    standard->setObjectName(QStringLiteral("StdStyleActn"));
    QAction* xp = XPStyleActn = styles->addAction(QStringLiteral("XP Stijl"));
    xp->setObjectName(QStringLiteral("XPStyleActn"));
    for (QAction* a : {standard, xp}) {
        a->setCheckable(true);
        styleGroup->addAction(a);
    }
    standard->setChecked(true);
    // SetMenuStyle sets the check mark itself; because that raises `toggled` and not `triggered`,
    // it does not call itself again.
    connect(standard, &QAction::triggered, this, [this] { SetMenuStyle(MenuStyle::Standard); });
    connect(xp, &QAction::triggered, this, [this] { SetMenuStyle(MenuStyle::XP); });
    QAction* shadow = ShadowActn = styles->addAction(QStringLiteral("Menu Schaduw"));
    shadow->setObjectName(QStringLiteral("ShadowActn"));
    shadow->setCheckable(true);
    shadow->setChecked(true);
    // Connected after setChecked above, so building the window does not run SetMenuShadow.
    connect(shadow, &QAction::toggled, this, &TFormWP::SetMenuShadow);
    QAction* html = extra->addAction(QStringLiteral("Copy html to clipboard"));
    html->setObjectName(QStringLiteral("ActionCopyToHtml"));
    connect(html, &QAction::triggered, this, &TFormWP::ActionCopyToHtmlExecute);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(
        QStringLiteral("MemoWPHtml")); // the window docks into the main window, which has its own Memo1
    Memo1->setVisible(false);
    // A first-time user has no notes yet: the file is made at closing.
    if (QFile::exists(m_notesFile) && !LoadFile(m_notesFile)) {
        // Tells SaveNotes to copy the old file aside before writing. A missing file skips this
        // branch, as there is nothing to keep.
        m_keepUnreadable = true;
        ShowMessage(QStringLiteral("Notities konden niet gevonden worden in:\r") + m_notesFile +
                    QStringLiteral("\r") +
                    QStringLiteral("Eerst oplossen alvorens notities te maken (Syteembeheer)"));
    }
    resize(720, 520);
}

// Adding the action to the window makes its short cut work there and lets the constructor gather
// it for the format bar. Call it before that gathering, or the action stays off the bar.
QAction* TFormWP::formatAction(const char* name, const QString& caption, const QKeySequence& key)
{
    auto* a = new QAction(caption, this);
    a->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty())
        a->setShortcut(key);
    addAction(a);
    return a;
}

bool TFormWP::LoadFile(const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // The file is parsed into a local document first and the editor is touched only after that
    // succeeded, which is how a failed load leaves the text alone.
    RichTextDocument doc;
    if (!ReadRtf(in.readAll(), doc))
        return false;
    RichTextToTextDocument(doc, *RichEdit1->document());
    return true;
}

void TFormWP::SetMenuStyle(MenuStyle style)
{
    m_menuStyle = style;
    // Standard is the desktop's own look; XP the flat one every Qt build carries.
    QStyle* look = nullptr;
    if (style == MenuStyle::XP) {
        if (!m_xpLook) {
            m_xpLook = QStyleFactory::create(QStringLiteral("Fusion"));
            if (!m_xpLook)
                return;
            m_xpLook->setObjectName(QStringLiteral("XPLook"));
            // setStyle does not take ownership, so the window becomes the parent. The one object
            // is reused at each change of style.
            m_xpLook->setParent(this);
        }
        look = m_xpLook;
    }
    // A style set on a widget does not reach its children, so the menu bar, each tool bar and each
    // menu must be set by itself. The text area is left out and keeps its look.
    QList<QWidget*> bars{menuBar()};
    for (QToolBar* bar : findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
        bars << bar;
    for (QMenu* menu : menuBar()->findChildren<QMenu*>())
        bars << menu;
    for (QWidget* bar : bars)
        bar->setStyle(look);
    if (QAction* a = style == MenuStyle::XP ? XPStyleActn : StdStyleActn)
        a->setChecked(true);
}

void TFormWP::SetMenuShadow(bool on)
{
    // The window flag means "no shadow", hence the negation.
    for (QMenu* menu : menuBar()->findChildren<QMenu*>())
        menu->setWindowFlag(Qt::NoDropShadowWindowHint, !on);
    // setChecked raises `toggled`, which calls this method again; the comparison ends that after
    // one round and keeps the menu entry right when the call comes from code.
    if (ShadowActn && ShadowActn->isChecked() != on)
        ShadowActn->setChecked(on);
}

// Returns the dialog without showing it. The editor is already read-only by then and is released
// when the dialog finishes, so the caller must show it. It deletes itself on closing, so don't
// keep the pointer.
QDialog* TFormWP::CustomizeMenus()
{
    auto* dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("CustomizeDlg"));
    dialog->setWindowTitle(QStringLiteral("Aanpassen menu"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(dialog);
    for (QToolBar* bar : findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) {
        auto* box = new QCheckBox(bar->windowTitle(), dialog);
        // isVisibleTo tells whether the bar would show along with the window, so the box is right
        // even while the window itself is hidden. A click takes effect at once; there is nothing
        // to cancel.
        box->setChecked(bar->isVisibleTo(this));
        connect(box, &QCheckBox::toggled, bar, &QToolBar::setVisible);
        layout->addWidget(box);
    }
    auto* close = new QPushButton(QStringLiteral("Sluiten"), dialog);
    connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    layout->addWidget(close);
    RichEdit1->setReadOnly(true);
    // `finished` comes with the button as well as with Escape or the window's close box, so each
    // of these makes the notes editable again.
    connect(dialog, &QDialog::finished, this, [this] { RichEdit1->setReadOnly(false); });
    return dialog;
}

// Converts the whole text, not just the selection. The clipboard gets the HTML source as plain
// text, so pasting shows the tags.
void TFormWP::ActionCopyToHtmlExecute()
{
    QStringList lines;
    TJvRichEditToHtmlZT converter;
    converter.ConvertToHtmlStrings(RichTextFromTextDocument(*RichEdit1->document()), lines);
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
    QApplication::clipboard()->setText(Memo1->toPlainText());
}

void TFormWP::ActionFontBiggerExecute()
{
    QFont font = RichEdit1->font();
    // A QFont holds its size in points or in pixels, and the other one reads -1, so both are
    // worked out from whichever is set. At 96 dpi, 18 points is 24 pixels and becomes 25; 10
    // points becomes 11 pixels, and so does exactly 16. This changes only the display: sizes are
    // not saved with the notes.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / logicalDpiY();
    const int pixels =
        font.pixelSize() > 0 ? font.pixelSize() : qRound(font.pointSizeF() * logicalDpiY() / 72.0);
    font.setPixelSize(points > 16 ? pixels + 1 : 11);
    RichEdit1->setFont(font);
}

// Remembers the text for "Zoek Volgende" and searches from the cursor on, not from the start.
bool TFormWP::SearchFind(const QString& text)
{
    m_searchText = text;
    m_findNext->setEnabled(!text.isEmpty());
    return SearchFindNext();
}

bool TFormWP::SearchFindNext()
{
    if (m_searchText.isEmpty())
        return false;
    // A hit is selected and moves the cursor, so the next call goes on behind it. The search
    // ignores case and does not start again at the top when it reaches the end.
    if (RichEdit1->find(m_searchText))
        return true;
    ShowTimedMessage(QStringLiteral("Niet gevonden: ") + m_searchText);
    return false;
}

bool TFormWP::SearchFindFirst(const QString& text)
{
    QTextCursor c = RichEdit1->textCursor();
    // Moving without keeping the anchor also drops the selection, so the search really begins at
    // the first character.
    c.movePosition(QTextCursor::Start);
    RichEdit1->setTextCursor(c);
    return SearchFind(text);
}

int TFormWP::SearchReplace(const QString& text, const QString& replacement)
{
    m_searchText = text;
    m_findNext->setEnabled(!text.isEmpty());
    int count = 0;
    QTextCursor c(RichEdit1->document());
    // The edit block joins all replacements into one undo step.
    c.beginEditBlock();
    // Starts at the top of the document wherever the user's cursor is. Each search goes on behind
    // the text just inserted, so a replacement containing the search text is not replaced again:
    // "a" by "aa" in "aba" gives "aabaa" and a count of 2.
    for (QTextCursor found = RichEdit1->document()->find(text, c); !found.isNull();
         found = RichEdit1->document()->find(text, found)) {
        found.insertText(replacement); // keeps the format of the text it replaces
        ++count;
    }
    c.endEditBlock();
    if (count == 0)
        ShowTimedMessage(QStringLiteral("Niet gevonden: ") + text);
    return count;
}

bool TFormWP::SaveNotes()
{
    // If the unreadable file has gone in the meantime there is nothing to keep, and saving goes
    // straight on.
    if (m_keepUnreadable && QFileInfo(m_notesFile).isFile()) {
        // The notes that could not be read stay beside the new file.
        QString aside = m_notesFile + QStringLiteral(".onleesbaar");
        // Looks for a free name, since QFile::copy does not overwrite: first ".onleesbaar", then
        // ".onleesbaar.1", ".onleesbaar.2" and so on. Earlier copies stay.
        for (int n = 1; QFile::exists(aside); ++n)
            aside = m_notesFile + QStringLiteral(".onleesbaar.") + QString::number(n);
        // When the copy fails nothing is written and m_keepUnreadable stays set, so the next save
        // tries again before touching the file.
        if (!QFile::copy(m_notesFile, aside)) {
            ShowMessage(QStringLiteral("Notities konden niet bewaard worden in:\r") + m_notesFile);
            return false;
        }
        m_keepUnreadable = false;
    }
    if (SaveBytesToFile(m_notesFile, WriteRtf(RichTextFromTextDocument(*RichEdit1->document()))))
        return true;
    ShowMessage(QStringLiteral("Notities konden niet bewaard worden in:\r") + m_notesFile);
    return false;
}

// The question comes only when saving failed. Yes closes the window without the notes being saved;
// any other answer keeps it open, minimized, with the text still in it.
void TFormWP::closeEvent(QCloseEvent* event)
{
    if (SaveNotes() || MessageDlg(QStringLiteral("Close application ?"), MsgDlgType::mtConfirmation,
                                  mbYes | mbNo) == mrYes) {
        event->accept();
        return;
    }
    event->ignore();
    showMinimized();
}

} // namespace tavo
