/*
 * Turns a text into a QR picture and shows it in a dialog that can print or copy it.
 * BtnGenerateClick moves the dialog's fields into the code view, whose Generate encodes the text,
 * draws title, code and subtitle into one image and emits GetQRCode; the dialog answers by
 * widening itself if needed. The Prepare methods fill the memo and generate, and showEvent
 * generates again, so fields changed in between still reach the picture. Printing and copying both
 * start from a grab of the dialog, not from the bare code image.
 */
#include "communication/formqr_ui.h"

#include "communication/vcardtext.h"

#include "foundation/shell.h"
#include "foundation/translation_ui.h"
#include "platform/dataset.h"
#include "platform/userinteraction.h"
#include "settings/globals.h"
#include "settings/settingsobjects.h"
#include "settings/tavocontact.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tavo {

namespace {

constexpr int kModuleScale = 6;
// The QR standard asks for a light margin of four modules around a code; with less, scanners may
// fail to find it.
constexpr int kQuietZone = 4;

} // namespace

TQRCodeView::TQRCodeView(QWidget* parent) : QWidget(parent)
{
    setObjectName("TMSFNCWXQRCode1");
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

// The picture is exactly as wide as the code, so a longer title is cut off. The title band is kept
// even when Title is empty: with TitleTop 12 and TitleHeight 18 the code starts at y 30. When
// encoding fails, no signal is emitted and sizeHint falls back to 200 by 200.
QString TQRCodeView::Generate()
{
    m_matrix = QrEncode(Text, ErrorCorrectionLevel);
    if (!m_matrix.isValid()) {
        m_picture = QImage();
        update();
        return m_matrix.error;
    }
    const QImage code = QrImage(m_matrix, kModuleScale, kQuietZone);
    QFont titleFont = font();
    titleFont.setBold(true);
    const QFontMetrics subtitleMetrics(font());
    const int codeTop = TitleTop + TitleHeight;
    const int subtitleHeight = Subtitle.isEmpty() ? 0 : SubtitleTop + subtitleMetrics.height();
    QImage picture(code.width(), codeTop + code.height() + subtitleHeight, QImage::Format_RGB32);
    // A new QImage starts with undefined pixels, so the area around the texts must be filled
    // first.
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    if (TitleHeight > 0 && !Title.isEmpty()) {
        painter.setFont(titleFont);
        painter.drawText(QRect(0, TitleTop, picture.width(), TitleHeight),
                         Qt::AlignCenter | Qt::TextSingleLine, Title);
    }
    painter.drawImage(0, codeTop, code);
    if (!Subtitle.isEmpty()) {
        painter.setFont(font());
        // The rectangle is two text lines high and centred SubtitleTop pixels below the code. With
        // a line height of 16 and SubtitleTop 20 it runs from 4 to 36 below the code, 36 being the
        // picture's bottom edge, and the text sits at 12 to 28.
        painter.drawText(QRect(0, codeTop + code.height() + SubtitleTop - subtitleMetrics.height(),
                               picture.width(), subtitleMetrics.height() * 2),
                         Qt::AlignCenter | Qt::TextSingleLine, Subtitle);
    }
    painter.end();
    m_picture = picture;
    // sizeHint depends on the picture, so the layout has to be told that it changed.
    updateGeometry();
    update();
    emit GetQRCode(m_picture);
    return {};
}

QSize TQRCodeView::sizeHint() const
{
    return m_picture.isNull() ? QSize(200, 200) : m_picture.size();
}

void TQRCodeView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (m_picture.isNull())
        return;
    QSize size = m_picture.size();
    // A picture that is too large shrinks, but a small one is not enlarged. For example, 600 by
    // 600 in a view of 300 by 400 becomes 300 by 300, drawn at (0, 50).
    if (size.width() > width() || size.height() > height())
        size.scale(this->size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    painter.drawImage(target, m_picture);
}

TFormQR::TFormQR(QWidget* parent) : QDialog(parent)
{
    setObjectName("FormQR");
    setWindowTitle("Scan or copy code");

    PanelLeft = new QWidget(this);
    PanelLeft->setObjectName("PanelLeft");
    PanelLeft->setFixedWidth(kPanelWidth);
    auto* left = new QVBoxLayout(PanelLeft);
    LabelTitle = new QLabel(PanelLeft);
    LabelTitle->setAlignment(Qt::AlignCenter);
    TMSFNCWXQRCode1 = new TQRCodeView(PanelLeft);
    TMSFNCWXQRCode1->setMinimumSize(kPanelWidth - 20, kPanelWidth - 20);
    LabelFooter = new QLabel(PanelLeft);
    LabelFooter->setAlignment(Qt::AlignCenter);
    left->addWidget(LabelTitle);
    left->addWidget(TMSFNCWXQRCode1, 1);
    left->addWidget(LabelFooter);

    auto* right = new QWidget(this);
    auto* grid = new QGridLayout(right);
    MemoData = new QPlainTextEdit(right);
    MemoData->setObjectName("MemoData");
    EditTitle = new QLineEdit(right);
    EditTitle->setObjectName("EditTitle");
    EditTitle->setPlaceholderText("<Titel>");
    EditFooter = new QLineEdit(right);
    EditFooter->setObjectName("EditFooter");
    EditFooter->setPlaceholderText("Subtitel");
    EditFooter->setText("<subtitel>");
    ComboBoxErrCorrLevel = new QComboBox(right);
    ComboBoxErrCorrLevel->setObjectName("ComboBoxErrCorrLevel");
    ComboBoxErrCorrLevel->addItems(
        {"L  - [Default] Allows recovery of up to 7% data loss", "M - Allows recovery of up to 15% data loss",
         "Q - Allows recovery of up to 25% data loss", "H - Allows recovery of up to 30% data loss"});
    // No level is selected until the first BtnGenerateClick picks one. The rows must keep the
    // order of QrErrorLevel, because the row index is cast to it.
    ComboBoxErrCorrLevel->setCurrentIndex(-1);
    BtnGenerate = new QPushButton("Generate QR", right);
    BtnGenerate->setObjectName("BtnGenerate");
    grid->addWidget(MemoData, 0, 0, 1, 2);
    grid->addWidget(EditTitle, 1, 0, 1, 2);
    grid->addWidget(EditFooter, 2, 0, 1, 2);
    grid->addWidget(ComboBoxErrCorrLevel, 3, 0, 1, 2);
    grid->addWidget(BtnGenerate, 4, 1);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PanelLeft);
    layout->addWidget(right, 1);

    PopupMenu = new QMenu(this);
    Print1 = PopupMenu->addAction("&Print");
    ActionCopyQRtoclipboard = PopupMenu->addAction("Copy QR to clipboard");
    PanelLeft->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(PanelLeft, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu->popup(PanelLeft->mapToGlobal(at)); });
    connect(Print1, &QAction::triggered, this, [this] { Print1Click(); });
    connect(ActionCopyQRtoclipboard, &QAction::triggered, this, [this] { ActionCopyQRtoclipboardExecute(); });

    connect(BtnGenerate, &QPushButton::clicked, this, [this] { BtnGenerateClick(); });
    connect(ComboBoxErrCorrLevel, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            BtnGenerateClick();
    });
    connect(TMSFNCWXQRCode1, &TQRCodeView::GetQRCode, this,
            [this](const QImage& picture) { TMSFNCWXQRCode1GetQRCode(picture); });
    // Must come after the widgets are made, since it uses PanelLeft and EditTitle.
    FormCreate();
}

