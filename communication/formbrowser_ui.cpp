/*
 * Shows web pages, local files and PDFs in a window of its own, with an address box, a button bar
 * and a status line. The address box is the hub: the navigation commands put an address in it,
 * then WebBrowserGoToUrl reads it back and hands it to AdvWebBrowser1. The browser answers with
 * beforeNavigate, which records the address through HistoryAdd, and with navigateComplete, which
 * shows the final address and the title. HistoryList and HistoryIndex drive Back and Forward,
 * while the box's drop-down keeps its own list, latest address first.
 */
#include "communication/formbrowser_ui.h"

#include "communication/formsize_ui.h"
#include "platform/inifile.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"
#include "settings/globals.h"
#include "settings/settingsobjects.h"
#include "settings/webtemplates.h"

#include <QAction>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace tavo {

namespace {

// Registers the action with the owner as well, so that a shortcut can work without a menu or bar
// showing the action. An icon name the theme lacks gives an action with text only, and without a
// hint Qt uses the caption as the tooltip.
QAction* browserAction(QWidget* owner, const char* name, const QString& caption, const QString& hint,
                       const char* icon)
{
    auto* a = new QAction(QIcon::fromTheme(QString::fromLatin1(icon)), caption, owner);
    a->setObjectName(QString::fromLatin1(name));
    if (!hint.isEmpty())
        a->setToolTip(hint);
    owner->addAction(a);
    return a;
}

} // namespace

