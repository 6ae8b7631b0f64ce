/*
 * Lets the version logic ask the user things through three widgets it is handed and does not own:
 * the file list, the record editor and the drawings grid. The widgets must outlive this object.
 */
#include "drawingregister/versiondialogs_ui.h"

#include "drawingregister/lodradialogs_ui.h"

#include "foundation/dbgrid_ui.h"
#include "foundation/recordeditor_ui.h"

namespace tavo {

TVersionDialogsUi::TVersionDialogsUi(TFormDlgListbox& files, TFormDBEdit& editor, TDBGrid& drawings)
    : m_files(files), m_editor(editor), m_drawings(drawings)
{
}

bool TVersionDialogsUi::PickFiles(const QString& ACaption, QStringList& AFiles, QList<bool>& ATicked)
{
    m_files.ShowAs(ACaption, QStringLiteral("Alle Bestanden"));
    m_files.SetItems(AFiles, ATicked);
    if (m_files.exec() != QDialog::Accepted)
        return false;
    // Written only after OK, so a cancelled dialog leaves the caller's ticks as they were.
    ATicked = m_files.Ticked();
    return true;
}

bool TVersionDialogsUi::EditRecord(Dataset& ADataset, const QString& ACaption, const QString& AOptions)
{
    m_editor.setWindowTitle(ACaption);
    // The document id and its date, the last two fields, stay out of view.
    const int result = m_editor.EditRecord(ADataset, 2, AOptions);
    // The editor belongs to the caller, so its usual title comes back whether or not the user
    // accepted.
    m_editor.setWindowTitle(QStringLiteral("Edit Record"));
    return result == QDialog::Accepted;
}

QList<QByteArray> TVersionDialogsUi::SelectedDrawings() const
{
    return m_drawings.SelectedRows();
}

} // namespace tavo
