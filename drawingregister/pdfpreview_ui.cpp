/*
 * Shows one page of a PDF at a time as an image in a scrollable label. LoadFile reads the file
 * into m_data and sets the page count, and ShowPage then parses those bytes again for each
 * drawing, so no poppler document is kept between calls. Paging, a zoom choice and a resize all
 * come back to ShowPage, where m_pages being 0 means there is nothing to draw. The turn buttons
 * change nothing here: they emit a code and leave the turning to whoever listens.
 */
#include "drawingregister/pdfpreview_ui.h"

#include "platform/localpath.h"

#include <poppler-qt6.h>

#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavo {

TPdfPreview::TPdfPreview(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PanelPreview"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    auto* previous = new QPushButton(QStringLiteral("<"));
    previous->setObjectName(QStringLiteral("ButtonPagePrevious"));
    auto* next = new QPushButton(QStringLiteral(">"));
    next->setObjectName(QStringLiteral("ButtonPageNext"));
    LabelNrOf = new QLabel(QStringLiteral("Nr/Van"));
    LabelNrOf->setObjectName(QStringLiteral("LabelNrOf"));
    row->addWidget(previous);
    row->addWidget(LabelNrOf);
    row->addWidget(next);
    row->addStretch(1);
    const struct
    {
        const char* caption;
        const char* hint;
        int code;
    } turns[] = {
        {"L", "PDF rotatie naar links", 3}, {"T", "PDF draai 180 gr", 2}, {"R", "PDF draai Rechtsom", 1}};
    for (const auto& t : turns) {
        auto* b = new QPushButton(QString::fromLatin1(t.caption));
        b->setObjectName(QStringLiteral("ButtonRotate") + QString::fromLatin1(t.caption));
        b->setToolTip(QString::fromLatin1(t.hint));
        // Keeps the normal hint, because SetRotateEnabled overwrites the tooltip with the reason
        // while the buttons are disabled.
        b->setProperty("hint", b->toolTip());
        b->setFixedWidth(26);
        // Copied by value, since the click comes long after the local array is gone.
        const int code = t.code;
        connect(b, &QPushButton::clicked, this, [this, code] { emit rotate(code); });
        row->addWidget(b);
        m_turns << b;
    }
    for (QPushButton* b : {previous, next})
        b->setFixedWidth(26);
    layout->addLayout(row);
    PDFbrowserCmbBoxParams = new QComboBox;
    PDFbrowserCmbBoxParams->setObjectName(QStringLiteral("PDFbrowserCmbBoxParams"));
    PDFbrowserCmbBoxParams->setToolTip(QStringLiteral("Zoom van de preview"));
    PDFbrowserCmbBoxParams->addItems({QString(), QStringLiteral("#zoom=100,16000,16000"),
                                      QStringLiteral("#zoom=Fit"), QStringLiteral("#zoom=FitV"),
                                      QStringLiteral("#zoom=FitH"), QStringLiteral("#zoom=FitB")});
    PDFbrowserCmbBoxParams->setCurrentIndex(1);
    // The activated signal fires only on a user's choice, not on setCurrentIndex, which is why
    // SetZoomParams redraws by itself.
    connect(PDFbrowserCmbBoxParams, &QComboBox::activated, this, [this] {
        if (m_pages > 0)
            ShowPage(m_page);
    });
    layout->addWidget(PDFbrowserCmbBoxParams);
    Page = new QLabel;
    Page->setObjectName(QStringLiteral("PreviewPage"));
    Page->setAlignment(Qt::AlignCenter);
    Page->setWordWrap(true);
    m_scroll = new QScrollArea;
    m_scroll->setWidget(Page);
    // Lets the label fill the view, so a page smaller than the view is centred.
    m_scroll->setWidgetResizable(true);
    layout->addWidget(m_scroll, 1);
    connect(previous, &QPushButton::clicked, this, [this] { ShowPage(m_page - 1); });
    connect(next, &QPushButton::clicked, this, [this] { ShowPage(m_page + 1); });
    // Comes last because it uses the labels and the turn buttons made above.
    Clear();
}

TPdfPreview::~TPdfPreview() = default;

// Resets the page count with the data, so that a later resize or zoom choice draws nothing.
void TPdfPreview::Clear()
{
    m_file.clear();
    m_data.clear();
    m_pages = 0;
    m_page = 0;
    Page->setPixmap(QPixmap());
    Page->setText(QString());
    LabelNrOf->setText(QStringLiteral("Nr/Van"));
    PdfRotatevisible(false);
}

void TPdfPreview::SetRotateEnabled(bool AEnabled, const QString& AHint)
{
    for (QPushButton* b : m_turns) {
        b->setEnabled(AEnabled);
        b->setToolTip(AEnabled ? b->property("hint").toString() : AHint);
    }
}

void TPdfPreview::PdfRotatevisible(bool AVisible)
{
    for (QPushButton* b : m_turns)
        b->setVisible(AVisible);
}

