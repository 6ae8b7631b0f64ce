#include "mainwindow/testform_ui.h"

#include "settings/webtemplates.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace tavo {

TForm1::TForm1(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));
    auto* layout = new QVBoxLayout(this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setPlaceholderText(QStringLiteral("https://"));
    Button1 = new QPushButton(QStringLiteral("Ophalen"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    layout->addWidget(Edit1);
    layout->addWidget(Button1);
    layout->addWidget(Memo1, 1);
    resize(520, 380);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { Button1Click(); });
}

void TForm1::Button1Click()
{
    // The answer goes through a file of its own, gone with the folder.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("answer"));
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = folder.isValid() && DownloadToFile(Edit1->text().trimmed(), file, &error);
    QApplication::restoreOverrideCursor();
    if (!ok) {
        Memo1->setPlainText(QStringLiteral("Error downloading data: ") +
                            (error.isEmpty() ? QStringLiteral("geen tijdelijke map") : error));
        return;
    }
    QFile answer(file);
    Memo1->setPlainText(answer.open(QIODevice::ReadOnly) ? QString::fromUtf8(answer.readAll()) : QString());
}

} // namespace tavo
