#pragma once

// The initials dialog of a start without known initials: OK goes on, Cancel
// ends the program.

#include <QDialog>

class QLineEdit;

namespace tavo {

class TDlgLogin : public QDialog
{
    Q_OBJECT
public:
    explicit TDlgLogin(QWidget* parent = nullptr);
    QLineEdit* edInit = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace tavo
