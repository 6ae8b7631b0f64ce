/*
 * Builds the browser-related actions of the main window, disables those that lack an address and
 * connects each to its routine. Page contents arrive later through script callbacks, so these hold
 * a QPointer and check it before they touch members. Personalising runs as one chain: read the
 * selected file, fill its placeholders, ask for a name, save, and announce the result through
 * importFileAdded. The free functions do the text work and need no window.
 */
#include "mainwindow/htmltools_ui.h"

#include "communication/formbrowser_ui.h"
#include "database/templatefill.h"
#include "foundation/files.h"
#include "foundation/html.h"
#include "foundation/menuvisibility_ui.h"
#include "foundation/shell.h"
#include "foundation/strings.h"
#include "mainwindow/browserpage_ui.h"
#include "mainwindow/startupvalues.h"
#include "platform/dataset.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"
#include "settings/documentfiles.h"
#include "settings/globals.h"
#include "settings/programlog.h"
#include "settings/settingsdialog.h"
#include "settings/tavocontact.h"
#include "settings/webtemplates.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QMimeData>
#include <QPointer>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QWidget>

namespace tavo {

namespace {

// One string does two jobs: the type test looks for a dot plus the lower-case suffix in it, and
// the refusal message shows it as it stands. Entries must therefore be in lower case and start
// with a dot.
const char* const kPersonalizeTypes = ".html,.htm,.txt,.ini";

// The window becomes the parent and so deletes the action. Without a hint Qt falls back on the
// caption for the tooltip.
QAction* toolAction(QWidget* window, const char* name, const QString& caption, const QString& hint)
{
    auto* a = new QAction(caption, window);
    a->setObjectName(QString::fromLatin1(name));
    if (!hint.isEmpty())
        a->setToolTip(hint);
    return a;
}

// A command whose address is a setting that is not set stays disabled.
void needsAddress(QAction* action, const QString& address, const char* variable)
{
    if (!address.isEmpty())
        return;
    action->setEnabled(false);
    action->setToolTip(QStringLiteral("Geen adres ingesteld (%1)").arg(QString::fromLatin1(variable)));
}

} // namespace

// Example: "C:\docs\12__offerte.html" for "Gemeente Noord" loses its folder, then everything up to
// "__", and becomes "offerte-Noord.html".
QString PersonalizedFileName(const QString& documentFile, const QString& contactName)
{
    QString name = documentFile;
    // Outside Windows QFileInfo does not split at backslashes, so the folder would stay in the
    // name without this step.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = QFileInfo(name).fileName();
    QString tail = FilenameTailAfterSeparator(name);
    if (tail.isEmpty())
        tail = name;
    const QString word = CleanFileName(LastWord(contactName.trimmed()));
    // The last dot counts, so "a.b.html" is split into "a.b" and ".html". Without a dot the word
    // simply goes at the end.
    const int dot = tail.lastIndexOf(QLatin1Char('.'));
    const QString ext = dot < 0 ? QString() : tail.mid(dot);
    const QString base = dot < 0 ? tail : tail.left(dot);
    return base + QLatin1Char('-') + word + ext;
}

// Counts depth over the table tags. For a table with one table inside it the depth runs 1, 2, 1,
// 0, and the text from the first start tag up to the tag that reaches 0 is returned. A table that
// is never closed gives an empty result.
QString FirstHtmlTable(const QString& html)
{
    // Up to the end tag of the same depth: a table may hold tables.
    static const QRegularExpression tableTag(QStringLiteral("<(/?)table\\b[^>]*>"),
                                             QRegularExpression::CaseInsensitiveOption);
    qsizetype start = -1;
    int depth = 0;
    for (auto it = tableTag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch tag = it.next();
        if (tag.captured(1).isEmpty()) {
            // Only the step from 0 to 1 sets the start; an inner table must not move it. End tags
            // met at depth 0 are skipped by the test below, so the depth cannot go negative.
            if (depth++ == 0)
                start = tag.capturedStart();
        } else if (depth > 0 && --depth == 0) {
            return html.mid(start, tag.capturedEnd() - start);
        }
    }
    return {};
}

// Walks the tags once and cuts the text between them into cells and rows. Two rows with the cells
// a, b and c, d give "a", tab, "b", newline, "c", tab, "d". The input has to include the outer
// table tag itself, since cells count only at depth 1.
QString HtmlTableAsText(const QString& table)
{
    // The rows and cells of the outer table; a table inside a cell is part
    // of that cell's text.
    static const QRegularExpression tag(QStringLiteral("<(/?)(table|tr|td|th)\\b[^>]*>"),
                                        QRegularExpression::CaseInsensitiveOption);
    QStringList lines;
    QStringList cells;
    bool inRow = false;
    qsizetype cellStart = -1;
    // Does nothing when no cell is open, so it may be called at every tag. HTML allows the end
    // tags of cells and rows to be left out; the next cell, row or table end then closes the open
    // one.
    const auto closeCell = [&](qsizetype at) {
        if (cellStart < 0)
            return;
        // Converting the fragment decodes entities and drops inner tags, and simplified() turns
        // line breaks and tabs into single spaces. A break left inside a cell would split its row
        // in the result.
        QString text =
            QTextDocumentFragment::fromHtml(table.mid(cellStart, at - cellStart)).toPlainText().simplified();
        cells << text.replace(QLatin1Char('\t'), QLatin1Char(' '));
        cellStart = -1;
    };
    // The open cell is closed first, otherwise the last cell would miss its row. A row without
    // cells still gives an empty line, which keeps the row count equal to the table's.
    const auto closeRow = [&](qsizetype at) {
        closeCell(at);
        if (inRow)
            lines << cells.join(QLatin1Char('\t'));
        cells.clear();
        inRow = false;
    };
    int depth = 0;
    for (auto it = tag.globalMatch(table); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const bool closing = !m.captured(1).isEmpty();
        const QString name = m.captured(2).toLower();
        if (name == QLatin1String("table")) {
            if (!closing) {
                ++depth;
            } else if (--depth == 0) {
                // The outer end tag closes the last row, and anything after it is ignored.
                closeRow(m.capturedStart());
                break;
            }
            continue;
        }
        // Tags at depth 2 or more belong to a nested table. Skipping them leaves their markup
        // inside the range of the outer cell, where it is turned into plain text with the rest.
        if (depth != 1)
            continue;
        if (name == QLatin1String("tr")) {
            closeRow(m.capturedStart());
            inRow = !closing;
        } else {
            closeCell(m.capturedStart());
            if (!closing) {
                // A cell that comes without a row tag before it starts a row by itself; otherwise
                // closeRow would throw its text away.
                inRow = true;
                cellStart = m.capturedEnd();
            }
        }
    }
    // Saves the last row when the table has no end tag. After a normal end there is no open row
    // left and this adds nothing.
    closeRow(table.size());
    return lines.join(QLatin1Char('\n'));
}

// The browser page, the user settings and the window parts are kept as references and must outlive
// this object. The widget `window` is the parent both of this object and of the actions.
THtmlTools::THtmlTools(TBrowserPage& browser, TUserSettings& user, HtmlToolsWindow& parts, QWidget* window)
    : QObject(window), m_browser(browser), m_user(user), m_parts(parts), m_window(window)
{
    ActionWWWhelp =
        toolAction(window, "ActionWWWhelp", QStringLiteral("help WWW"), QStringLiteral("Online Help"));
    ActionHelpOnline = toolAction(window, "ActionHelpOnline", QStringLiteral("Help Online"),
                                  QStringLiteral("De website met hulp over Tavo"));
    ActionHelpOnFocused = toolAction(window, "ActionHelpOnFocused", QStringLiteral("Help Nu"),
                                     QStringLiteral("Help bij het schermonderdeel met focus"));
    ActionHelpOnFocused->setShortcut(QKeySequence(Qt::Key_F1));
    ActionWWWhelpPubliceren =
        toolAction(window, "ActionWWWhelpPubliceren", QStringLiteral("WWW help Publiceren"),
                   QStringLiteral("Uitleg bij publiceren"));
    ActionWBSearch = toolAction(window, "ActionWBSearch", QStringLiteral("SearchGoogle"),
                                QStringLiteral("GoogleSearch this site"));
    ActionWBIntranet =
        toolAction(window, "ActionWBIntranet", QStringLiteral("Intranet"), QStringLiteral("Ons Intranet"));
    ActionMypage = toolAction(window, "ActionMypage", QStringLiteral("Mijn Pagina"), QString());
    ActionMypage->setShortcut(QKeySequence(Qt::Key_F12));
    ActionHtmlShowInnerHtml =
        toolAction(window, "ActionHtmlShowInnerHtml", QStringLiteral("ShowInnerHtml"), QString());
    ActionHtmlWebbrowserEdit =
        toolAction(window, "ActionHtmlWebbrowserEdit", QStringLiteral("Edit html"),
                   QStringLiteral("De inhoud van de HTML-editor in de browser naar Memo1"));
    ActionHtmlWebbrowserEdit->setCheckable(true);
    ActionPersonalize =
        toolAction(window, "ActionPersonalize", QStringLiteral("ActionPersonalize"),
                   QStringLiteral("Persoonlijke kopie van dit document voor het gekozen contact"));
    ActionHtmlTableExtract =
        toolAction(window, "ActionHtmlTableExtract", QStringLiteral("Html TabelExtract"),
                   QStringLiteral("De eerste tabel van de pagina naar Memo1 en het klembord"));
    ActionHtmlEdit = toolAction(window, "ActionHtmlEdit", QStringLiteral("Html Edit"),
                                QStringLiteral("Open in Html Editor"));
    // Offered to the highest user level only.
    SetMenuTag(ActionHtmlEdit, 128);
    // A shortcut works only when its action belongs to a widget. Adding these two to the window
    // makes F1 and F12 work even when no menu shows them.
    for (QAction* a : {ActionHelpOnFocused, ActionMypage})
        window->addAction(a);

    const QString help = HelpPagesUrl();
    // The addresses are tested once, here; no code in this class enables a disabled action again.
    needsAddress(ActionWWWhelp, help, kHelpPagesUrlVariable);
    needsAddress(ActionHelpOnline, help, kHelpPagesUrlVariable);
    needsAddress(ActionHelpOnFocused, help, kHelpPagesUrlVariable);
    needsAddress(ActionWWWhelpPubliceren, PublishHelpUrl(), kPublishHelpUrlVariable);
    needsAddress(ActionHtmlEdit, HtmlEditorPageUrl(), kHtmlEditorPageUrlVariable);

    connect(ActionWWWhelp, &QAction::triggered, this, [this] {
        // WebBrowserGoToUrl is given no address, so the box has to be filled before the call.
        m_browser.SetUrlBox(HelpPagesUrl());
        m_browser.WebBrowserGoToUrl();
        m_browser.ShowPage();
        m_browser.Focus();
    });
    connect(ActionHelpOnline, &QAction::triggered, this,
            [this] { m_browser.WebBrowserMainBrowseUrl(HelpPagesUrl()); });
    connect(ActionHelpOnFocused, &QAction::triggered, this,
            [this] { HelpHtml(HelpPagesUrl() + QStringLiteral("index.html")); });
    connect(ActionWWWhelpPubliceren, &QAction::triggered, this, [this] {
        try {
            m_browser.SetUrlBox(PublishHelpUrl());
            m_browser.WebBrowserGoToUrl();
            m_browser.ShowPage();
            m_browser.Focus();
        } catch (...) {
        }
    });
    connect(ActionWBSearch, &QAction::triggered, this, [this] {
        m_browser.SetUrlBox(WebSearchStartUrl());
        m_browser.WebBrowserGoToUrl();
        m_browser.ShowPage();
    });
    connect(ActionWBIntranet, &QAction::triggered, this,
            [this] { m_browser.SetLocalItemIndexpage(QStringLiteral("intranet")); });
    connect(ActionMypage, &QAction::triggered, this,
            [this] { m_browser.SetLocalItemIndexpage(QStringLiteral("Mijn Projecten")); });
    connect(ActionHtmlShowInnerHtml, &QAction::triggered, this, [this] {
        // The engine runs once the browser has been shown; before, no page is there.
        if (!m_browser.View() || !m_browser.View()->EngineStarted()) {
            ShowTimedMessage(QStringLiteral("Geen webpagina in de browser"));
            return;
        }
        m_browser.WebBrowserJSGetInnerHtml();
        emit memoShowRequested();
    });
    connect(ActionHtmlWebbrowserEdit, &QAction::triggered, this, [this] {
        if (!m_browser.View() || !m_browser.View()->EngineStarted()) {
            ShowTimedMessage(QStringLiteral("Geen webpagina in de browser"));
            return;
        }
        m_browser.WebbrowserGetContentbyID();
        emit memoShowRequested();
    });
    connect(ActionPersonalize, &QAction::triggered, this, [this] { ActionPersonalizeExecute(); });
    connect(ActionHtmlTableExtract, &QAction::triggered, this, [this] { ActionHtmlTableExtractExecute(); });
    connect(ActionHtmlEdit, &QAction::triggered, this, [this] { ActionHtmlEditExecute(); });
}

void THtmlTools::ActionHtmlTableExtractExecute()
{
    if (!m_browser.View() || !m_browser.View()->EngineStarted()) {
        ShowTimedMessage(QStringLiteral("Geen webpagina in de browser"));
        return;
    }
    emit userInfo(QStringLiteral("Tabel van de pagina zoeken..."));
    // The answer may come after the window has closed. The QPointer is null by then, whereas a
    // captured `this` would point to a deleted object.
    const QPointer<THtmlTools> self(this);
    m_browser.WebBrowserJSGetInnerHtml([self](const QString& html) {
        if (!self)
            return;
        const QString table = FirstHtmlTable(html);
        if (table.isEmpty()) {
            ShowTimedMessage(QStringLiteral("Geen tabel op deze pagina"));
            return;
        }
        self->m_browser.TellMemo(table);
        // One object carries both formats, so the receiving program picks the one it can read. The
        // clipboard takes ownership of it; it must not be deleted here.
        auto* mime = new QMimeData;
        mime->setHtml(table);
        mime->setText(HtmlTableAsText(table));
        QApplication::clipboard()->setMimeData(mime);
        emit self->userInfo(QStringLiteral("Tabel naar Memo1 en het klembord"));
        emit self->memoShowRequested();
    });
}

void THtmlTools::ActionHtmlEditExecute()
{
    const QString address = HtmlEditorPageUrl();
    TFormBrowser* form = m_parts.BrowserWindow();
    if (address.isEmpty() || !form)
        return;
    HtmlEditorAddress() = address;
    // The window tells this command once a page it asked for is there; its
    // own handling of the loaded page goes first.
    if (!form->property("tavoHtmlEditWatched").toBool()) {
        // The mark lives on the form, so running the command again does not connect a second time,
        // while a newly made form gets its own connection. A double connection would call
        // editorLoaded twice for one page.
        form->setProperty("tavoHtmlEditWatched", true);
        const QPointer<TFormBrowser> window(form);
        connect(form->AdvWebBrowser1, &TWebBrowser::navigateComplete, this, [this, window] {
            if (window)
                editorLoaded(window);
        });
    }
    // Must be set before BrowseUrl, because editorLoaded ignores every completed page while this
    // is false. Other pages opened in the same window are thereby left alone.
    m_editorPending = true;
    form->setWindowTitle(QStringLiteral("Html Editor"));
    form->BrowseUrl(address);
}

void THtmlTools::editorLoaded(TFormBrowser* form)
{
    if (!m_editorPending)
        return;
    // Cleared before the scripts run, so that one request is answered once even if the page
    // navigates again.
    m_editorPending = false;
    const QPointer<THtmlTools> self(this);
    form->AdvWebBrowser1->ExecuteJavaScript(QStringLiteral("document.body ? document.body.innerHTML : ''"),
                                            [self](const QVariant& body) {
                                                if (self)
                                                    self->m_browser.TellMemo(body.toString());
                                            });
    // The element looked up here may be absent; the script then returns an empty text and no
    // message appears. The callback uses no members and needs no guard.
    form->AdvWebBrowser1->ExecuteJavaScript(
        QStringLiteral(
            "(function(){var e=document.getElementById('cke_1_contents');return e?e.innerHTML:'';})()"),
        [](const QVariant& contents) {
            if (!contents.toString().isEmpty())
                ShowMessage(contents.toString());
        });
}

// Returns 0 whatever ShellOpen does, so the result says nothing about success.
int THtmlTools::HelpHtml(const QString& address)
{
    ShellOpen(address);
    return 0;
}

QString THtmlTools::ActionPersonalizeExecute()
{
    const QString file = m_parts.RecordFileSelected();
    const QString types = QString::fromLatin1(kPersonalizeTypes);
    // replace() changes a string in place, so it works on a copy; `file` keeps its own separators
    // for reading and for the messages.
    const QString ext =
        QFileInfo(QString(file).replace(QLatin1Char('\\'), QLatin1Char('/'))).suffix().toLower();
    // The test for an empty suffix is needed because a lone dot does occur in `types` and would
    // pass.
    if (file.isEmpty() || ext.isEmpty() || !types.contains(QLatin1Char('.') + ext)) {
        ShowTimedMessage(QStringLiteral("Error: Only filetype %1").arg(types));
        return {};
    }
    QString text;
    if (!ReadSettingsText(LocalPath(file), text)) {
        ShowTimedMessage(QStringLiteral("Access to %1 failed").arg(file));
        return {};
    }
    // The contact selected in the contacts pane fills the page.
    if (Dataset* contacts = m_parts.ContactsQuery(); contacts && contacts->Active() && !contacts->IsEmpty()) {
        TTavoContact contact;
        contact.DBRead(*contacts);
        SetContactVars(contact);
    }
    TemplateReplaceProjectAndContact(text);
    if (text.contains(QLatin1String("#MESSAGE#"))) {
        // Cancelling the question does not stop the command; the "#MESSAGE#" mark then stays in
        // the saved text.
        QString message = QStringLiteral("Default String");
        if (InputQuery(QStringLiteral("Tekst"), QStringLiteral("Tekst"), message))
            text.replace(QLatin1String("#MESSAGE#"), message);
    }
    // Obtains the contact's name by filling a text that holds nothing but its placeholder, so the
    // file name uses the same value as the page.
    QString contactName = QStringLiteral("#NAAM2#");
    TemplateReplaceProjectAndContact(contactName);
    FileDialogRequest request;
    request.caption = QStringLiteral("Opslaan als");
    request.initialDir = GetMyTavoPort(m_user);
    request.fileName = PersonalizedFileName(file, contactName);
    request.filter = QStringLiteral("html|*.html|htm|*.htm|*.html;*.htm|*.html;*.htm|*.xml|*.xml");
    const QString target = CurrentUserInteraction().SaveFileName(request);
    if (target.isEmpty())
        return {};
    QString error;
    // The copy is written as UTF-8. Only after a successful write is the file announced for
    // import, so the list never gets a path from this command that could not be saved.
    if (!SaveBytesToFile(target, text.toUtf8(), &error)) {
        ShowTimedMessage(QStringLiteral("Access to %1 failed\r\n%2").arg(target, error));
        return {};
    }
    emit importFileAdded(target);
    return target;
}

} // namespace tavo