TFormBrowser::TFormBrowser(const TUserSettings& user, QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FormBrowser"));
    setWindowTitle(QStringLiteral("Tavoversie: Preview"));
    resize(900, 700);
    HomeUrl = BrowserHomeUrl();
    SearchStartUrl = WebSearchStartUrl();
    // The window keeps its place in the user's roaming settings file.
    FormSizeBrowser = new TFormSize(this);
    FormSizeBrowser->setObjectName(QStringLiteral("FormSizeBrowser"));
    FormSizeBrowser->SaveKey = QStringLiteral("FormBrowser");
    FormSizeBrowser->MagnetDistance = 32;
    FormSizeBrowser->SaveName = user.Get().RoamingIni;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("MainMenu1"));
    layout->setMenuBar(menu);

    ActionWBStopOrRefresh = browserAction(this, "ActionWBStopOrRefresh", QStringLiteral("Stop"),
                                          QStringLiteral("Stop/Refresh browser"), "view-refresh");
    QAction* refresh =
        browserAction(this, "ActionWBRefresh", QStringLiteral("Ververs"), QString(), "view-refresh");
    refresh->setVisible(false);
    ActionWBHome = browserAction(this, "ActionWBHome", QStringLiteral("Home"), QString(), "go-home");
    ActionWBBack = browserAction(this, "ActionWBBack", QStringLiteral("Terug"),
                                 QStringLiteral("Terug naar vorige browserpagina"), "go-previous");
    ActionWBFwd = browserAction(this, "ActionWBFwd", QStringLiteral("Verder"),
                                QStringLiteral("Verder naar volgende browserpagina"), "go-next");
    ActionWBPrint = browserAction(this, "ActionWBPrint", QStringLiteral("Print"),
                                  QStringLiteral("Webpagina afdrukken"), "document-print");
    QAction* innerHtml =
        browserAction(this, "ActionWBGetInnerHtml", QStringLiteral("WBGetInnerHtml"), QString(), "");
    innerHtml->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    innerHtml->setVisible(false);
    ActionWBSearchG =
        browserAction(this, "ActionWBSearchG", QStringLiteral("Search Google"), QString(), "edit-find");
    QAction* testJs = browserAction(this, "ActionWebBrowsertestJS", QStringLiteral("WebBrowsertestJS"),
                                    QStringLiteral("Test AdvWebbrowserJS"), "");
    testJs->setVisible(false);
    // updateActions sets only Back and Forward, so Home stays disabled for the life of the window.
    // The tooltip names the variable to set.
    if (HomeUrl.isEmpty()) {
        ActionWBHome->setEnabled(false);
        ActionWBHome->setToolTip(QStringLiteral("Geen startpagina ingesteld (%1)")
                                     .arg(QString::fromLatin1(kBrowserHomeUrlVariable)));
    }

    // The menu and the button bar share the same QAction objects, so disabling Home above greys it
    // in both places.
    QMenu* file = menu->addMenu(QStringLiteral("File"));
    file->addAction(ActionWBHome);
    file->addAction(ActionWBPrint);
    // A separate action that passes its trigger on to ActionWBSearchG. Hiding ActionWBSearchG
    // itself would also take its button off the bar.
    QAction* searchItem = file->addAction(ActionWBSearchG->text());
    searchItem->setVisible(false);

    auto* bar = new QHBoxLayout;
    auto* tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("ActionToolBar2"));
    tools->setWindowTitle(QStringLiteral("WebButtons"));
    tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tools->setIconSize(QSize(16, 16));
    tools->addActions(
        {ActionWBStopOrRefresh, ActionWBHome, ActionWBBack, ActionWBFwd, ActionWBPrint, ActionWBSearchG});
    bar->addWidget(tools);
    WebBrowserUrlCmbBox = new QComboBox(this);
    WebBrowserUrlCmbBox->setObjectName(QStringLiteral("WebBrowserUrlCmbBox"));
    WebBrowserUrlCmbBox->setEditable(true);
    // Qt must not add typed text to the list by itself; HistoryAdd fills it and keeps the order.
    WebBrowserUrlCmbBox->setInsertPolicy(QComboBox::NoInsert);
    WebBrowserUrlCmbBox->setToolTip(QStringLiteral("De browserpagina"));
    WebBrowserUrlCmbBox->setAcceptDrops(true);
    // The line edit covers most of the box and would insert dropped text itself. With its drops
    // off, Qt offers them to the combo box, where eventFilter handles them.
    WebBrowserUrlCmbBox->lineEdit()->setAcceptDrops(false);
    WebBrowserUrlCmbBox->installEventFilter(this);
    bar->addWidget(WebBrowserUrlCmbBox, 1);
    m_paramsPanel = new QWidget(this);
    auto* paramsLayout = new QHBoxLayout(m_paramsPanel);
    paramsLayout->setContentsMargins(0, 0, 0, 0);
    WebbrowserCmbBoxParams = new QComboBox(m_paramsPanel);
    WebbrowserCmbBoxParams->setObjectName(QStringLiteral("WebbrowserCmbBoxParams"));
    // The empty first entry stands for no parameters: choosing it strips the part after "#" from
    // the address.
    WebbrowserCmbBoxParams->addItems({QString(), QStringLiteral("#zoom=100,16000,16000"),
                                      QStringLiteral("#zoom=Fit"), QStringLiteral("#zoom=FitV"),
                                      QStringLiteral("#zoom=FitH"), QStringLiteral("#zoom=FitB")});
    paramsLayout->addWidget(WebbrowserCmbBoxParams);
    // Stays hidden until WebBrowserGoToUrl meets a PDF address.
    m_paramsPanel->setVisible(false);
    bar->addWidget(m_paramsPanel);
    layout->addLayout(bar);

    AdvWebBrowser1 = new TWebBrowser(this);
    AdvWebBrowser1->setObjectName(QStringLiteral("AdvWebBrowser1"));
    layout->addWidget(AdvWebBrowser1, 1);
    MemoText = new QPlainTextEdit(this);
    MemoText->setObjectName(QStringLiteral("MemoText"));
    MemoText->setVisible(false);
    layout->addWidget(MemoText);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    layout->addWidget(StatusBar1);

    // The flag must be set before HistoryAdd, which updates the drop-down only when it is set and
    // then clears it. The bool is left as it comes, so this handler cancels no navigation.
    connect(AdvWebBrowser1, &TWebBrowser::beforeNavigate, this, [this](const QString& url, bool&) {
        HistoryUpdate = true;
        HistoryAdd(url);
        WebBrowserBeforeNavigate(WebBrowserUrlCmbBox->currentText());
    });
    connect(AdvWebBrowser1, &TWebBrowser::navigateComplete, this, [this](const QString& url) {
        // Shows the address the browser reports, which can differ from the typed one, for example
        // after a redirect.
        WebBrowserUrlCmbBox->setEditText(url);
        AdvWebBrowser1->ExecuteJavaScript(
            QStringLiteral("function GetHTML(){return document.title;} GetHTML();"),
            [this](const QVariant& title) { PageTitle = title.toString(); });
        Userinfo(QStringLiteral("Download Titel:%1 (%2)").arg(PageTitle, WebBrowserUrlCmbBox->currentText()));
        updateActions();
    });

    const auto reload = [this] { WebBrowserReload(); };
    connect(ActionWBStopOrRefresh, &QAction::triggered, this, reload);
    connect(refresh, &QAction::triggered, this, reload);
    connect(ActionWBHome, &QAction::triggered, this, [this] { WebBrowserGoHome(); });
    connect(ActionWBBack, &QAction::triggered, this, [this] { WebBrowserGoBack(); });
    connect(ActionWBFwd, &QAction::triggered, this, [this] { WebBrowserGoForward(); });
    connect(ActionWBPrint, &QAction::triggered, this, [this] { WebBrowserprint(); });
    // The search page goes through the address box too, because WebBrowserGoToUrl takes its
    // address from there and nowhere else.
    connect(ActionWBSearchG, &QAction::triggered, this, [this] {
        WebBrowserUrlCmbBox->setEditText(SearchStartUrl);
        WebBrowserGoToUrl();
    });
    connect(searchItem, &QAction::triggered, ActionWBSearchG, &QAction::trigger);
    connect(testJs, &QAction::triggered, this, [this] { WebBrowserTestJs(); });
    // The activated signal comes from a choice by the user, not from changes in code, so the
    // insertItem and removeItem calls in HistoryAdd start no navigation.
    connect(WebBrowserUrlCmbBox, qOverload<int>(&QComboBox::activated), this, [this](int) {
        HistoryUpdate = true;
        WebBrowserGoToUrl();
    });
    // With NoInsert, a typed address that is not in the list gives no activated signal, so Enter
    // needs its own handler.
    connect(WebBrowserUrlCmbBox->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        HistoryUpdate = true;
        WebBrowserBeforeNavigate(WebBrowserUrlCmbBox->currentText());
        WebBrowserGoToUrl();
    });
    connect(WebbrowserCmbBoxParams, qOverload<int>(&QComboBox::activated), this, [this](int) {
        WebBrowserAddParameters(WebBrowserUrlCmbBox->currentText(), WebbrowserCmbBoxParams->currentText());
    });
    updateActions();
}