TFormQR::TFormQR(const TCompanySettings& company, QWidget* parent) : TFormQR(parent)
{
    MemoData->setPlainText(company.Get().CompanyWebsite);
}

void TFormQR::FormCreate()
{
    resize(PanelLeft->width(), sizeHint().height());
    EditTitle->setText("Tavo - Corvane");
    TranslateForm(this);
}

void TFormQR::MemoVcardFill(const Dataset& Adataset, QPlainTextEdit* Amemo)
{
    TTavoContact contact;
    contact.DBRead(Adataset);
    // Stays an invalid date-time when the dataset has no datum column or the value is null.
    QDateTime revision;
    if (const Field* datum = Adataset.FindField("datum"); datum && !datum->IsNull())
        revision = datum->AsDateTime();
    MemoVcardFill(contact, revision, Amemo);
}

void TFormQR::MemoVcardFill(const TTavoContact& contact, const QDateTime& revision, QPlainTextEdit* Amemo)
{
    for (const QString& line : VcardLines(contact, revision))
        Amemo->appendPlainText(line);
}

void TFormQR::BtnGenerateClick()
{
    LabelTitle->hide();
    LabelTitle->setText(EditTitle->text());
    LabelFooter->setText(EditFooter->text());
    TMSFNCWXQRCode1->Title = EditTitle->text();
    EditFooter->clear();
    TMSFNCWXQRCode1->TitleHeight = 18;
    TMSFNCWXQRCode1->TitleTop = 12;
    TMSFNCWXQRCode1->SubtitleTop = 20;
    TMSFNCWXQRCode1->Subtitle = EditFooter->text();
    if (ComboBoxErrCorrLevel->currentIndex() < 0) {
        // Without the blocker, selecting row 1 (M) would fire currentIndexChanged and run this
        // method a second time from within itself.
        const QSignalBlocker quiet(ComboBoxErrCorrLevel);
        ComboBoxErrCorrLevel->setCurrentIndex(1);
    }
    TMSFNCWXQRCode1->ErrorCorrectionLevel = static_cast<QrErrorLevel>(ComboBoxErrCorrLevel->currentIndex());
    TMSFNCWXQRCode1->Text = MemoData->toPlainText();
    const QString error = TMSFNCWXQRCode1->Generate();
    if (!error.isEmpty())
        MessageDlg(error, MsgDlgType::mtError, mbOK);
}

