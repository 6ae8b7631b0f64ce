#pragma once

// "Thema's": the themes of a project as a check list of names and as a tree
// with check boxes that can be loaded from a tab-indented tree file and
// rearranged by dragging a node onto another (it becomes that node's first
// child). Every node shows the picture of its theme.

#include "settings/imagemodule_ui.h"

#include <QDialog>
#include <QTreeWidget>

class QAction;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tavo {

class TLinkTree;

// The tree of the dialog: drops are only accepted from itself, onto a node
// that is neither the dragged node nor one of its descendants.
class TThemeCheckTree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit TThemeCheckTree(QWidget* parent = nullptr);
    // Whether the node may be dropped on the target.
    static bool CanDrop(const QTreeWidgetItem* dragged, const QTreeWidgetItem* target);
    // Moves the node to become the target's first child, expands the target
    // and selects it; false (nothing moved) when the drop is refused.
    bool MoveToFirstChild(QTreeWidgetItem* dragged, QTreeWidgetItem* target);

protected:
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

class TFormThemeTreeCheck : public QDialog
{
    Q_OBJECT
public:
    explicit TFormThemeTreeCheck(QWidget* parent = nullptr);

    // The picture index of a theme, by its exact caption: -1 for none, 0 for
    // a web user (a caption beginning with ".").
    static int ThemeImageIndex(const QString& caption);
    // The image index a node shows (-1: none).
    static int NodeImageIndex(const QTreeWidgetItem* item);

    // The themes that have a picture, in picture order.
    static QStringList StandardThemes();
    void SetThemes(const QStringList& themes);
    // For each checked theme: a tab and its name; themes separated by a CR.
    QString SelectedThemes() const;
    void CopySelectedThemesClick();
    void ChkBoxAllClick();
    void FormShow();

    // Loads a tab-indented tree file into the tree; false (tree unchanged,
    // message shown) when it cannot be read.
    bool LoadTree(const QString& file);
    // "structure.tre" of the temporary folder.
    void Button1Click();
    void FileOpen1Accept(const QString& file);
    // Every node's picture by its caption.
    void setimages();
    // Shows the image list: node i gets image i (0 past the last but one).
    void BtnTestClick();

    static constexpr int kItemHeight = 13;
    static constexpr int kDesignHeight = 719;

    QListWidget* CheckListBoxThemes = nullptr;
    QAction* CopySelectedThemes = nullptr;
    QCheckBox* ChkBoxAll = nullptr;
    TThemeCheckTree* JvCheckTreeView1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* BtnOpen = nullptr;
    QAction* FileOpen1 = nullptr;
    QPushButton* BtnTest = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    TImageList TopSmallImages{QStringLiteral("TopSmallImages"), 16, 16};

private:
    void setImage(QTreeWidgetItem* item, int index);
};

// Shows the dialog modally over the parent with the standard themes.
void ShowThemeTreeCheck(QWidget* parent);

} // namespace tavo
