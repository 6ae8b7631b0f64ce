#pragma once

// A plain read-only grid over the database module's scratch query: the
// caller fills and opens the query, sets the caption and shows the window.

#include <QDialog>

class QLabel;

namespace tavo {

class Dataset;
class TDBGrid;

class TFormQuery1 : public QDialog
{
    Q_OBJECT
public:
    explicit TFormQuery1(Dataset& scratch, QWidget* parent = nullptr);

    TDBGrid* Grid() const { return m_grid; }
    QLabel* PanelTop() const { return m_top; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    Dataset& m_scratch;
    QLabel* m_top = nullptr;
    TDBGrid* m_grid = nullptr;
};

} // namespace tavo