void TFormQR::PrepareForContact(const TTavoContact& contact, const QDateTime& revision, bool emptyFooter)
{
    // A window that is hidden first gets a fresh showEvent when the caller shows it, and that
    // generates the code again.
    hide();
    // MemoVcardFill appends, so a vCard left from an earlier contact would otherwise end up in the
    // same code.
    MemoData->clear();
    MemoVcardFill(contact, revision, MemoData);
    if (emptyFooter)
        EditFooter->clear();
    BtnGenerateClick();
    QString title;
    if (!contact.voorspan.isEmpty())
        title = contact.voorspan + ' ';
    // Set after generating, so the name enters the picture at the generation in showEvent. The
    // space after voorspan is added only when voorspan is filled, which keeps the title from
    // starting with a blank.
    EditTitle->setText(title + contact.naam1 + ' ' + contact.naam2);
}

void TFormQR::PrepareForUrl(const QString& url)
{
    MemoData->setPlainText(url);
    BtnGenerateClick();
}

void TFormQR::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, such as a restore after minimizing; they
    // should neither grab the focus nor rebuild the code.
    if (event->spontaneous())
        return;
    raise();
    activateWindow();
    BtnGenerateClick();
}

// Only ever widens the dialog, so a width the user enlarged is kept. The picture itself is not
// needed, as PanelLeft has a fixed width.
void TFormQR::TMSFNCWXQRCode1GetQRCode(const QImage&)
{
    if (width() < PanelLeft->width())
        resize(PanelLeft->width(), height());
}

QImage TFormQR::ClientImage()
{
    return grab().toImage();
}

QString TFormQR::Print1Click()
{
    const QImage image = ClientImage();
    if (image.isNull())
        return {};
    // The name is fixed, so each print overwrites the previous PDF. If the file can't be opened
    // for writing, the painter does not become active and the result is empty.
    const QString file = QDir::temp().filePath("tavo-qrcode.pdf");
    {
        // The block ends the painter and then the writer before ShellOpen, because the PDF is
        // complete only once painting has ended.
        QPdfWriter writer(file);
        writer.setResolution(150);
        QPainter painter(&writer);
        if (!painter.isActive())
            return {};
        const QRect page = painter.viewport();
        QSize size = image.size();
        // At 150 dots per inch an image 600 pixels wide prints 4 inches wide; only an image larger
        // than the page is scaled down.
        if (size.width() > page.width() || size.height() > page.height())
            size.scale(page.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRect(QPoint(0, 0), size), image);
    }
    ShellOpen(file);
    return file;
}

void TFormQR::ActionCopyQRtoclipboardExecute()
{
    QGuiApplication::clipboard()->setImage(ClientImage());
}

} // namespace tavo
