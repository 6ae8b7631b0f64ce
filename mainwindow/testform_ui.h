#pragma once

// TForm1: a small test window of the expert tools. Its button fetches the
// address typed in the box and shows the answer's text below it.

#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tavo {

class TForm1 : public QWidget
{
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    // Fetches Edit1's address into Memo1; an error is told there as
    // "Error downloading data: " and the reason.
    void Button1Click();

    QLineEdit* Edit1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
};

} // namespace tavo
