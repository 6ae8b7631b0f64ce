/*
 * Shows files, addresses and short HTML texts in a second browser inside a navigator pane that is
 * built late. Attach registers the pane and makes the Preview command; Build creates the browser
 * and address box, and ensureView asks the lazy pane for them when they are needed. Texts pass
 * through loadHtml, which remembers them until there is a view. File names enter through
 * PreviewFilename or PreviewFileInBrowser and reach the browser in Webbrowser2preview, which does
 * nothing unless the pane is in front. WatchFileList must have run before the file list's commands
 * can work, as they read its parts.
 */
#include "mainwindow/previewbrowser_ui.h"

#include "database/sqlreportfile.h"
#include "foundation/formplacement_ui.h"
#include "foundation/lazypage_ui.h"
#include "mainwindow/browserpage_ui.h"
#include "mainwindow/browserrules.h"
#include "mainwindow/windowstatus_ui.h"
#include "platform/hooks.h"
#include "platform/userinteraction.h"
#include "settings/programlog.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QToolBox>
#include <QVBoxLayout>

namespace tavo {

TPreviewBrowser::TPreviewBrowser(TBrowserPage& mainBrowser, TWindowStatus& status)
    : m_main(mainBrowser), m_status(status)
{
}

// Nothing is built here beyond the command, so that it can go into menus and be switched while the
// pane is still empty.
void TPreviewBrowser::Attach(TLazyPage* pane, QToolBox* navBar)
{
    m_pane = pane;
    m_lazyPane = pane;
    m_navBar = navBar;
    createAction(pane);
}

// Attach and Build both call this; the guard keeps the first action, so its checked state and
// connections survive the later building of the pane.
void TPreviewBrowser::createAction(QWidget* pane)
{
    if (ActionPreviewShow)
        return;
    ActionPreviewShow = new QAction(QStringLiteral("Preview"), pane);
    ActionPreviewShow->setObjectName(QStringLiteral("ActionPreviewShow"));
    ActionPreviewShow->setToolTip(QStringLiteral("Optimaal voor Preview"));
    ActionPreviewShow->setCheckable(true);
    // Connected to triggered and not to toggled, so a setChecked from code changes the state
    // without switching panes or asking for files.
    connect(ActionPreviewShow, &QAction::triggered, this, [this](bool on) { actionPreviewShowExecute(on); });
}

// Relies on Ensure leading to Build, which sets m_view. Without an attached pane nothing is made,
// and View and UrlBox then return null.
void TPreviewBrowser::ensureView() const
{
    if (!m_view && m_lazyPane)
        m_lazyPane->Ensure();
}

TWebBrowser* TPreviewBrowser::View() const
{
    ensureView();
    return m_view;
}

QComboBox* TPreviewBrowser::UrlBox() const
{
    ensureView();
    return m_urls;
}

void TPreviewBrowser::Build(QWidget* pane, QToolBox* navBar)
{
    m_pane = pane;
    m_navBar = navBar;
    auto* layout = qobject_cast<QBoxLayout*>(pane->layout());
    if (!layout)
        layout = new QVBoxLayout(pane);
    createAction(pane);

    auto* bar = new QHBoxLayout;
    auto* check = new QCheckBox(QStringLiteral("Preview"), pane);
    check->setObjectName(QStringLiteral("CheckBoxPreview"));
    check->setToolTip(ActionPreviewShow->toolTip());
    // Check box and action mirror each other without a loop: a click checks the box and triggers
    // the action, whose toggled signal sets the box to the state it already has, and clicked is
    // not emitted by setChecked. The box copies the action's state first, since the command may
    // have been switched on before the pane was built.
    connect(check, &QCheckBox::clicked, ActionPreviewShow, &QAction::trigger);
    check->setChecked(ActionPreviewShow->isChecked());
    connect(ActionPreviewShow, &QAction::toggled, check, &QCheckBox::setChecked);
    m_urls = new QComboBox(pane);
    m_urls->setObjectName(QStringLiteral("CmbBoxUrls2"));
    m_urls->setEditable(true);
    // A typed address is not added to the list. Enter sends it straight to the browser, while
    // picking an entry goes through PreviewFilename.
    m_urls->setInsertPolicy(QComboBox::NoInsert);
    m_urls->lineEdit()->setPlaceholderText(QStringLiteral("<url>"));
    bar->addWidget(check);
    bar->addWidget(m_urls, 1);
    layout->insertLayout(0, bar);

    m_view = new TWebBrowser(pane);
    m_view->setObjectName(QStringLiteral("AdvWebBrowser2"));
    m_view->setMinimumHeight(200);
    connect(m_view, &TWebBrowser::beforeNavigate, this,
            [this](const QString& url, bool& cancel) { beforeNavigate(url, cancel); });
    connect(m_view, &TWebBrowser::navigateComplete, this, &TPreviewBrowser::gridFocusRequested);
    layout->insertWidget(1, m_view, 1);
    // What the preview was asked to show before it was made.
    m_view->LoadHTML(m_html);

    connect(m_urls, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { PreviewFilename(m_urls->itemText(index)); });
    connect(m_urls->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { m_view->SetURL(m_urls->currentText()); });
    connect(m_urls, &QComboBox::editTextChanged, this,
            [](const QString& text) { LogLine(QStringLiteral("urls2Change:") + text); });
}

// Keeps a pointer to parts, not a copy, so the object must outlive the use of these commands and
// connections. The handlers use it unchecked, which is why it is stored first.
void TPreviewBrowser::WatchFileList(QAbstractItemView* list, QMenu* popup, const PreviewWindowParts& parts)
{
    m_parts = &parts;
    auto* local = new QAction(QStringLiteral("Bekijk preview lokaal"), popup);
    local->setObjectName(QStringLiteral("Bekijkpreviewlokaal1"));
    connect(local, &QAction::triggered, this, [this] {
        const QString file = m_parts->RecordFileSelected();
        if (!file.isEmpty())
            PreviewFilename(file);
    });
    auto* published = new QAction(QStringLiteral("Bekijk publicatie in Browsertab"), popup);
    published->setObjectName(QStringLiteral("DocsViewInWebBrowser"));
    connect(published, &QAction::triggered, this, [this] {
        const QString file = m_parts->RecordFileSelected();
        if (file.isEmpty())
            AdvWebBrowser2showblank();
        else
            PreviewFileInBrowser(file);
    });
    auto* web = new QAction(QStringLiteral("Open Doc In Browsertab"), popup);
    web->setObjectName(QStringLiteral("ActionOpenDocInBrowserTab"));
    connect(web, &QAction::triggered, this, [this] {
        const QString file = m_parts->RecordFileSelected();
        if (file.isEmpty()) {
            ShowTimedMessage(QStringLiteral("Selecteer eerst een bestand svp"));
            return;
        }
        const QString link = m_parts->WebDocLink(file);
        if (link.isEmpty())
            return;
        m_main.WebBrowserMainBrowseUrl(link);
        m_status.Userinfo(QStringLiteral("Opened link to:") + link);
    });
    popup->addSeparator();
    // A fill emits this signal again and again, so the first row queues one preview and the others
    // return: 30 rows inserted in one go give one preview. The zero timer fires once control is
    // back in the event loop, when the selected file can be read from the filled list.
    popup->addActions({local, published, web});
    // With previews on, the record's current file once the list is filled.
    connect(list->model(), &QAbstractItemModel::rowsInserted, this, [this] {
        if (m_previewQueued || !ActionPreviewShow)
            return;
        // The tests are ordered by cost: the keys are asked for only when previews are off and the
        // list allows Alt.
        if (!ActionPreviewShow->isChecked() && !(m_parts->AltPreviews() && (heldKeys() & Qt::AltModifier)))
            return;
        m_previewQueued = true;
        QTimer::singleShot(0, this, [this] {
            // Cleared before previewing, so rows inserted from here on can queue a new preview.
            m_previewQueued = false;
            const QString file = m_parts->RecordFileSelected();
            if (!file.isEmpty())
                PreviewFilename(file);
        });
    });
}

// With previews off and Alt not held, no preview gets queued and each new row comes here again.
// The answer is therefore kept until the event loop runs: 500 rows added in one go ask the display
// once.
Qt::KeyboardModifiers TPreviewBrowser::heldKeys()
{
    if (!m_keysAsked) {
        m_keys = m_parts->HeldKeys();
        m_keysAsked = true;
        QTimer::singleShot(0, this, [this] { m_keysAsked = false; });
    }
    return m_keys;
}

bool TPreviewBrowser::PreviewIsActive() const
{
    return m_navBar && m_pane && m_navBar->currentWidget() == m_pane;
}

void TPreviewBrowser::ShowPreviewOn()
{
    ensureView();
    if (m_navBar && m_pane && m_navBar->currentWidget() != m_pane)
        m_navBar->setCurrentWidget(m_pane);
}

void TPreviewBrowser::ShowPreviewReset()
{
    m_main.SetUrlBox(QStringLiteral("_blank"));
}

void TPreviewBrowser::AdvWebBrowser2showblank()
{
    m_shownText.clear();
    loadHtml(QString::fromLatin1(kBlankHtml));
}

void TPreviewBrowser::ShowText(const QString& html)
{
    m_shownText = html;
    loadHtml(html);
}

// The text is stored even when there is no view yet, and Build loads it from m_html. ShownText
// does not follow texts that are passed here directly, such as a report's.
void TPreviewBrowser::loadHtml(const QString& html)
{
    m_html = html;
    if (m_view)
        m_view->LoadHTML(html);
}

// The pane comes to the front before the files are requested, because Webbrowser2preview ignores
// files while another pane is current. Switching off resets the main browser's address box and
// leaves the preview's contents alone.
void TPreviewBrowser::actionPreviewShowExecute(bool on)
{
    if (!on) {
        ShowPreviewReset();
        return;
    }
    ShowPreviewOn();
    emit recordFilesRequested();
}

void TPreviewBrowser::PreviewFilename(const QString& fileName)
{
    LogLine(QStringLiteral("Previewfilename(%1)").arg(fileName));
    const QString ext = AddressFileExt(fileName).toLower();
    if (ext != QLatin1String(".sql") && ext != QLatin1String(".sqlx")) {
        ShowPreviewOn();
        if (m_urls)
            m_urls->setEditText(fileName);
        Webbrowser2preview(fileName);
        return;
    }
    // A report file: its text in the preview, and a question before it runs.
    // An enciphered report may be run by everyone but read only by experts.
    QStringList lines;
    QString error;
    if (!LoadSqlReportFile(fileName, lines, &error)) {
        ShowTimedMessage(error);
        return;
    }
    if (ext == QLatin1String(".sqlx") && !ExpertMode())
        lines = QStringList{QStringLiteral("(versleuteld rapport)")};
    // Escaping keeps SQL readable as text: "a < 5" becomes "a &lt; 5" instead of opening a tag.
    // The text is loaded before the question, and a yes passes on the file name, not these lines,
    // so hiding them does not affect the run.
    for (QString& line : lines)
        line = line.toHtmlEscaped() + QStringLiteral("<br>");
    loadHtml(QStringLiteral("Test:%1<br>").arg(lines.join(QString())));
    if (MessageDlg(QStringLiteral("SQL uitvoeren"), MsgDlgType::mtInformation, mbYes | mbNo) == mrYes) {
        emit sqlReportRequested(fileName);
    } else {
        loadHtml(QStringLiteral("SQL canceled"));
    }
}

void TPreviewBrowser::PreviewFileInBrowser(const QString& fileName)
{
    m_main.SetTabbrowser();
    LogLine(QStringLiteral("Previewfilename(%1)").arg(fileName));
    ShowPreviewOn();
    m_main.UrlHistoryAdd(m_main.UrlBox(), fileName);
    m_status.Userinfo(QStringLiteral("Preview:%1").arg(m_main.Url()));
    Webbrowser2preview(fileName);
}

// Callers bring the pane forward first, since a hidden or missing view makes this return at once.
// A type the browser cannot show gets an explanatory text instead, unless the name is empty.
void TPreviewBrowser::Webbrowser2preview(const QString& fileName)
{
    if (!PreviewIsActive() || !m_view || !m_view->isVisible())
        return;
    SafeFocus(m_view);
    LogLine(QStringLiteral("Focus1:%1").arg(m_view->objectName()));
    if (PreviewShows(fileName)) {
        LogLine(QStringLiteral("(Webbrowserpreview(%1):start)").arg(fileName));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_view->Navigate(fileName);
        QApplication::restoreOverrideCursor();
        LogLine(QStringLiteral("Webbrowser2preview(%1):end").arg(m_main.Url()));
    } else if (!fileName.isEmpty()) {
        loadHtml(PreviewNotShownHtml(fileName));
    }
    LogLine(QStringLiteral("Focus2:%1").arg(m_view->objectName()));
}

void TPreviewBrowser::beforeNavigate(const QString& url, bool& cancel)
{
    // Matches anywhere in the address and in either case, so ".sqlx" and "A.SQL" count too. The
    // main browser's box is filled before WebBrowserGoToUrl, which takes no address as an
    // argument.
    if (url.contains(QLatin1String(".sql"), Qt::CaseInsensitive)) {
        // Reports go by the main browser's rules.
        cancel = true;
        m_main.ShowPage();
        m_main.SetUrlBox(url);
        m_main.WebBrowserGoToUrl();
        m_main.Focus();
        return;
    }
    cancel = !PreviewNavigationAllowed(url);
}

} // namespace tavo
