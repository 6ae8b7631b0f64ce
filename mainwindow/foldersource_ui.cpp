/*
 * Keeps the folder choice in m_index, m_paths and m_shown until Attach hands it to a panel; after
 * that the calls go to the panel's own box. Set leads to Change, which works out the folder to
 * show.
 */
#include "mainwindow/foldersource_ui.h"

#include "mainwindow/folderpanel_ui.h"
#include "mainwindow/streamfolders.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace tavo {

void TFolderSource::Attach(TFolderPanel* panel)
{
    m_panel = panel;
    {
        // Keeps the box's change signals quiet while the kept index goes in; the folder to select
        // comes from m_shown below.
        const QSignalBlocker block(panel->CmbBoxFolderSource);
        panel->CmbBoxFolderSource->setCurrentIndex(m_index);
    }
    for (const QString& path : std::as_const(m_paths))
        if (panel->RzShellComboFolders->findText(path) < 0)
            panel->RzShellComboFolders->addItem(path);
    if (m_shown)
        panel->SelectFolder(*m_shown);
    m_paths.clear();
    m_shown.reset();
}

int TFolderSource::Index() const
{
    return m_panel ? m_panel->CmbBoxFolderSource->currentIndex() : m_index;
}

QString TFolderSource::Text() const
{
    if (m_panel)
        return m_panel->CmbBoxFolderSource->currentText();
    const QStringList items = FolderSourceItems();
    return m_index >= 0 && m_index < items.size() ? items[m_index] : QString();
}

void TFolderSource::Set(int index)
{
    if (index < 0 || index >= FolderSourceItems().size())
        return;
    // Without a panel no box can signal the change, so Change is called here, and only for a new
    // index.
    if (m_panel) {
        m_panel->CmbBoxFolderSource->setCurrentIndex(index);
    } else if (index != m_index) {
        m_index = index;
        Change();
    }
}

void TFolderSource::Reset()
{
    if (m_panel)
        m_panel->CmbBoxFoldersSourceReset();
    else
        m_index = -1;
}

void TFolderSource::Change()
{
    if (m_panel) {
        m_panel->CmbBoxFolderSourceChange();
        return;
    }
    // The hidden pane's folder follows as the panel's would; the list reads
    // it when the pane is made.
    const QString folder = TFolderPanel::SourceFolder(m_index, m_project, m_settings);
    // Asking for A, B and A again keeps the paths A, B, with A as the shown one.
    if (!m_paths.contains(folder))
        m_paths << folder;
    m_shown = folder;
}

} // namespace tavo
