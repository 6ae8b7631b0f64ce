/*
 * Restores a window's position, size and maximised state when it is first shown and stores them
 * when it closes, in an ini file, a registry-like ini file or a dataset record. The component is
 * an event filter on its owner: Show leads to a load, Close to a save, Move to edge snapping, and
 * mouse events to dragging by the client area. A dataset that turns active triggers a load as
 * well. Positions are kept as the widget reports them, while sizes go through device pixels into
 * 96-dpi units and back. Without SaveName and SaveKey, loading and saving do nothing.
 */
#include "communication/formsize_ui.h"

#include "foundation/formplacement_ui.h"
#include "foundation/pathtemplates.h"
#include "platform/dataset.h"
#include "platform/inifile.h"
#include "platform/localpath.h"
#include "platform/winenv.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMouseEvent>
#include <QScreen>
#include <QSysInfo>
#include <QWidget>

namespace tavo {

// ---------------------------------------------------------------- data link

void TFormSizeDataLink::SetDataSet(Dataset* dataset)
{
    // The old dataset may live on, so its connection goes first; otherwise its state changes would
    // still reach ActiveChanged, which looks only at the new dataset.
    if (m_connection)
        disconnect(m_connection);
    m_dataset = dataset;
    m_wasActive = dataset && dataset->Active();
    if (dataset)
        m_connection = connect(dataset, &Dataset::stateChanged, this, &TFormSizeDataLink::ActiveChanged);
    // A dataset that is already active may report no further change, so the signal is raised here.
    // An inactive or null dataset raises nothing.
    if (m_wasActive)
        emit activeChanged();
}

void TFormSizeDataLink::ActiveChanged()
{
    // A dataset that was destroyed reads as null through the QPointer and counts as inactive.
    // State changes that leave Active() as it was are dropped below.
    const bool active = m_dataset && m_dataset->Active();
    if (active == m_wasActive)
        return;
    m_wasActive = active;
    emit activeChanged();
}

// ---------------------------------------------------------------- component

TFormSize::TFormSize(QWidget* owner) : QObject(owner), m_owner(owner)
{
    if (!owner || !owner->isWindow())
        throw EFormSizeError("Control parent must be a form!");
    // The base constructor has already made this object a child of the owner, so the search must
    // skip itself.
    for (QObject* child : owner->children())
        if (child != this && qobject_cast<TFormSize*>(child))
            throw EFormSizeError("The form already contains a TFormSize component");
    // Copied once, so renaming the owner later does not change the key. An owner without an object
    // name leaves the key empty until the caller sets one.
    SaveKey = owner->objectName();
    m_link = new TFormSizeDataLink(this);
    // The signal also comes when the dataset closes, hence the second look at Active(). A load
    // from here leaves m_loaded alone, so the first show still loads again.
    connect(m_link, &TFormSizeDataLink::activeChanged, this, [this] {
        if (m_link->DataSet() && m_link->DataSet()->Active())
            LoadPlacement();
    });
    InstallHook();
}

TFormSize::~TFormSize()
{
    RemoveHook();
}

QString TFormSize::Version() const
{
    // One byte per part, highest first: 0x01050000 gives 1.5.0.0.
    const quint32 v = GetVersionNumber();
    return QStringLiteral("%1.%2.%3.%4")
        .arg(v >> 24)
        .arg((v >> 16) & 0xff)
        .arg((v >> 8) & 0xff)
        .arg(v & 0xff);
}

void TFormSize::InstallHook()
{
    if (m_hooked || !m_owner)
        return;
    m_owner->installEventFilter(this);
    m_hooked = true;
}

void TFormSize::RemoveHook()
{
    if (!m_hooked)
        return;
    // The QPointer is null when the owner was destroyed first; then there is no filter left to
    // remove.
    if (m_owner)
        m_owner->removeEventFilter(this);
    m_hooked = false;
}

QString TFormSize::WindowsUserName()
{
    return GetWindowsUserName();
}

QString TFormSize::MachineName()
{
    return QSysInfo::machineHostName();
}

QString TFormSize::RegistryFile()
{
    return QDir(VendorConfigFolder()).filePath(QStringLiteral("registry.ini"));
}

QString TFormSize::SectionName() const
{
    return FormSizeSectionName(SaveKey, SaveUser, SaveMachine, WindowsUserName(), MachineName());
}

TFormSizeOptions TFormSize::options() const
{
    TFormSizeOptions o;
    o.SavePosition = SavePosition;
    o.SaveSize = SaveSize;
    o.FollowMainForm = FollowMainForm;
    return o;
}

namespace {

// A relative file name resolves against the current folder.
QString iniFileName(const QString& saveName)
{
    QString local = LocalPath(saveName);
    if (QFileInfo(local).isRelative())
        local = QDir::current().absoluteFilePath(local);
    return QDir::cleanPath(local);
}

// The screen that holds the point, else the one whose centre is nearest, by squared distance in 64
// bits. For the point (2500,-200) and centres (960,540) and (2880,540) the sums are 2919200 and
// 692000, so the second wins. Null when there are no screens.
QScreen* screenNearest(const QPoint& point)
{
    if (QScreen* s = QGuiApplication::screenAt(point))
        return s;
    QScreen* best = QGuiApplication::primaryScreen();
    qint64 bestDistance = -1;
    for (QScreen* s : QGuiApplication::screens()) {
        const QPoint d = s->geometry().center() - point;
        const qint64 distance = qint64(d.x()) * d.x() + qint64(d.y()) * d.y();
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = s;
        }
    }
    return best;
}

// For a maximised or full-screen window this is the geometry it returns to, so a save does not
// record the screen's size as the window's own.
TFormRect boundsOf(const QWidget* w)
{
    return TFormRect::FromQRect(w->isMaximized() || w->isFullScreen() ? w->normalGeometry() : w->geometry());
}

} // namespace

