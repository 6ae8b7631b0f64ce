#pragma once

// The QR window: turns a text (a contact's vCard, a web address) into a QR
// code picture with a title above and a footer below, to be scanned from the
// screen, printed or copied.

#include "communication/qrimage_ui.h"

#include <QDateTime>
#include <QDialog>
#include <QImage>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace tavo {

class Dataset;
class TTavoContact;

// The code picture with its title band and subtitle, drawn from the code's
// settings. Generate() rebuilds it and emits GetQRCode with the new picture.
class TQRCodeView : public QWidget
{
    Q_OBJECT
public:
    explicit TQRCodeView(QWidget* parent = nullptr);

    QString Text = QStringLiteral("123456");
    QString Title;
    QString Subtitle;
    int TitleHeight = 32;
    int TitleTop = 0;
    int SubtitleTop = 20;
    QrErrorLevel ErrorCorrectionLevel = QrErrorLevel::M;

    // Rebuilds the picture; returns the error text (empty on success). On an
    // error the previous picture is dropped.
    QString Generate();
    const QImage& Picture() const { return m_picture; }
    const QrMatrix& Matrix() const { return m_matrix; }
    QSize sizeHint() const override;

signals:
    void GetQRCode(const QImage& picture);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QrMatrix m_matrix;
    QImage m_picture;
};

class TCompanySettings;

class TFormQR : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kPanelWidth = 320;

    // The data starts with the company's web site, as the window opens on
    // its own; without the company it starts empty, for a maker that fills
    // it at once.
    explicit TFormQR(const TCompanySettings& company, QWidget* parent = nullptr);
    explicit TFormQR(QWidget* parent = nullptr);

    QWidget* PanelLeft = nullptr;
    QLabel* LabelTitle = nullptr;
    TQRCodeView* TMSFNCWXQRCode1 = nullptr;
    QLabel* LabelFooter = nullptr;
    QPlainTextEdit* MemoData = nullptr;
    QLineEdit* EditTitle = nullptr;
    QLineEdit* EditFooter = nullptr;
    QComboBox* ComboBoxErrCorrLevel = nullptr;
    QPushButton* BtnGenerate = nullptr;
    QMenu* PopupMenu = nullptr;
    QAction* Print1 = nullptr;
    QAction* ActionCopyQRtoclipboard = nullptr;

    // Appends the vCard lines of the current row (columns of table adres,
    // with "datum" as the revision when the dataset has it) to the memo.
    static void MemoVcardFill(const Dataset& Adataset, QPlainTextEdit* Amemo);
    // The same from a contact record and its revision date-time.
    static void MemoVcardFill(const TTavoContact& contact, const QDateTime& revision, QPlainTextEdit* Amemo);

    // Builds the code from the window's fields; errors go to a message box.
    void BtnGenerateClick();

    // Readies the window for a contact: hidden, the memo filled with its
    // vCard, generated, the title set to the contact's name (voorspan, naam1,
    // naam2). With `emptyFooter` the footer is emptied before generating (the
    // main grid's contact). The caller then shows it modally.
    void PrepareForContact(const TTavoContact& contact, const QDateTime& revision, bool emptyFooter);
    // Readies the window for a web address: the memo holds that one line,
    // generated; title and footer stay as the previous use left them.
    void PrepareForUrl(const QString& url);

    // The window's client area as a picture.
    QImage ClientImage();
    // Writes the window's picture into a PDF in the temporary folder and
    // hands it to the desktop to print; returns the file, empty on failure.
    QString Print1Click();
    void ActionCopyQRtoclipboardExecute();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void TMSFNCWXQRCode1GetQRCode(const QImage& picture);
};

} // namespace tavo
