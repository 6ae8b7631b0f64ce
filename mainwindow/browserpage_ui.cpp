#include "mainwindow/browserpage_ui.h"

#include "platform/localpath.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <initializer_list>

namespace tavo {

void TBrowserPage::Build(QTabWidget* tabs, const QString& caption)
{
    m_tabs = tabs;
    auto* page = new QWidget(tabs);
    m_page = page;
    page->setObjectName(QStringLiteral("TabSheetBrowser"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* bar = new QHBoxLayout;
    auto* favorites = new QComboBox(page);
    favorites->setObjectName(QStringLiteral("ComboBoxWBFavorites"));
    favorites->setMinimumWidth(150);
    m_urls = new QComboBox(page);
    m_urls->setObjectName(QStringLiteral("CmbboxUrls1"));
    m_urls->setEditable(true);
    bar->addWidget(favorites);
    bar->addWidget(m_urls, 1);
    // Without the embedded web browser there is nothing to browse to.
    for (QWidget* w : std::initializer_list<QWidget*>{favorites, m_urls}) {
        w->setEnabled(false);
        w->setToolTip(QStringLiteral("Webbrowser: nog niet beschikbaar in deze versie"));
    }
    layout->addLayout(bar);
    m_view = new QTextBrowser(page);
    m_view->setObjectName(QStringLiteral("AdvWebBrowser1"));
    m_view->setOpenLinks(false);
    layout->addWidget(m_view, 1);
    tabs->addTab(page, caption);
}

QTextBrowser* TBrowserPage::View() const
{
    return m_view;
}

bool TBrowserPage::IsVisible() const
{
    return m_tabs && m_page && m_tabs->currentWidget() == m_page;
}

void TBrowserPage::ShowPage()
{
    if (m_tabs && m_page)
        m_tabs->setCurrentWidget(m_page);
}

void TBrowserPage::Focus()
{
    if (m_view)
        m_view->setFocus();
}

void TBrowserPage::SetUrlBox(const QString& url)
{
    if (m_urls)
        m_urls->setEditText(url);
}

QString TBrowserPage::Url() const
{
    return m_urls ? m_urls->currentText() : QString();
}

void TBrowserPage::BrowseLocalPage(const QString& fileName)
{
    ShowPage();
    SetUrlBox(fileName);
    if (m_view)
        m_view->setSource(QUrl::fromLocalFile(LocalPath(fileName)));
    Focus();
}

} // namespace tavo