double TFormSize::pixelsPerInchAt(const QPoint& point) const
{
    // Device pixels per inch: a logical 96 dpi at a scale of 1.5 gives 144. Without a screen 96
    // makes the unit conversion neutral.
    QScreen* s = screenNearest(point);
    return s ? s->logicalDotsPerInch() * s->devicePixelRatio() : 96.0;
}

QWidget* TFormSize::mainForm() const
{
    // An explicit MainForm wins, and it may be the owner itself; the search below leaves the owner
    // out and can end in null.
    if (MainForm)
        return MainForm;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != m_owner && qobject_cast<QMainWindow*>(w))
            return w;
    return nullptr;
}

void TFormSize::LoadFormSettings()
{
    // options() copies the two flags when the section is read, so switching them on around the
    // call is enough; the caller's choice is put back afterwards.
    const bool position = SavePosition, size = SaveSize;
    SavePosition = SaveSize = true;
    LoadPlacement();
    SavePosition = position;
    SaveSize = size;
}

void TFormSize::SaveFormSettings()
{
    const bool position = SavePosition, size = SaveSize;
    SavePosition = SaveSize = true;
    SavePlacement();
    SavePosition = position;
    SaveSize = size;
}

void TFormSize::LoadPlacement()
{
    if (!m_owner || SaveName.isEmpty() || SaveKey.isEmpty())
        return;
    QWidget* form = m_owner;
    const bool magnet = Magnet;
    // Setting the geometry below raises Move events, and with Magnet on the filter would pull the
    // restored position to a screen edge.
    Magnet = false;
    const TFormRect current = boundsOf(form);
    TFormSizeLoaded loaded;
    loaded.Rect = current;
    loaded.Maximized = form->isMaximized();

    if (Location == plIniFile) {
        TIniFile ini(iniFileName(SaveName));
        loaded = FormSizeReadSection(ini, SectionName(), options(), current, form->isMaximized(), true);
    } else if (Location == plRegistry) {
        TIniFile ini(RegistryFile());
        // SaveName becomes a prefix of the section, because all registry placements share one
        // file.
        loaded = FormSizeReadSection(ini, SaveName + QLatin1Char('\\') + SectionName(), options(), current,
                                     form->isMaximized(), false);
    } else if (Dataset* ds = DataSource(); ds && ds->Active() && !DataBinding.FieldFormName.isEmpty()) {
        // Keys and values are parallel lists: each key field added needs its value at the same
        // index. The record is looked up by the owner's object name, not by SaveKey.
        QStringList keys{DataBinding.FieldFormName};
        QVariantList values{m_owner->objectName()};
        if (!DataBinding.FieldUser.isEmpty()) {
            keys << DataBinding.FieldUser;
            values << WindowsUserName();
        }
        if (!DataBinding.FieldMachine.isEmpty()) {
            keys << DataBinding.FieldMachine;
            values << MachineName();
        }
        // Without a matching record Found stays false and the window keeps its geometry.
        if (ds->Locate(keys.join(QLatin1Char(';')), values)) {
            auto field = [ds](const QString& name) -> Field* {
                return name.isEmpty() ? nullptr : ds->FindField(name);
            };
            // Left and Top must be read before the sizes, since the far edges are built on them: X
            // 100 and width 800 give Right 900.
            TFormRect& r = loaded.Rect;
            if (Field* f = field(DataBinding.FieldPosX)) {
                r.Left = f->AsInteger();
                loaded.Found = true;
            }
            if (Field* f = field(DataBinding.FieldPosY))
                r.Top = f->AsInteger();
            if (Field* f = field(DataBinding.FieldSizeWidth)) {
                r.Right = f->AsInteger() + r.Left;
                loaded.Found = true;
            } else {
                r.Right = r.Left + current.Width();
            }
            if (Field* f = field(DataBinding.FieldSizeHeight))
                r.Bottom = f->AsInteger() + r.Top;
            else
                r.Bottom = r.Top + current.Height();
            if (Field* f = field(DataBinding.FieldWindowState))
                loaded.Maximized = f->AsBoolean();
        }
    }

    TFormRect rect = loaded.Rect;
    QWidget* main = mainForm();
    // Only the ini file location can set OnMainFormScreen. A rectangle not wholly on the main
    // window's screen is centred on the main window.
    if (loaded.OnMainFormScreen && main && main != form) {
        QScreen* s = main->screen();
        if (s && !s->geometry().contains(rect.ToQRect()))
            rect = CenterRectOn(rect, TFormRect::FromQRect(main->geometry()));
    }
    // The virtual geometry spans all monitors, so a place on a second screen counts as inside the
    // desktop.
    if (QScreen* primary = QGuiApplication::primaryScreen())
        rect = FormSizeFitDesktop(rect, loaded.Maximized, TFormRect::FromQRect(primary->virtualGeometry()));
    if (loaded.Maximized)
        if (QScreen* s = screenNearest(rect.Center()))
            rect = TFormRect::FromQRect(s->geometry());
    if (loaded.Found) {
        QScreen* s = screenNearest(rect.Center());
        const double ppi = pixelsPerInchAt(rect.Center());
        const double ratio = s ? s->devicePixelRatio() : 1.0;
        // Units become device pixels, then the logical pixels Qt expects: at 144 dpi and scale
        // 1.5, 800 units are 1200 pixels and end as 800.
        const int w = qRound(FormSizeFrom96(rect.Width(), ppi) / ratio);
        const int h = qRound(FormSizeFrom96(rect.Height(), ppi) / ratio);
        form->setGeometry(rect.Left, rect.Top, w, h);
        FitWindowIntoScreen(form);
    }
    // The flag is added to the present state, so other window state bits survive.
    if (loaded.Maximized)
        form->setWindowState(form->windowState() | Qt::WindowMaximized);
    Magnet = magnet;
    emit placementLoaded();
}

