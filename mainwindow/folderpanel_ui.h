#pragma once

// The folder panel of the left navigation bar: a source box with the ten
// well-known folders of the current project or user, a folder combo holding
// the shown path and a folder list that follows the combo.

#include <QWidget>

class QComboBox;
class QFileSystemModel;
class QListView;
class QMenu;

namespace tavo {

class TCurrentProject;
class TProgramSettings;

class TFolderPanel : public QWidget
{
    Q_OBJECT
public:
    // `settings`: the run's records, whose folders the source items stand for.
    TFolderPanel(TCurrentProject& project, TProgramSettings& settings, QWidget* parent = nullptr);

    QComboBox* CmbBoxFolderSource = nullptr;
    QComboBox* RzShellComboFolders = nullptr;
    QListView* RzShellListFolders = nullptr;
    QMenu* PopupMenuVstyle = nullptr;

    // Refills the source box with its ten items (no item chosen).
    void CmbBoxFoldersSourceReset();
    // Shows the folder of the chosen item (none chosen: item 0) for the
    // current project and remembers the item in ThisUser.MyFolderindex.
    void CmbBoxFolderSourceChange();
    // The folder a source item stands for (-1: none chosen) for the current
    // project, the item remembered as the user's folder source.
    static QString SourceFolder(int index, TCurrentProject& project, TProgramSettings& settings);
    // The combo and the list show the path (also one that does not exist).
    void SelectFolder(const QString& path);
    QString SelectedFolder() const;
    // The shown folder of the list ("" when its path does not exist).
    QString ListFolder() const;

    // The pop-up menu's view styles: 0 list, 1 details, 2 large icons,
    // 3 small icons.
    void SetViewStyle(int style);
    int ViewStyle() const { return m_viewStyle; }

signals:
    // A click with Alt held on an entry of the list: its full path.
    void previewRequested(const QString& path);
    // A drag moves over the list: the object name of what it comes from
    // ("" for a drag from another program).
    void draggedOver(const QString& source);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QFileSystemModel* model();
    void reportFilesKept(const class QDropEvent& drop);
    TCurrentProject& m_project;
    TProgramSettings& m_settings;
    QFileSystemModel* m_model = nullptr;
    int m_viewStyle = 0;
};

} // namespace tavo