// Starts from the cleared state, so each early return leaves a page count of 0, hidden turn
// buttons and only a text. File() still gives the requested name then.
void TPdfPreview::LoadFile(const QString& AFile)
{
    Clear();
    m_file = AFile;
    if (!AFile.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
        Page->setText(AFile);
        return;
    }
    QFile f(LocalPath(AFile));
    if (!f.open(QIODevice::ReadOnly)) {
        Page->setText(QStringLiteral("Bestand <%1> niet gevonden").arg(AFile));
        return;
    }
    m_data = f.readAll();
    f.close();
    std::unique_ptr<Poppler::Document> doc = Poppler::Document::loadFromData(m_data);
    // A document that needs a password loads but stays locked, so it gets the same text as one
    // that cannot be parsed.
    if (!doc || doc->isLocked()) {
        Page->setText(QStringLiteral("File <%1> can not be displayed.").arg(AFile));
        return;
    }
    // Must be set before ShowPage, which refuses every index while the count is 0.
    m_pages = doc->numPages();
    // Published drawings are turned at the source, not here.
    PdfRotatevisible(!AFile.contains(QStringLiteral("\\tekeningen\\"), Qt::CaseInsensitive) &&
                     !AFile.contains(QStringLiteral("/tekeningen/"), Qt::CaseInsensitive));
    ShowPage(0);
}

void TPdfPreview::ShowPage(int AIndex)
{
    // The page buttons pass their index unchecked and rely on this: "<" on the first page asks for
    // -1 and nothing happens.
    if (m_pages <= 0 || AIndex < 0 || AIndex >= m_pages)
        return;
    std::unique_ptr<Poppler::Document> doc = Poppler::Document::loadFromData(m_data);
    if (!doc)
        return;
    doc->setRenderHint(Poppler::Document::Antialiasing);
    doc->setRenderHint(Poppler::Document::TextAntialiasing);
    std::unique_ptr<Poppler::Page> page = doc->page(AIndex);
    if (!page)
        return;
    // Changed only once the page has been obtained, so after a failure the number still matches
    // the picture on screen.
    m_page = AIndex;
    // Stays 4 pixels under the viewport, and at least 100, so a pane that is collapsed or not yet
    // laid out still gives a usable scale.
    const QSize view(std::max(100, m_scroll->viewport()->width() - 4),
                     std::max(100, m_scroll->viewport()->height() - 4));
    // A point is 1/72 inch, so pixels per point times 72 is the resolution poppler needs: a scale
    // of 1.5 gives 108 dpi.
    const double dpi = 72.0 * ZoomScale(ZoomParams(), page->pageSizeF(), view, logicalDpiX());
    Page->setPixmap(QPixmap::fromImage(page->renderToImage(dpi, dpi)));
    LabelNrOf->setText(QStringLiteral("%1/%2").arg(AIndex + 1).arg(m_pages));
}

QString TPdfPreview::ZoomParams() const
{
    return PDFbrowserCmbBoxParams->currentText();
}

void TPdfPreview::SetZoomParams(const QString& AParams)
{
    // A zoom that is not in the list leaves the choice as it was; the page is drawn again either
    // way.
    const int index = PDFbrowserCmbBoxParams->findText(AParams);
    if (index >= 0)
        PDFbrowserCmbBoxParams->setCurrentIndex(index);
    if (m_pages > 0)
        ShowPage(m_page);
}

double TPdfPreview::ZoomScale(const QString& AParams, QSizeF points, QSize view, double screenDpi)
{
    // A page without a size would mean dividing by zero below.
    if (points.width() <= 0 || points.height() <= 0)
        return 1.0;
    const double byWidth = view.width() / points.width();
    const double byHeight = view.height() / points.height();
    // Takes what stands between the first "=" and the next comma: "#zoom=100,16000,16000" gives
    // "100" and "#zoom=FitV" gives "FitV".
    const QString zoom = AParams.section(u'=', 1).section(u',', 0, 0).trimmed();
    if (zoom.compare(QStringLiteral("FitV"), Qt::CaseInsensitive) == 0)
        return byHeight;
    // The smaller scale makes both sides fit: a page of 595 x 842 points in a view of 600 x 800
    // gives 1.01 and 0.95, so 0.95 is used.
    if (zoom.compare(QStringLiteral("Fit"), Qt::CaseInsensitive) == 0 ||
        zoom.compare(QStringLiteral("FitB"), Qt::CaseInsensitive) == 0)
        return std::min(byWidth, byHeight);
    bool number = false;
    const double percent = zoom.toDouble(&number);
    // At 100 percent on a 96 dpi screen this is 96 / 72 = 1.33 pixels per point, whatever the size
    // of the view.
    if (number && percent > 0)
        return percent / 100.0 * screenDpi / 72.0;
    return byWidth; // no parameters, FitH or one not known
}

// The fitting zooms depend on the view, so the current page is drawn again at its new scale.
void TPdfPreview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_pages > 0)
        ShowPage(m_page);
}

} // namespace tavo
