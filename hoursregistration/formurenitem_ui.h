#pragma once

// The amounts of one entry: hours, kilometres and expenses. Typed hours
// move the entry's end; a text that is no number keeps the old value.

#include <QDialog>

class QLabel;
class QLineEdit;

namespace tavo {

class TTAVOinput;

class TFormUrenItem : public QDialog
{
    Q_OBJECT
public:
    explicit TFormUrenItem(TTAVOinput& input, QWidget* parent = nullptr);

    QLabel* LabelPrnr = nullptr;
    QLabel* LabelKcode = nullptr;
    QLineEdit* edUren = nullptr;
    QLineEdit* edKM = nullptr;
    QLineEdit* edOnkost = nullptr;

    double OuweUren = 0;
    double OuweKm = 0;
    double OuweOnkost = 0;

    // Puts the edits' values into the entry and recalculates it; the caller
    // writes and posts. False when nothing could be recalculated.
    bool ApplyValues();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void cancelValues();

    TTAVOinput& m_input;
};

} // namespace tavo
