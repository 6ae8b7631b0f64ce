#pragma once

// The window's side of a drawing's versions: the list dialog in which the
// user ticks the files to delete, the record editor of a new change, and
// the drawings selected in the grid.

#include "drawingregister/drawingversions.h"

namespace tavo {

class TDBGrid;
class TFormDBEdit;
class TFormDlgListbox;

class TVersionDialogsUi : public TVersionDialogs
{
public:
    TVersionDialogsUi(TFormDlgListbox& files, TFormDBEdit& editor, TDBGrid& drawings);

    bool PickFiles(const QString& ACaption, QStringList& AFiles, QList<bool>& ATicked) override;
    bool EditRecord(Dataset& ADataset, const QString& ACaption, const QString& AOptions) override;
    QList<QByteArray> SelectedDrawings() const override;

private:
    TFormDlgListbox& m_files;
    TFormDBEdit& m_editor;
    TDBGrid& m_drawings;
};

} // namespace tavo
