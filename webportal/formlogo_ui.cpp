/*
 * Shows one picture held in memory and lets the user replace it or save it to a file. Opening and
 * pasting end in the same steps: store the image, mark it as changed, redraw. The open and save
 * menu items first ask for a name and then call the public Accept methods, which can therefore
 * also be used without a file dialog. Closing with OK or Annuleren stores nothing, so the caller
 * has to read the logo and both text fields from the form afterwards.
 */
#include "webportal/formlogo_ui.h"

#include "foundation/formplacement_ui.h"
#include "foundation/translation_ui.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavo {

TFormLogo::TFormLogo(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormLogo"));
    setWindowTitle(QStringLiteral("FormLogo"));
    auto* layout = new QVBoxLayout(this);

    MainMenu1 = new QMenuBar(this);
    QMenu* file = MainMenu1->addMenu(QStringLiteral("&Bestand"));
    FileOpen1 = file->addAction(QStringLiteral("&Open..."));
    FileOpen1->setObjectName(QStringLiteral("FileOpen1"));
    FileOpen1->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    ActionImagePaste = file->addAction(QStringLiteral("Plak Image"));
    ActionImagePaste->setObjectName(QStringLiteral("ActionImagePaste"));
    // A line edit with the focus claims Ctrl+V before this action does, so text can still be
    // pasted into the two fields.
    ActionImagePaste->setShortcut(QKeySequence(QStringLiteral("Ctrl+V")));
    FileSaveAs1 = file->addAction(QStringLiteral("Save &As..."));
    FileSaveAs1->setObjectName(QStringLiteral("FileSaveAs1"));
    layout->setMenuBar(MainMenu1);
    connect(FileOpen1, &QAction::triggered, this, &TFormLogo::openFile);
    // The result is dropped: pasting without a picture on the clipboard does nothing and gives no
    // message.
    connect(ActionImagePaste, &QAction::triggered, this, [this] { ActionImagePasteExecute(); });
    connect(FileSaveAs1, &QAction::triggered, this, &TFormLogo::saveFile);

    Panel1 = new QLabel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(Panel1);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    // This size is also the box into which showLogo scales the picture.
    Image1->setMinimumSize(320, 200);
    Image1->setFrameShape(QFrame::Box);
    layout->addWidget(Image1, 1);

    auto* panel2 = new QWidget(this);
    panel2->setObjectName(QStringLiteral("Panel2"));
    auto* row = new QHBoxLayout(panel2);
    row->setContentsMargins(0, 0, 0, 0);
    EditSubtitle = new QLineEdit(panel2);
    EditSubtitle->setObjectName(QStringLiteral("EditSubtitle"));
    EditSubtitle->setToolTip(QStringLiteral("Subtitel van dit Project"));
    EditSubtitle->setPlaceholderText(QStringLiteral("Projectsubtitle"));
    EditCustomerWebsite = new QLineEdit(panel2);
    EditCustomerWebsite->setObjectName(QStringLiteral("EditCustomerWebsite"));
    EditCustomerWebsite->setToolTip(QStringLiteral("Imagelink naar website"));
    EditCustomerWebsite->setPlaceholderText(QStringLiteral("<Link naar website (klant)>"));
    BitBtn1 = new QPushButton(QStringLiteral("OK"), panel2);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Annuleren"), panel2);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    row->addWidget(EditSubtitle, 1);
    row->addWidget(EditCustomerWebsite, 1);
    row->addWidget(BitBtn1);
    row->addWidget(BitBtn2);
    layout->addWidget(panel2);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    resize(560, 420);
    TranslateForm(this);
    // Has to wait until Image1 exists; with no logo set yet it puts up the placeholder text.
    showLogo();
}

// A picture handed over by the caller counts as unchanged, unlike one that is opened or pasted.
void TFormLogo::SetLogo(const QImage& image)
{
    m_logo = image;
    m_changed = false;
    showLogo();
}

void TFormLogo::showLogo()
{
    if (m_logo.isNull()) {
        Image1->setPixmap(QPixmap());
        // A label holds either a text or a pixmap, so this text disappears again once a pixmap is
        // set.
        Image1->setText(QStringLiteral("Geen logo"));
        return;
    }
    // Scales both ways within 320 x 200: a 640 x 200 picture becomes 320 x 100 and a 160 x 100 one
    // 320 x 200. Only the copy on screen is scaled; m_logo keeps its full size for saving.
    Image1->setPixmap(QPixmap::fromImage(m_logo).scaled(Image1->minimumSize(), Qt::KeepAspectRatio,
                                                        Qt::SmoothTransformation));
}

bool TFormLogo::FileOpen1Accept(const QString& file)
{
    QImageReader reader(LocalPath(file));
    // Goes by the data and not by the extension, so a PNG file named ".jpg" still opens.
    reader.setDecideFormatFromContent(true);
    // Read into a local image first; m_logo is replaced only after the null test, which is how a
    // failed read leaves the old logo standing.
    const QImage image = reader.read();
    if (image.isNull()) {
        ShowMessage(QStringLiteral("Error reading %1").arg(file) + QStringLiteral("\n\r") +
                    QStringLiteral("EInvalidGraphic:") + reader.errorString());
        return false;
    }
    m_logo = image;
    m_changed = true;
    showLogo();
    return true;
}

bool TFormLogo::ActionImagePasteExecute()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data || !data->hasImage())
        return false;
    const QImage image = qvariant_cast<QImage>(data->imageData());
    // hasImage only tells that image data is offered. The conversion can still give a null image,
    // which would otherwise wipe the logo.
    if (image.isNull())
        return false;
    m_logo = image;
    m_changed = true;
    showLogo();
    return true;
}

bool TFormLogo::FileSaveAs1Accept(const QString& file)
{
    // Without a logo there is nothing to save; this gives false without a message.
    if (m_logo.isNull())
        return false;
    if (!SaveImageByExtension(m_logo, file)) {
        ShowMessage(QStringLiteral("Afbeelding kan niet worden opgeslagen: %1").arg(file));
        return false;
    }
    // Any successful save clears the mark, whatever name was chosen.
    m_changed = false;
    return true;
}

void TFormLogo::openFile()
{
    FileDialogRequest request;
    request.caption = QStringLiteral("Projectlogo Openen");
    request.initialDir = OpenFolder;
    request.filter = QStringLiteral("JPG|*.jpg|PNG|*.png|Alle bestanden|*.*");
    request.defaultExt = QStringLiteral("jpg");
    const QString file = CurrentUserInteraction().OpenFileName(request);
    // An empty name means no file was chosen, and the logo stays as it is.
    if (!file.isEmpty())
        FileOpen1Accept(file);
}

void TFormLogo::saveFile()
{
    FileDialogRequest request;
    request.caption = QStringLiteral("Projectlogo Opslaan");
    request.filter = QStringLiteral("JPG|*.jpg|PNG|*.png");
    // The extension decides the format written, so a name typed without one needs this default.
    request.defaultExt = QStringLiteral("jpg");
    const QString file = CurrentUserInteraction().SaveFileName(request);
    if (!file.isEmpty())
        FileSaveAs1Accept(file);
}

void TFormLogo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    raise();
    activateWindow();
}

} // namespace tavo