// Nothing is freed by hand: the widgets and actions are children of the window and Qt deletes them
// with it.
TFormBrowser::~TFormBrowser() = default;

void TFormBrowser::Userinfo(const QString& Astr)
{
    StatusBar1->showMessage(Astr);
}

// With three entries, index 0 allows only Forward, index 1 both and index 2 only Back. An empty
// list makes size() - 1 equal to -1, which keeps Forward off.
void TFormBrowser::updateActions()
{
    ActionWBBack->setEnabled(HistoryIndex > 0);
    ActionWBFwd->setEnabled(HistoryIndex >= 0 && HistoryIndex < HistoryList.size() - 1);
}

void TFormBrowser::WebBrowserGoToUrl()
{
    m_stopImage = 4;
    const QString url = WebBrowserUrlCmbBox->currentText().trimmed();
    // The part after "#" is cut off before the test, so "plan.PDF#zoom=Fit" still shows the
    // parameters. An empty address hides the panel and opens nothing.
    m_paramsPanel->setVisible(
        url.section(QLatin1Char('#'), 0, 0).endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive));
    if (!url.isEmpty())
        AdvWebBrowser1->SetURL(url);
    HistoryUpdate = true;
}

void TFormBrowser::WebBrowserGoHome()
{
    if (HomeUrl.isEmpty())
        return;
    WebBrowserUrlCmbBox->setEditText(HomeUrl);
    WebBrowserGoToUrl();
}

// The index moves before the page opens. With A, B, C and index 2, it becomes 1 and B is opened;
// HistoryAdd then finds B at 1, so C remains for Forward.
void TFormBrowser::WebBrowserGoBack()
{
    if (HistoryIndex <= 0)
        return;
    --HistoryIndex;
    WebBrowserUrlCmbBox->setEditText(HistoryList.at(HistoryIndex));
    WebBrowserGoToUrl();
}

void TFormBrowser::WebBrowserGoForward()
{
    if (HistoryIndex < 0 || HistoryIndex >= HistoryList.size() - 1)
        return;
    ++HistoryIndex;
    WebBrowserUrlCmbBox->setEditText(HistoryList.at(HistoryIndex));
    WebBrowserGoToUrl();
}

// Opens what the address box holds, so an address edited but not yet opened is loaded instead of
// the page on screen.
void TFormBrowser::WebBrowserReload()
{
    if (!WebbrowserCmbBoxParams->currentText().isEmpty())
        WebBrowserAddParameters(AdvWebBrowser1->URL(), WebbrowserCmbBoxParams->currentText());
    WebBrowserGoToUrl();
}

// Replaces the part after "#" rather than adding a second one: "plan.pdf#zoom=Fit" with
// "#zoom=FitH" becomes "plan.pdf#zoom=FitH". The address comes from the box, not from the first
// argument.
void TFormBrowser::WebBrowserAddParameters(const QString&, const QString& Aparameters)
{
    QString text = WebBrowserUrlCmbBox->currentText();
    const int hash = text.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        text.truncate(hash);
    WebBrowserUrlCmbBox->setEditText(text + Aparameters);
    WebBrowserGoToUrl();
}

void TFormBrowser::WebBrowser2DownloadBegin()
{
    Userinfo(QStringLiteral("Lezen... ") + AdvWebBrowser1->URL());
    m_stopImage = 4;
}

