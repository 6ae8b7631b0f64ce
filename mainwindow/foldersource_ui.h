#pragma once

// The navigator's "Mappen" pane is made when first shown, but its source box
// (which folder tree the pane shows) is set and read from the start: by the
// user's settings, by project changes and by streams that follow a folder.
// This object answers for the box while the pane is not made, keeping the
// choice and the folders asked for, and hands them to the pane when it is.

#include <QString>
#include <QStringList>

#include <optional>

namespace tavo {

class TCurrentProject;
class TProgramSettings;
class TFolderPanel;

class TFolderSource
{
public:
    // The folders are those of the project.
    TFolderSource(TCurrentProject& project, TProgramSettings& settings)
        : m_project(project), m_settings(settings)
    {
    }

    // The pane's panel from now on; what was kept shows in it.
    void Attach(TFolderPanel* panel);

    // The source box's item (-1 none) and its text.
    int Index() const;
    QString Text() const;
    // Chooses an item; the shown folder follows it.
    void Set(int index);
    // Empties the choice.
    void Reset();
    // The chosen source's folder shown again (for the current project).
    void Change();

private:
    TCurrentProject& m_project;
    TProgramSettings& m_settings;
    TFolderPanel* m_panel = nullptr;
    int m_index = -1;
    QStringList m_paths;            // the folders asked for, in their order
    std::optional<QString> m_shown; // the last of them shown
};

} // namespace tavo