void TFormSize::SavePlacement()
{
    if (!m_owner || SaveName.isEmpty() || SaveKey.isEmpty())
        return;
    QWidget* form = m_owner;
    const bool maximized = form->isMaximized();
    const TFormRect bounds = boundsOf(form);
    QScreen* s = screenNearest(bounds.Center());
    const double ratio = s ? s->devicePixelRatio() : 1.0;
    const double ppi = pixelsPerInchAt(bounds.Center());
    // The reverse of the load: 800 logical pixels at scale 1.5 are 1200 device pixels, which at
    // 144 dpi are 800 units.
    const int w = FormSizeTo96(qRound(bounds.Width() * ratio), ppi);
    const int h = FormSizeTo96(qRound(bounds.Height() * ratio), ppi);

    if (Location == plIniFile) {
        // A user's first close: the folder of the file is made.
        QDir().mkpath(QFileInfo(iniFileName(SaveName)).absolutePath());
        TIniFile ini(iniFileName(SaveName));
        bool onMain = false;
        QWidget* main = mainForm();
        if (FollowMainForm && main)
            onMain = main->screen() == form->screen();
        // A null pointer keeps OnMainFormScreen out of the section when the main window is not
        // followed or there is none.
        if (!FormSizeWriteSection(ini, SectionName(), options(), bounds, w, h, maximized,
                                  FollowMainForm && main ? &onMain : nullptr))
            DoError(ini.LastError());
    } else if (Location == plRegistry) {
        QDir().mkpath(QFileInfo(RegistryFile()).absolutePath()); // the registry is always there
        TIniFile ini(RegistryFile());
        if (!FormSizeWriteSection(ini, SaveName + QLatin1Char('\\') + SectionName(), options(), bounds, w, h,
                                  maximized, nullptr))
            throw EFormSizeError(ini.LastError().toStdString());
    } else if (Dataset* ds = DataSource(); ds && ds->Active() && !DataBinding.FieldFormName.isEmpty()) {
        QStringList keys{DataBinding.FieldFormName};
        QVariantList values{m_owner->objectName()};
        if (!DataBinding.FieldUser.isEmpty()) {
            keys << DataBinding.FieldUser;
            values << WindowsUserName();
        }
        if (!DataBinding.FieldMachine.isEmpty()) {
            keys << DataBinding.FieldMachine;
            values << MachineName();
        }
        // Locate must come before Edit, as it makes the found record the current one; without a
        // match a new record is started.
        if (ds->Locate(keys.join(QLatin1Char(';')), values))
            ds->Edit();
        else
            ds->Insert();
        // Fields with an empty name, or that the dataset does not have, are passed over. The key
        // fields are written too, so the next Locate finds a newly inserted record.
        auto set = [ds](const QString& name, const QVariant& value) {
            if (Field* f = name.isEmpty() ? nullptr : ds->FindField(name))
                f->SetValue(value);
        };
        set(DataBinding.FieldFormName, form->objectName());
        set(DataBinding.FieldPosX, bounds.Left);
        set(DataBinding.FieldPosY, bounds.Top);
        set(DataBinding.FieldSizeWidth, w);
        set(DataBinding.FieldSizeHeight, h);
        set(DataBinding.FieldUser, WindowsUserName());
        set(DataBinding.FieldMachine, MachineName());
        set(DataBinding.FieldWindowState, maximized);
        if (!ds->Post())
            throw EFormSizeError(ds->LastError().toStdString());
    }
    emit placementSaved();
}

