#pragma once

// The designer of the print-report templates: the page with its bands
// (page header, column header, data, group header and footer, summary, page
// footer) drawn one below the other, the text objects placed in them. A
// text object is moved with the mouse or placed and sized in millimetres,
// and holds text with field expressions ([frxDBDataset1."prnr"]) and
// report variables ([Titel]); "Opslaan" writes the template file the print
// reports read.

#include "database/printtemplate.h"

#include <QDialog>

class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QStackedWidget;

namespace tavo {

class TFormReportDesigner : public QDialog
{
    Q_OBJECT
public:
    // `fileName` is the template's local path (a new template when it does
    // not exist); `fields` the names the data offers.
    TFormReportDesigner(const QString& fileName, const QStringList& fields, QWidget* parent = nullptr);

    const TReportTemplate& Template() const { return m_template; }
    QString FileName() const { return m_fileName; }
    bool Modified() const { return m_modified; }
    // True while the template has no file yet.
    bool IsNew() const { return m_new; }

    // Selects band `band` (and object `object` in it, -1: the band only).
    void Select(int band, int object = -1);
    int SelectedBand() const { return m_band; }
    int SelectedObject() const { return m_object; }

    // The commands, also on the tool bar.
    void AddBand(TReportBandKind kind);
    void AddTextObject();
    void DeleteSelected();
    bool Save();

    QAction* ActionSave = nullptr;
    QAction* ActionAddText = nullptr;
    QAction* ActionDelete = nullptr;
    QListWidget* ListBands = nullptr;
    QComboBox* ComboBandKind = nullptr;
    QComboBox* ComboField = nullptr;
    QPlainTextEdit* MemoText = nullptr;
    QLineEdit* EditName = nullptr;
    QDoubleSpinBox* SpinLeft = nullptr;
    QDoubleSpinBox* SpinTop = nullptr;
    QDoubleSpinBox* SpinWidth = nullptr;
    QDoubleSpinBox* SpinHeight = nullptr;
    QDoubleSpinBox* SpinFontSize = nullptr;
    QCheckBox* CheckBold = nullptr;
    QCheckBox* CheckGrow = nullptr;
    QDoubleSpinBox* SpinBandHeight = nullptr;
    QCheckBox* CheckBandGrow = nullptr;
    QLineEdit* EditCondition = nullptr;

    // Called by the drawn objects when the mouse moved one (millimetres
    // relative to its band).
    void ObjectMoved(int band, int object, const QPointF& topLeft);

    // Closing asks to save changes first (and stays open on "Annuleren").
    void reject() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    TReportPageTemplate& page();
    TReportBand* band();
    TReportObject* object();
    void rebuild();
    void fitView();
    void showProperties();
    void fromProperties();
    void setModified();
    bool askSave();
    QString uniqueName(const QString& prefix) const;

    QString m_fileName;
    TReportTemplate m_template;
    bool m_modified = false;
    bool m_new = false; // no file yet
    bool m_filling = false;
    int m_band = -1;
    int m_object = -1;
    QGraphicsScene* m_scene = nullptr;
    QGraphicsView* m_view = nullptr;
    QStackedWidget* m_properties = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace tavo
