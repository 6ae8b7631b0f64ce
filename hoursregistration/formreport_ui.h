#pragma once

// The hours registration's text window ("FormReport"): a memo under an empty
// top panel. It keeps the whole log of the session, where the week window's
// log memo keeps only the last lines.

#include <QDialog>

class QLabel;
class QPlainTextEdit;

namespace tavo {

class TFormReport : public QDialog
{
    Q_OBJECT
public:
    explicit TFormReport(QWidget* parent = nullptr);

    QLabel* PanelTop = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
};

} // namespace tavo