void TFormSize::DoError(const QString& message)
{
    emit failed(message);
}

bool TFormSize::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_owner)
        return QObject::eventFilter(watched, event);
    QWidget* form = m_owner;
    switch (event->type()) {
    case QEvent::Show:
        // Show comes again each time a hidden window reappears; m_loaded limits this load to the
        // first time, so a place the user chose since is kept.
        if ((SavePosition || SaveSize) && !m_loaded) {
            m_loaded = true;
            LoadPlacement();
        }
        break;
    case QEvent::Close:
        SavePlacement();
        break;
    case QEvent::Move:
        if (Magnet && !m_snapping && !form->isMaximized()) {
            if (QScreen* primary = QGuiApplication::primaryScreen()) {
                // pos() includes the window frame, so the size handed over is that of the frame
                // too. The available geometry leaves out task bars and docks.
                const QPoint snapped = MagnetPosition(form->pos(), form->frameGeometry().size(),
                                                      primary->availableGeometry(), MagnetDistance);
                if (snapped != form->pos()) {
                    // move() can raise another Move event before it returns; the flag keeps that
                    // one from snapping again.
                    m_snapping = true;
                    form->move(snapped);
                    m_snapping = false;
                }
            }
        }
        break;
    case QEvent::MouseButtonPress:
        if (DragAlways) {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() == Qt::LeftButton && form->rect().contains(me->position().toPoint())) {
                m_dragging = true;
                // The grip point relative to the window stays fixed while dragging: pressed at
                // (510,320) with the window at (500,300) gives (10,20), so a mouse at (600,400)
                // puts the window at (590,380).
                m_dragOffset = me->globalPosition().toPoint() - form->pos();
                return true;
            }
        }
        break;
    case QEvent::MouseMove:
        if (m_dragging) {
            auto* me = static_cast<QMouseEvent*>(event);
            form->move(me->globalPosition().toPoint() - m_dragOffset);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        // Only a release that ends a drag is swallowed; other releases go on to the form.
        if (m_dragging) {
            m_dragging = false;
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tavo
