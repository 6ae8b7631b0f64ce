#pragma once

// TFormBrowser: a browser window of its own, around the embedded browser:
// an address box with the visited addresses most recent first, PDF view
// parameters, back and forward over the window's own history, home,
// reload, print, and the page title in the status bar. The window keeps its
// place in the user's settings file.

#include "foundation/webbrowser_ui.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QAction;
class QComboBox;
class QPlainTextEdit;
class QStatusBar;

namespace tavo {

class TFormSize;
class TUserSettings;

class TFormBrowser : public QWidget
{
    Q_OBJECT
public:
    // The window keeps its place in `user`'s roaming settings file.
    explicit TFormBrowser(const TUserSettings& user, QWidget* parent = nullptr);
    ~TFormBrowser() override;

    QStringList HistoryList;
    int HistoryIndex = -1;
    bool HistoryUpdate = false;
    // The last page title the browser handed back.
    QString PageTitle;
    // The home page (a setting; "" leaves Home disabled).
    QString HomeUrl;
    QString SearchStartUrl;

    void Userinfo(const QString& Astr);
    void WebBrowserGoToUrl();
    void WebBrowserGoHome();
    void WebBrowserGoForward();
    void WebBrowserGoBack();
    void WebBrowserReload();
    void WebBrowserAddParameters(const QString& Aurl, const QString& Aparameters);
    void WebBrowserBeforeNavigate(const QString& AUrl);
    void WebBrowser2DownloadBegin();
    void WebBrowserLoadFromFile(const QString& Afilename);
    void WebBrowserLoadHtml(const QString& Ahtml);
    void WebBrowserprint();
    void WebBrowserTestJs();
    void HistoryAdd(const QString& Url);
    // Opens the address in the window, shown in front.
    void BrowseUrl(const QString& url);

    TWebBrowser* AdvWebBrowser1 = nullptr;
    QComboBox* WebBrowserUrlCmbBox = nullptr;
    QComboBox* WebbrowserCmbBoxParams = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QPlainTextEdit* MemoText = nullptr;
    QAction* ActionWBHome = nullptr;
    QAction* ActionWBBack = nullptr;
    QAction* ActionWBFwd = nullptr;
    QAction* ActionWBPrint = nullptr;
    QAction* ActionWBStopOrRefresh = nullptr;
    QAction* ActionWBSearchG = nullptr;
    TFormSize* FormSizeBrowser = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateActions();
    QWidget* m_paramsPanel = nullptr;
    int m_stopImage = 4;
};

} // namespace tavo