void TFormBrowser::WebBrowserBeforeNavigate(const QString& AUrl)
{
    WebBrowser2DownloadBegin();
    WebBrowserUrlCmbBox->setEditText(AUrl);
    // Extends the message WebBrowser2DownloadBegin has just set, so that call must come first. The
    // line then holds both the browser's own address and the new one.
    Userinfo(StatusBar1->currentMessage() + QStringLiteral("New:") + AUrl);
}

void TFormBrowser::WebBrowserLoadFromFile(const QString& Afilename)
{
    AdvWebBrowser1->LoadFile(Afilename);
}

void TFormBrowser::WebBrowserLoadHtml(const QString& Ahtml)
{
    AdvWebBrowser1->LoadHTML(Ahtml);
}

void TFormBrowser::WebBrowserprint()
{
    AdvWebBrowser1->ExecuteJavaScript(QStringLiteral("window.print();"));
}

void TFormBrowser::WebBrowserTestJs()
{
    // The height arrives in the callback, which captures nothing of the window and so does not
    // depend on it.
    AdvWebBrowser1->ExecuteJavaScript(
        QStringLiteral("function getH(){return document.documentElement.scrollHeight;};getH();"),
        [](const QVariant& height) { ShowMessage(height.toString()); });
}

// Keeps each address once in HistoryList, which lets indexOf give a single position for Back and
// Forward.
void TFormBrowser::HistoryAdd(const QString& Url)
{
    const int at = HistoryList.indexOf(Url);
    if (at < 0) {
        // A new address drops the entries ahead of the current one: A, B, C at index 0 plus D
        // becomes A, D with index 1.
        if (HistoryIndex >= 0 && HistoryIndex < HistoryList.size() - 1)
            HistoryList.erase(HistoryList.begin() + HistoryIndex + 1, HistoryList.end());
        HistoryList.append(Url);
        HistoryIndex = HistoryList.size() - 1;
    } else {
        // A known address only moves the index. Opening A again from A, B, C at index 2 gives
        // index 0, with B and C now ahead.
        HistoryIndex = at;
    }
    if (HistoryUpdate) {
        HistoryUpdate = false;
        // MatchFixedString alone ignores case; the extra flag keeps addresses that differ only in
        // case apart, as indexOf does above.
        const int item = WebBrowserUrlCmbBox->findText(Url, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        // An entry further down moves to the top, one already at 0 stays, and an unknown one (-1)
        // is only inserted.
        if (item > 0)
            WebBrowserUrlCmbBox->removeItem(item);
        if (item != 0)
            WebBrowserUrlCmbBox->insertItem(0, Url);
    }
    updateActions();
}

void TFormBrowser::BrowseUrl(const QString& url)
{
    WebBrowserUrlCmbBox->setEditText(url);
    // A hidden window leaves the opening to showEvent; calling WebBrowserGoToUrl here as well
    // could load the page twice.
    if (isVisible())
        WebBrowserGoToUrl();
    else
        show(); // which opens the address
    raise();
    activateWindow();
}

void TFormBrowser::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // An address set while the window was hidden is opened now.
    const QString wanted = WebBrowserUrlCmbBox->currentText().trimmed();
    // The typed text is first turned into the browser's form of an address, so that showing the
    // window again does not reload a page it already has.
    if (!wanted.isEmpty() && AdvWebBrowser1->URL() != TWebBrowser::AddressToUrl(wanted).toString())
        WebBrowserGoToUrl();
}

// Lists what is dropped on the address box in MemoText; the address stays as it is and nothing is
// opened.
bool TFormBrowser::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == WebBrowserUrlCmbBox) {
        if (event->type() == QEvent::DragEnter) {
            // Without accepting the enter event Qt would not deliver the drop. Content of every
            // type is accepted here and sorted out at the drop.
            static_cast<QDragEnterEvent*>(event)->acceptProposedAction();
            return true;
        }
        if (event->type() == QEvent::Drop) {
            const QMimeData* data = static_cast<QDropEvent*>(event)->mimeData();
            MemoText->clear();
            const QList<QUrl> urls = data->urls();
            // True only when there are addresses and all are local files. One file with one web
            // address therefore counts as "url", and both are written in full; without addresses
            // the plain text is taken.
            bool files = !urls.isEmpty();
            for (const QUrl& u : urls)
                files = files && u.isLocalFile();
            if (files) {
                for (const QUrl& u : urls)
                    MemoText->appendPlainText(u.toLocalFile());
                Userinfo(QStringLiteral("files"));
            } else if (!urls.isEmpty()) {
                for (const QUrl& u : urls)
                    MemoText->appendPlainText(u.toString());
                Userinfo(QStringLiteral("url"));
            } else {
                MemoText->appendPlainText(data->text());
            }
            static_cast<QDropEvent*>(event)->acceptProposedAction();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tavo
