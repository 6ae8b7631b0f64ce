#pragma once

// The commands over the files of the grid's selected documents: "Export All
// Files", "Export Files" and "Export Records" (a copy script into folders
// named by the export formula), "(Plak files in Directory)" and "FileSelectie"
// (the files on the clipboard). The window owns one and hands out the
// selection's files to its other features.

#include <QList>
#include <QObject>
#include <QPair>
#include <QStringList>

class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTabWidget;

namespace tavo {

class TDatamoduleTavo;
class TGridPage;
class TRecordFileList;
class TWindowStatus;

struct TDocExportParts
{
    TDatamoduleTavo* datamodule = nullptr;
    TRecordFileList* recordFiles = nullptr;
    TGridPage* gridPage = nullptr;
    QTabWidget* pages = nullptr;    // PageControlMain
    QLineEdit* formula = nullptr;   // Edit1, the export formula
    QPlainTextEdit* memo = nullptr; // Memo1
    QLabel* streamLabel = nullptr;  // LabelMenu
    TWindowStatus* status = nullptr;
};

class TDocExportCommands : public QObject
{
    Q_OBJECT
public:
    TDocExportCommands(const TDocExportParts& parts, QObject* parent);

    // The commands into the expert menu; "(Plak files in Directory)" also
    // into the grid's popup.
    void CreateActions(QMenu* expert);

    // Every file of the grid's selected rows (the current row when none is
    // selected), each with its record's correspondent.
    QList<QPair<QString, QString>> SelectedRowFiles();
    QStringList SelectedFiles();

    // "Export All Files" / "Export Files" / "Export Records": the selected
    // rows' documents (all, or only those ticked for publication) as a copy
    // script into folders named by the formula box.
    void TavoDocExport(bool recordsOnly, bool tickedOnly = false);
    // "(Plak files in Directory)": the selection's files on the clipboard.
    void ActionCopyFileLIstToClipboardExecute();
    // "FileSelectie": the selection's files in Memo1 and on the clipboard.
    void ActionSelectionToClipboardExecute();

private:
    TDocExportParts m_parts;
};

} // namespace tavo
