/*
 * Edits a report template as a drawing: the bands of the first page are stacked in a graphics
 * scene, with their objects as movable items inside them. The template in m_template is the only
 * real data; the scene, the band list and the property pages are views of it, refilled by rebuild,
 * Select and showProperties. Input flows back through fromProperties for the property fields and
 * ObjectMoved for dragging, and each change marks the template modified. m_band and m_object hold
 * the selection as indexes, with -1 for none, and m_filling keeps the views' own signals from
 * being taken for user input. The file is written only by Save, which closing the dialog offers
 * when there are changes.
 */
#include "database/reportdesigner_ui.h"

#include "foundation/files.h"
#include "platform/userinteraction.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QSet>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyleOptionGraphicsItem>
#include <QToolBar>
#include <QVBoxLayout>

namespace tavo {

namespace {

// Template sizes are in millimetres and scene sizes in pixels: multiply on the way into the scene,
// divide on the way back. A 5 mm high text is 15 pixels high at view scale 1.
constexpr double kPx = 3.0;        // scene pixels per millimetre
constexpr double kCaptionMm = 5.0; // the strip above a band with its name

// The order of this list matters, not just its names: it is the printing order that bandOrder
// returns, and it fills the band box, so a kind's position here is also its index in
// ComboBandKind.
const QList<QPair<TReportBandKind, QString>>& bandKinds()
{
    static const QList<QPair<TReportBandKind, QString>> kinds{
        {TReportBandKind::ReportTitle, QStringLiteral("Rapporttitel")},
        {TReportBandKind::PageHeader, QStringLiteral("Paginakop")},
        {TReportBandKind::ColumnHeader, QStringLiteral("Kolomkop")},
        {TReportBandKind::GroupHeader, QStringLiteral("Groepskop")},
        {TReportBandKind::MasterData, QStringLiteral("Gegevens")},
        {TReportBandKind::GroupFooter, QStringLiteral("Groepsvoet")},
        {TReportBandKind::ReportSummary, QStringLiteral("Samenvatting")},
        {TReportBandKind::PageFooter, QStringLiteral("Paginavoet")},
    };
    return kinds;
}

QString bandKindName(TReportBandKind kind)
{
    for (const auto& [k, name] : bandKinds())
        if (k == kind)
            return name;
    // Reached for a kind that is not in the list, so its band still gets a caption in the drawing
    // and the band list.
    return QStringLiteral("Band");
}

// Where a new band of the kind goes: after the bands that print before it.
int bandOrder(TReportBandKind kind)
{
    for (qsizetype i = 0; i < bandKinds().size(); ++i)
        if (bandKinds()[i].first == kind)
            return static_cast<int>(i);
    // A kind outside the list counts as 8, one past the last known position, so it sorts behind
    // all the listed kinds.
    return static_cast<int>(bandKinds().size());
}

// Puts a field name into the bracketed form used in texts: prnr becomes [frxDBDataset1."prnr"]. A
// group condition uses the same form without the outer brackets.
QString fieldExpression(const QString& field)
{
    return QStringLiteral("[frxDBDataset1.\"%1\"]").arg(field);
}

TReportObject memo(const QString& name, const QRectF& rect, const QString& text, bool bold = false)
{
    TReportObject o;
    o.className = QStringLiteral("TfrxMemoView");
    o.name = name;
    o.rect = rect;
    o.text = text;
    o.font.bold = bold;
    return o;
}

// A first layout for a stream without a template: the title and subject
// above, a line per row with the first fields, the page number below.
TReportTemplate newTemplate(const QStringList& fields)
{
    TReportTemplate t;
    // The values carry their own single quotes inside the string, while the memos below refer to
    // the variables by name in brackets, as [Titel] and [Onderwerp].
    t.variables.insert(QStringLiteral("Titel"), QStringLiteral("'Titel'"));
    t.variables.insert(QStringLiteral("Onderwerp"), QStringLiteral("'Onderwerp'"));
    TReportPageTemplate page;
    TReportBand header;
    header.kind = TReportBandKind::PageHeader;
    header.name = QStringLiteral("PageHeader1");
    header.height = 16;
    TReportObject title =
        memo(QStringLiteral("Titel"), QRectF(0, 0, 150, 7), QStringLiteral("[Titel]"), true);
    title.font.size = 14;
    header.objects << title
                   << memo(QStringLiteral("Onderwerp"), QRectF(0, 8, 150, 5), QStringLiteral("[Onderwerp]"));
    TReportBand data;
    data.kind = TReportBandKind::MasterData;
    data.name = QStringLiteral("MasterData1");
    data.height = 6;
    // The tops only have to keep the bands in order with room between them: the header is 16 high,
    // the data starts at 30 and the footer at 60. The drawing stacks bands by their place in the
    // list and does not use these tops.
    data.top = 30;
    data.stretched = true;
    // At most four fields share 190 mm. With four, each column is 47.5 wide, the cells start at 0,
    // 47.5, 95 and 142.5, and each is 46.5 wide to leave a 1 mm gap. Without fields the width
    // falls back to 190, which avoids dividing by zero, and the band stays empty.
    const qsizetype columns = std::min<qsizetype>(fields.size(), 4);
    const double width = columns ? 190.0 / static_cast<double>(columns) : 190.0;
    for (qsizetype i = 0; i < columns; ++i) {
        TReportObject cell = memo(QStringLiteral("Veld") + fields[i], QRectF(i * width, 0, width - 1, 5),
                                  fieldExpression(fields[i]));
        // A cell that grows goes together with the stretched band set above; fromProperties keeps
        // the same pairing when the user ticks the box.
        cell.stretch = TReportObject::Stretch::ActualHeight;
        data.objects << cell;
    }
    TReportBand footer;
    footer.kind = TReportBandKind::PageFooter;
    footer.name = QStringLiteral("PageFooter1");
    footer.height = 7;
    footer.top = 60;
    footer.objects << memo(QStringLiteral("Pagina"), QRectF(0, 1, 60, 5),
                           QStringLiteral("Pagina [Page#] van [TotalPages#]"));
    page.bands << header << data << footer;
    t.pages << page;
    return t;
}

// A text object on the drawing: moved with the mouse, within its band.
class ObjectItem : public QGraphicsRectItem
{
public:
    // The item keeps copies of the text and font plus its two indexes, not a pointer to the
    // template object. The indexes hold only until objects or bands are added or removed, so such
    // a change has to be followed by rebuild, which makes new items.
    ObjectItem(TFormReportDesigner* designer, int band, int object, const TReportObject& o,
               QGraphicsItem* parent)
        : QGraphicsRectItem(0, 0, o.rect.width() * kPx, o.rect.height() * kPx, parent), m_designer(designer),
          m_band(band), m_object(object), m_text(o.text), m_font(o.font), m_kind(o.kind)
    {
        // The position is set before ItemSendsGeometryChanges is switched on, so placing the item
        // neither snaps it to the grid nor reports a move to the designer.
        setPos(o.rect.topLeft() * kPx);
        setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsGeometryChanges);
        // Slot 0 is the band index and slot 1 the object index; the selection handler and Select
        // read them back. Band rectangles use the same slots with -1 for the object.
        setData(0, band);
        setData(1, object);
        setCursor(Qt::SizeAllCursor);
        setToolTip(o.text);
        // Fields drawn by their name only, as they are read at a glance.
        static const QRegularExpression field(QStringLiteral(R"re(\[\s*<?\s*\w+\."([^"\]]*)"\s*>?\s*\])re"));
        // Only the drawn copy is shortened: [frxDBDataset1."prnr"] is painted as [prnr]. The
        // tooltip was set before this and shows the full text, and the template's text is
        // untouched.
        m_text.replace(field, QStringLiteral("[\\1]"));
    }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) override
    {
        const QRectF r = rect();
        if (m_kind == TReportObjectKind::Line) {
            painter->setPen(QPen(Qt::black, 1));
            painter->drawLine(r.topLeft(), QPointF(r.right(), r.top()));
        } else {
            painter->fillRect(r, QColor(255, 255, 255, 200));
            QFont font(m_font.family);
            // Points to millimetres to scene pixels: 14 pt is 14 * 25.4 / 72 = 4.94 mm, times 3 is
            // 14.8, so 15 pixels. The floor of 6 keeps small print visible on the drawing.
            font.setPixelSize(std::max(6, qRound(m_font.size * 25.4 / 72.0 * kPx)));
            font.setBold(m_font.bold);
            font.setItalic(m_font.italic);
            painter->setFont(font);
            // A text with a bracket holds a field or variable and is drawn in blue; fixed text is
            // black.
            painter->setPen(m_text.contains(QLatin1Char('[')) ? QColor(0, 70, 160) : Qt::black);
            painter->drawText(r.adjusted(1, 0, -1, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                              m_text);
        }
        const bool selected = option->state & QStyle::State_Selected;
        painter->setPen(QPen(selected ? QColor(220, 60, 0) : QColor(150, 150, 150), selected ? 2 : 1,
                             selected ? Qt::SolidLine : Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(r);
    }

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override
    {
        // This is called before the move takes effect, and the returned point replaces the one
        // proposed by the mouse. The position is relative to the band rectangle, the item's
        // parent, so its bounds serve directly as limits.
        if (change == ItemPositionChange && parentItem()) {
            // Kept inside the band, on a grid of half a millimetre.
            const QRectF band = parentItem()->boundingRect();
            QPointF p = value.toPointF();
            p.setX(std::clamp(p.x(), 0.0, std::max(0.0, band.width() - rect().width())));
            p.setY(std::clamp(p.y(), 0.0, std::max(0.0, band.height() - rect().height())));
            // Half a millimetre is 1.5 pixels. A proposed x of 10 gives 10 / 1.5 = 6.67, rounded
            // to 7, so the item lands at 10.5 pixels, which is 3.5 mm.
            const double step = kPx / 2;
            return QPointF(std::round(p.x() / step) * step, std::round(p.y() / step) * step);
        }
        // Reported after the move, so the designer receives the clamped and snapped position,
        // converted back to millimetres within the band.
        if (change == ItemPositionHasChanged)
            m_designer->ObjectMoved(m_band, m_object, value.toPointF() / kPx);
        return QGraphicsRectItem::itemChange(change, value);
    }

private:
    TFormReportDesigner* m_designer;
    int m_band;
    int m_object;
    QString m_text;
    TReportFont m_font;
    TReportObjectKind m_kind;
};

QDoubleSpinBox* millimetres(QWidget* parent, const char* name, double max)
{
    auto* spin = new QDoubleSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setDecimals(1);
    spin->setSingleStep(0.5);
    spin->setRange(0, max);
    spin->setSuffix(QStringLiteral(" mm"));
    return spin;
}

} // namespace

TFormReportDesigner::TFormReportDesigner(const QString& fileName, const QStringList& fields, QWidget* parent)
    : QDialog(parent), m_fileName(fileName)
{
    setObjectName(QStringLiteral("FormReportDesigner"));
    setModal(true);
    setWindowTitle(QStringLiteral("Report Designer - %1").arg(QFileInfo(fileName).fileName()));

    QString error;
    if (QFileInfo(fileName).isFile()) {
        // When reading fails, the starting layout replaces whatever the load left in m_template.
        // The file on disk stays as it is until the user saves.
        if (!LoadReportTemplate(fileName, m_template, &error)) {
            MessageDlg(
                QStringLiteral("%1 kon niet gelezen worden:\r\n%2\r\nEen nieuw sjabloon wordt getoond.")
                    .arg(fileName, error),
                MsgDlgType::mtWarning, mbOK);
            m_template = newTemplate(fields);
        }
    } else {
        // A first layout, written only when the user saves it.
        m_template = newTemplate(fields);
        m_new = true;
    }
    // page() takes the first page without checking, so there must be at least one from here on. A
    // template read without pages gets an empty one, to which bands can be added.
    if (m_template.pages.isEmpty())
        m_template.pages << TReportPageTemplate();

    auto* tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("DesignerTools"));
    tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ActionSave =
        tools->addAction(QIcon::fromTheme(QStringLiteral("document-save")), QStringLiteral("Opslaan"));
    ActionSave->setObjectName(QStringLiteral("ActionDesignerSave"));
    ActionSave->setShortcut(QKeySequence::Save);
    tools->addSeparator();
    ComboBandKind = new QComboBox(tools);
    ComboBandKind->setObjectName(QStringLiteral("ComboBandKind"));
    for (const auto& [kind, name] : bandKinds())
        ComboBandKind->addItem(name, static_cast<int>(kind));
    // bandOrder can serve as the box index because the box was filled from the same list in the
    // same order.
    ComboBandKind->setCurrentIndex(bandOrder(TReportBandKind::MasterData));
    tools->addWidget(ComboBandKind);
    QAction* addBand =
        tools->addAction(QIcon::fromTheme(QStringLiteral("list-add")), QStringLiteral("Band toevoegen"));
    addBand->setObjectName(QStringLiteral("ActionDesignerAddBand"));
    ActionAddText =
        tools->addAction(QIcon::fromTheme(QStringLiteral("insert-text")), QStringLiteral("Tekstobject"));
    ActionAddText->setObjectName(QStringLiteral("ActionDesignerAddText"));
    ActionAddText->setToolTip(QStringLiteral("Een tekstobject in de gekozen band"));
    ActionDelete =
        tools->addAction(QIcon::fromTheme(QStringLiteral("edit-delete")), QStringLiteral("Verwijderen"));
    ActionDelete->setObjectName(QStringLiteral("ActionDesignerDelete"));
    ActionDelete->setToolTip(QStringLiteral("Het gekozen tekstobject of de gekozen band verwijderen"));

    m_scene = new QGraphicsScene(this);
    m_view = new QGraphicsView(m_scene, this);
    m_view->setObjectName(QStringLiteral("DesignerPage"));
    m_view->setBackgroundBrush(QColor(220, 220, 220));
    m_view->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    ListBands = new QListWidget(this);
    ListBands->setObjectName(QStringLiteral("ListBands"));

    // The order in which the pages are added is fixed by showProperties, which picks them by
    // number: 0 for the hint, 1 for a band, 2 for an object.
    m_properties = new QStackedWidget(this);
    auto* none = new QLabel(QStringLiteral("Kies een band of een tekstobject."), m_properties);
    none->setWordWrap(true);
    none->setAlignment(Qt::AlignTop);
    m_properties->addWidget(none);

    auto* bandPage = new QWidget(m_properties);
    auto* bandForm = new QFormLayout(bandPage);
    SpinBandHeight = millimetres(bandPage, "SpinBandHeight", 280);
    CheckBandGrow = new QCheckBox(QStringLiteral("Groeit met zijn teksten"), bandPage);
    CheckBandGrow->setObjectName(QStringLiteral("CheckBandGrow"));
    EditCondition = new QLineEdit(bandPage);
    EditCondition->setObjectName(QStringLiteral("EditCondition"));
    // Shows the expected form of a condition by stripping the outer brackets from the field
    // expression: frxDBDataset1."prnr".
    EditCondition->setPlaceholderText(fieldExpression(QStringLiteral("prnr")).mid(1).chopped(1));
    bandForm->addRow(QStringLiteral("Hoogte:"), SpinBandHeight);
    bandForm->addRow(QString(), CheckBandGrow);
    bandForm->addRow(QStringLiteral("Groeperen op:"), EditCondition);
    m_properties->addWidget(bandPage);

    auto* objectPage = new QWidget(m_properties);
    auto* objectForm = new QFormLayout(objectPage);
    EditName = new QLineEdit(objectPage);
    EditName->setObjectName(QStringLiteral("EditName"));
    MemoText = new QPlainTextEdit(objectPage);
    MemoText->setObjectName(QStringLiteral("MemoText"));
    MemoText->setFixedHeight(70);
    ComboField = new QComboBox(objectPage);
    ComboField->setObjectName(QStringLiteral("ComboField"));
    // Entry 0 is a prompt and not a field. Field names follow it bare, while variables already
    // carry their brackets; the handler below tells the two apart by that first bracket.
    ComboField->addItem(QStringLiteral("Veld invoegen..."));
    for (const QString& f : fields)
        ComboField->addItem(f);
    for (const char* v : {"Titel", "Onderwerp", "Page#", "TotalPages#", "Date", "Time"})
        ComboField->addItem(QLatin1Char('[') + QLatin1String(v) + QLatin1Char(']'));
    SpinLeft = millimetres(objectPage, "SpinLeft", 1000);
    SpinTop = millimetres(objectPage, "SpinTop", 1000);
    SpinWidth = millimetres(objectPage, "SpinWidth", 1000);
    SpinHeight = millimetres(objectPage, "SpinHeight", 1000);
    SpinFontSize = new QDoubleSpinBox(objectPage);
    SpinFontSize->setObjectName(QStringLiteral("SpinFontSize"));
    SpinFontSize->setRange(4, 72);
    SpinFontSize->setDecimals(1);
    SpinFontSize->setSuffix(QStringLiteral(" pt"));
    CheckBold = new QCheckBox(QStringLiteral("Vet"), objectPage);
    CheckBold->setObjectName(QStringLiteral("CheckBold"));
    CheckGrow = new QCheckBox(QStringLiteral("Groeit met de tekst"), objectPage);
    CheckGrow->setObjectName(QStringLiteral("CheckGrow"));
    objectForm->addRow(QStringLiteral("Naam:"), EditName);
    objectForm->addRow(QStringLiteral("Tekst:"), MemoText);
    objectForm->addRow(QString(), ComboField);
    objectForm->addRow(QStringLiteral("Links:"), SpinLeft);
    objectForm->addRow(QStringLiteral("Boven:"), SpinTop);
    objectForm->addRow(QStringLiteral("Breedte:"), SpinWidth);
    objectForm->addRow(QStringLiteral("Hoogte:"), SpinHeight);
    objectForm->addRow(QStringLiteral("Letter:"), SpinFontSize);
    objectForm->addRow(QString(), CheckBold);
    objectForm->addRow(QString(), CheckGrow);
    m_properties->addWidget(objectPage);

    auto* side = new QWidget(this);
    auto* sideBox = new QVBoxLayout(side);
    sideBox->setContentsMargins(0, 0, 0, 0);
    sideBox->addWidget(new QLabel(QStringLiteral("Banden:"), side));
    sideBox->addWidget(ListBands, 1);
    sideBox->addWidget(m_properties, 2);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(m_view);
    splitter->addWidget(side);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("LabelDesignerStatus"));
    auto* close = new QPushButton(QStringLiteral("Sluiten"), this);
    close->setObjectName(QStringLiteral("BtnDesignerClose"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_status, 1);
    bottom->addWidget(close);

    auto* box = new QVBoxLayout(this);
    box->addWidget(tools);
    box->addWidget(splitter, 1);
    box->addLayout(bottom);

    connect(ActionSave, &QAction::triggered, this, [this] { Save(); });
    connect(addBand, &QAction::triggered, this,
            [this] { AddBand(static_cast<TReportBandKind>(ComboBandKind->currentData().toInt())); });
    connect(ActionAddText, &QAction::triggered, this, [this] { AddTextObject(); });
    connect(ActionDelete, &QAction::triggered, this, [this] { DeleteSelected(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Clearing the list reports row -1, and refilling it reports rows the user did not choose;
    // both are ignored. A real choice selects the band itself, with no object.
    connect(ListBands, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_filling && row >= 0)
            Select(row, -1);
    });
    connect(m_scene, &QGraphicsScene::selectionChanged, this, [this] {
        if (m_filling)
            return;
        // The scene also reports when its selection becomes empty. That is skipped, so the
        // property page keeps showing the last selected band or object.
        const QList<QGraphicsItem*> items = m_scene->selectedItems();
        if (!items.isEmpty())
            Select(items.first()->data(0).toInt(), items.first()->data(1).toInt());
    });
    connect(ComboField, &QComboBox::activated, this, [this](int index) {
        if (index <= 0)
            return;
        const QString item = ComboField->itemText(index);
        // The text is inserted at the cursor and raises textChanged, so it reaches the template
        // through fromProperties. Setting the box back to its prompt does not fire activated
        // again, as that signal comes only from the user.
        MemoText->insertPlainText(item.startsWith(QLatin1Char('[')) ? item : fieldExpression(item));
        ComboField->setCurrentIndex(0);
    });
    // These three signals also fire when code sets a value, so showProperties has to fill the
    // fields under m_filling. The line edits use textEdited, which comes from typing only.
    for (QDoubleSpinBox* spin : {SpinLeft, SpinTop, SpinWidth, SpinHeight, SpinFontSize, SpinBandHeight})
        connect(spin, &QDoubleSpinBox::valueChanged, this, [this] { fromProperties(); });
    for (QCheckBox* check : {CheckBold, CheckGrow, CheckBandGrow})
        connect(check, &QCheckBox::toggled, this, [this] { fromProperties(); });
    connect(MemoText, &QPlainTextEdit::textChanged, this, [this] { fromProperties(); });
    connect(EditName, &QLineEdit::textEdited, this, [this] { fromProperties(); });
    connect(EditCondition, &QLineEdit::textEdited, this, [this] { fromProperties(); });

    resize(1180, 720);
    // The scene is built first because Select marks items that must already exist. An empty page
    // passes -1, which shows the hint and disables adding text and deleting.
    rebuild();
    Select(page().bands.isEmpty() ? -1 : 0, -1);
    m_status->setText(m_new ? QStringLiteral("Nieuw sjabloon, nog niet opgeslagen: %1").arg(m_fileName)
                            : m_fileName);
}

// The designer shows and edits the first page only. Further pages of a template stay in m_template
// and are handed to WriteReportTemplate with it.
TReportPageTemplate& TFormReportDesigner::page()
{
    return m_template.pages.first();
}

// Gives null when the index is out of range, so callers test the pointer and not m_band. The
// pointer goes into the page's list: fetch it again after bands are inserted or removed.
TReportBand* TFormReportDesigner::band()
{
    return m_band >= 0 && m_band < page().bands.size() ? &page().bands[m_band] : nullptr;
}

// Null also when only a band is selected. A non-null result therefore means that band() is
// non-null too, which fromProperties relies on.
TReportObject* TFormReportDesigner::object()
{
    TReportBand* b = band();
    return b && m_object >= 0 && m_object < b->objects.size() ? &b->objects[m_object] : nullptr;
}

void TFormReportDesigner::rebuild()
{
    // Clearing the scene and the list sends selection signals. Without the flag those would reach
    // Select while the drawing is half built. It is a plain flag and not a counter, so a method
    // that resets it must not be called between here and the end.
    m_filling = true;
    m_scene->clear();
    const TReportPageTemplate& p = page();
    // The drawing covers the paper's width between the left and right margins, so an object's x of
    // 0 lies on the left margin.
    const double width = (p.paper.width() - p.left - p.right) * kPx;
    double y = 0;
    ListBands->clear();
    // Bands are stacked in list order with a caption strip above each. For a first band 16 mm high
    // the rectangle starts at 15 pixels and is 48 high, and with the gap of 4 the next caption
    // stands at 67. A band lower than 1 mm is drawn as 1 mm to stay visible.
    for (qsizetype b = 0; b < p.bands.size(); ++b) {
        const TReportBand& band = p.bands[b];
        const QString caption = QStringLiteral("%1: %2").arg(bandKindName(band.kind), band.name);
        ListBands->addItem(caption);
        auto* title = m_scene->addSimpleText(caption);
        title->setPos(2, y);
        title->setBrush(QColor(70, 70, 70));
        y += kCaptionMm * kPx;
        auto* rect = m_scene->addRect(
            0, 0, width, std::max(1.0, band.height) * kPx,
            QPen(b == m_band && m_object < 0 ? QColor(220, 60, 0) : QColor(120, 120, 120)),
            band.kind == TReportBandKind::MasterData ? QColor(255, 250, 225) : QColor(250, 250, 250));
        rect->setPos(0, y);
        rect->setData(0, static_cast<int>(b));
        rect->setData(1, -1);
        for (qsizetype o = 0; o < band.objects.size(); ++o) {
            // The band rectangle is the parent, so the item's position is the object's own place
            // within the band, and clearing the scene removes both.
            auto* item =
                new ObjectItem(this, static_cast<int>(b), static_cast<int>(o), band.objects[o], rect);
            item->setSelected(static_cast<int>(b) == m_band && static_cast<int>(o) == m_object);
        }
        y += std::max(1.0, band.height) * kPx + 4;
    }
    m_scene->setSceneRect(-10, -10, width + 20, y + 20);
    fitView();
    ListBands->setCurrentRow(m_band);
    m_filling = false;
}

void TFormReportDesigner::fitView()
{
    // The page's width fills the view, up to two and a half times.
    const double available = m_view->viewport()->width() - 4;
    // For a scene 590 pixels wide and 885 available the scale is 1.5. Below half size the view
    // scrolls sideways instead of shrinking further.
    const double scale = std::clamp(available / std::max(1.0, m_scene->sceneRect().width()), 0.5, 2.5);
    m_view->setTransform(QTransform::fromScale(scale, scale));
}

void TFormReportDesigner::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    fitView();
}

void TFormReportDesigner::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The rebuild in the constructor ran before the layout had given the view its final width, so
    // the scale is worked out again on showing.
    fitView();
}

void TFormReportDesigner::Select(int bandIndex, int objectIndex)
{
    // The indexes are stored first and then checked through band() and object(): an unknown band
    // clears both, an unknown object leaves just the band selected. Callers may pass -1 or a stale
    // index.
    m_band = bandIndex;
    m_object = objectIndex;
    if (!band())
        m_band = m_object = -1;
    else if (!object())
        m_object = -1;
    // Setting the row would otherwise call the list's handler, which selects the band with object
    // -1 and so drops the object just chosen.
    m_filling = true;
    ListBands->setCurrentRow(m_band);
    for (QGraphicsItem* item : m_scene->items())
        if (dynamic_cast<ObjectItem*>(item))
            item->setSelected(item->data(0).toInt() == m_band && item->data(1).toInt() == m_object);
    m_filling = false;
    ActionAddText->setEnabled(band() != nullptr);
    ActionDelete->setEnabled(band() != nullptr);
    showProperties();
}

void TFormReportDesigner::showProperties()
{
    // Each field set here would otherwise trigger fromProperties, which reads all fields at once
    // and would write a mix of the new object's values and the previous one's.
    m_filling = true;
    if (TReportObject* o = object()) {
        m_properties->setCurrentIndex(2);
        EditName->setText(o->name);
        MemoText->setPlainText(o->text);
        SpinLeft->setValue(o->rect.left());
        SpinTop->setValue(o->rect.top());
        SpinWidth->setValue(o->rect.width());
        SpinHeight->setValue(o->rect.height());
        SpinFontSize->setValue(o->font.size);
        CheckBold->setChecked(o->font.bold);
        CheckGrow->setChecked(o->stretch != TReportObject::Stretch::None);
        const bool text = o->kind == TReportObjectKind::Memo;
        // The text settings apply to memos only; for other kinds, such as a line, just the name
        // and the rectangle can be edited.
        for (QWidget* w :
             std::initializer_list<QWidget*>{MemoText, ComboField, SpinFontSize, CheckBold, CheckGrow})
            w->setEnabled(text);
    } else if (TReportBand* b = band()) {
        m_properties->setCurrentIndex(1);
        SpinBandHeight->setValue(b->height);
        CheckBandGrow->setChecked(b->stretched);
        EditCondition->setText(b->condition);
        // Only a group header has a condition to group on. For other bands the field shows what
        // the template holds but is locked.
        EditCondition->setEnabled(b->kind == TReportBandKind::GroupHeader);
    } else {
        m_properties->setCurrentIndex(0);
    }
    m_filling = false;
}

void TFormReportDesigner::fromProperties()
{
    if (m_filling)
        return;
    if (TReportObject* o = object()) {
        o->name = EditName->text().trimmed();
        o->text = MemoText->toPlainText();
        o->rect = QRectF(SpinLeft->value(), SpinTop->value(), SpinWidth->value(), SpinHeight->value());
        o->font.size = SpinFontSize->value();
        o->font.bold = CheckBold->isChecked();
        // The check box knows only on and off, while the template has more than one way to
        // stretch. An object that already stretches keeps its own way; ActualHeight is given only
        // when growing is newly switched on.
        o->stretch = !CheckGrow->isChecked()                      ? TReportObject::Stretch::None
                     : o->stretch == TReportObject::Stretch::None ? TReportObject::Stretch::ActualHeight
                                                                  : o->stretch;
        // A growing text needs a band that grows.
        if (o->stretch != TReportObject::Stretch::None)
            band()->stretched = true;
        // The band is made as high as the object needs.
        band()->height = std::max(band()->height, o->rect.bottom());
    } else if (TReportBand* b = band()) {
        b->height = SpinBandHeight->value();
        b->stretched = CheckBandGrow->isChecked();
        b->condition = EditCondition->text().trimmed();
    } else {
        return;
    }
    setModified();
    // Only the drawing is rebuilt. Calling showProperties here would set the memo's text again and
    // move the cursor to the start while the user is typing.
    rebuild();
}

void TFormReportDesigner::ObjectMoved(int bandIndex, int objectIndex, const QPointF& topLeft)
{
    if (m_filling || bandIndex < 0 || bandIndex >= page().bands.size())
        return;
    TReportBand& b = page().bands[bandIndex];
    if (objectIndex < 0 || objectIndex >= b.objects.size())
        return;
    // Called from inside the item's own move, so the object is changed in place without a rebuild,
    // which would delete the item being dragged.
    b.objects[objectIndex].rect.moveTopLeft(topLeft);
    setModified();
    if (bandIndex == m_band && objectIndex == m_object) {
        // Setting SpinLeft without the flag would run fromProperties, which would write the old
        // top back and rebuild the scene in the middle of the drag.
        m_filling = true;
        SpinLeft->setValue(topLeft.x());
        SpinTop->setValue(topLeft.y());
        m_filling = false;
    }
}

QString TFormReportDesigner::uniqueName(const QString& prefix) const
{
    // Names are compared without regard to case over bands and objects of all pages, also those
    // not shown. With MasterData1 in use, the prefix MasterData gives MasterData2; gaps in the
    // numbering are filled first.
    QSet<QString> used;
    for (const TReportPageTemplate& p : m_template.pages)
        for (const TReportBand& b : p.bands) {
            used.insert(b.name.toLower());
            for (const TReportObject& o : b.objects)
                used.insert(o.name.toLower());
        }
    for (int i = 1;; ++i)
        if (!used.contains((prefix + QString::number(i)).toLower()))
            return prefix + QString::number(i);
}

void TFormReportDesigner::AddBand(TReportBandKind kind)
{
    TReportBand b;
    b.kind = kind;
    b.className = ReportBandClassName(kind);
    // Drops the first four characters of the class name: from TfrxMasterData the prefix is
    // MasterData.
    b.name = uniqueName(b.className.mid(4));
    b.height = kind == TReportBandKind::MasterData ? 6 : 10;
    if (kind == TReportBandKind::GroupHeader)
        b.condition = QStringLiteral("frxDBDataset1.\"prnr\"");
    // Behind the last band that prints before it.
    QList<TReportBand>& bands = page().bands;
    // The last match counts, so a band of the same kind goes behind the existing ones. In the
    // starting layout a group header (order 3) goes after the page header (1) and before the data
    // (4), so at is 1.
    int at = 0;
    for (qsizetype i = 0; i < bands.size(); ++i)
        if (bandOrder(bands[i].kind) <= bandOrder(kind))
            at = static_cast<int>(i + 1);
    // Tops are derived from the neighbour plus 1 mm. Behind a header at 0 that is 16 high, a group
    // header gets top 17 and ends at 27; the data band needs at least 28 and keeps its 30. Later
    // bands move down only where they would overlap.
    b.top = at > 0 ? bands[at - 1].top + bands[at - 1].height + 1 : 0;
    bands.insert(at, b);
    // The order of the bands on the page follows their top.
    for (qsizetype i = at + 1; i < bands.size(); ++i)
        bands[i].top = std::max(bands[i].top, bands[i - 1].top + bands[i - 1].height + 1);
    setModified();
    m_band = at;
    m_object = -1;
    rebuild();
    Select(at, -1);
}

void TFormReportDesigner::AddTextObject()
{
    TReportBand* b = band();
    if (!b)
        return;
    double top = 0;
    for (const TReportObject& o : b->objects)
        top = std::max(top, o.rect.bottom());
    // The new text goes below the lowest object if its 5 mm fit there, otherwise to the top of the
    // band. In a band of 20 with objects down to 13 it starts at 13; in a band of 16, where it
    // would end at 18, it starts at 0.
    if (top + 5 > b->height)
        top = 0;
    TReportObject o =
        memo(uniqueName(QStringLiteral("Memo")), QRectF(0, top, 40, 5), QStringLiteral("Tekst"));
    b->objects.append(o);
    // Matters for a band lower than 5 mm, which would otherwise be too small for the text.
    b->height = std::max(b->height, o.rect.bottom());
    const int index = static_cast<int>(b->objects.size() - 1);
    setModified();
    // Set before rebuild so that the new item is drawn selected; Select then fills the property
    // page, and the placeholder text is marked so typing replaces it.
    m_object = index;
    rebuild();
    Select(m_band, index);
    MemoText->setFocus();
    MemoText->selectAll();
}

void TFormReportDesigner::DeleteSelected()
{
    TReportBand* b = band();
    if (!b)
        return;
    // A selected object goes first and its band stays selected. Only a band that still has objects
    // asks for confirmation.
    if (object()) {
        b->objects.removeAt(m_object);
        m_object = -1;
    } else {
        if (!b->objects.isEmpty() &&
            MessageDlg(
                QStringLiteral("Band %1 met %2 objecten verwijderen ?").arg(b->name).arg(b->objects.size()),
                MsgDlgType::mtConfirmation, mbYesNo) != mrYes)
            return;
        page().bands.removeAt(m_band);
        // The selection moves to the band that took the removed one's place, or to the last one:
        // removing index 2 of three leaves 1. Removing the only band gives -1, which Select shows
        // as nothing selected.
        m_band = std::min<int>(m_band, static_cast<int>(page().bands.size()) - 1);
    }
    setModified();
    rebuild();
    Select(m_band, m_object);
}

void TFormReportDesigner::setModified()
{
    m_modified = true;
    m_status->setText(QStringLiteral("Gewijzigd: %1").arg(m_fileName));
}

bool TFormReportDesigner::Save()
{
    if (!m_template.unknownClasses.isEmpty() &&
        MessageDlg(QStringLiteral("Dit sjabloon bevat onderdelen die de ontwerper niet kent (%1); "
                                  "bij opslaan worden ze als tekst bewaard.\r\nToch opslaan ?")
                       .arg(m_template.unknownClasses.join(QStringLiteral(", "))),
                   MsgDlgType::mtConfirmation, mbYesNo) != mrYes)
        return false;
    QString error;
    // On failure m_modified stays set and false is returned, so askSave keeps the dialog open and
    // the changes can be saved again.
    if (!SaveBytesToFile(m_fileName, WriteReportTemplate(m_template), &error)) {
        MessageDlg(QStringLiteral("%1 kon niet opgeslagen worden: %2").arg(m_fileName, error),
                   MsgDlgType::mtWarning, mbOK);
        return false;
    }
    m_modified = false;
    m_new = false;
    m_status->setText(QStringLiteral("Opgeslagen: %1").arg(m_fileName));
    return true;
}

// Returns whether the dialog may close: yes without changes, after a successful save, or after No.
// Cancel, or a save that failed or was declined, gives false.
bool TFormReportDesigner::askSave()
{
    if (!m_modified)
        return true;
    const int answer = MessageDlg(QStringLiteral("Wijzigingen in %1 opslaan ?").arg(m_fileName),
                                  MsgDlgType::mtConfirmation, mbYesNoCancel);
    if (answer == mrYes)
        return Save();
    return answer == mrNo;
}

// The close button is connected here, and Escape also ends in reject, so the question about
// unsaved changes is asked on these ways out.
void TFormReportDesigner::reject()
{
    if (askSave())
        QDialog::reject();
}

} // namespace tavo
