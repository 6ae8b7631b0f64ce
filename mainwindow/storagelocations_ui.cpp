/*
 * Builds a menu of ten storage locations and puts a chosen one into use for the current project. A
 * triggered action goes to ThisUserSetCloud, which writes the location's roots into the system
 * settings, hands the index to the project, reports it through userInfo and has the record's files
 * listed again. Separately, the menu checks just before it shows which locations have the current
 * stream's folder. The position in the table, the action array and the settings' cloud array is
 * the same index throughout. The button may be null, and the menu and its actions are made all the
 * same.
 */
#include "mainwindow/storagelocations_ui.h"

#include "database/streamtests.h"
#include "mainwindow/recordfilelist_ui.h"
#include "settings/currentproject.h"
#include "settings/globals.h"
#include "settings/pathgetters.h"
#include "settings/programlog.h"

#include "foundation/tavostyle_ui.h"
#include "foundation/userlog.h"
#include "platform/localpath.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>

namespace tavo {

namespace {

struct LocationAction
{
    const char* name;
    const char* caption;
    const char* icon;
};

// The row number is the location's index in Mycloud and ActionDoc and the digit shown in its
// caption, so moving a row would tie its name and icon to another location's settings.
const LocationAction kLocations[TStorageLocations::kCount] = {
    {"ActionDoc0Local", "Tavodrive", "drive-harddisk"},
    {"ActionDoc1OnedriveB", "OneDrive Zakelijk", "folder-cloud"},
    {"ActionDoc2OneDriveP", "OneDrive Persoonlijk", "folder-cloud"},
    {"ActionDoc3GoogleDrive", "Google Drive", "folder-cloud"},
    {"ActionDoc4Dropbox", "Dropbox", "folder-cloud"},
    {"ActionDoc5Stack", "Stack", "folder-cloud"},
    {"ActionDoc6Sharepoint", "Sharepoint", "folder-remote"},
    {"ActionDoc7BoxSync", "Box Sync", "folder-cloud"},
    {"ActionDoc8Other", "Overig", "folder-remote"},
    {"ActionDoc9Archief", "Archief", "folder-documents"},
};

// The image number travels with the action or button as a dynamic property under this name;
// setImage writes it and ImageIndex reads it.
const char* const kImageProperty = "imageIndex";

} // namespace

TStorageLocations::TStorageLocations(QWidget* window, QToolButton* button, TCurrentProject& project,
                                     TProgramSettings& settings, TRecordFileList& recordFiles,
                                     const StorageLocationWindow& streams)
    : QObject(window), m_window(window), m_button(button), m_project(project), m_settings(settings),
      m_recordFiles(recordFiles), m_streams(streams)
{
    // The window owns the menu, while the actions made below belong to this object, which is
    // itself a child of the window.
    PopupMenuServer = new QMenu(window);
    PopupMenuServer->setObjectName(QStringLiteral("PopupMenuServer"));
    // Runs before the menu becomes visible, so the user sees the enabled states for the project
    // and stream of that moment.
    connect(PopupMenuServer, &QMenu::aboutToShow, this, [this] { CloudsSetEnabled(); });
    const TMyclouds& clouds = m_settings.MyClouds;
    for (int i = 0; i < kCount; ++i) {
        const LocationAction& l = kLocations[i];
        // A name from the settings replaces the built-in caption; without one, location 4 reads "4
        // Dropbox". It is read once, here, so a name changed later does not reach the action by
        // itself.
        const QString named = clouds.Mycloud[i].naam;
        auto* action = new QAction(
            DeferredThemeIcon(QString::fromLatin1(l.icon)),
            QStringLiteral("%1 %2").arg(i).arg(named.isEmpty() ? QString::fromUtf8(l.caption) : named), this);
        action->setObjectName(QString::fromLatin1(l.name));
        setImage(action, i);
        connect(action, &QAction::triggered, this, [this, i] { ThisUserSetCloud(i); });
        PopupMenuServer->addAction(action);
        ActionDoc[i] = action;
    }
    ActionCloudPopup = new QAction(QStringLiteral("Kies Opslaglocatie"), this);
    ActionCloudPopup->setObjectName(QStringLiteral("ActionCloudPopup"));
    connect(ActionCloudPopup, &QAction::triggered, this, [this] { ActionCloudPopupExecute(); });
    if (m_button) {
        m_button->setEnabled(true);
        m_button->setToolTip(QStringLiteral("Kies Opslaglocatie"));
        m_button->setPopupMode(QToolButton::InstantPopup);
        m_button->setMenu(PopupMenuServer);
        // A press names the project and the reachable drives in the caption.
        connect(m_button, &QToolButton::pressed, this, [this] {
            const TProgramSettings& g = m_settings;
            emit captionRequested(
                QStringLiteral("TAVO : %1 - %2")
                    .arg(m_settings.ThisUser.Get().MyLastProject, g.MyClouds.TavodrivesAvail()));
        });
    }
}

int TStorageLocations::ImageIndex(const QObject* object)
{
    // An object that never got an image gives 0, because the missing property converts to 0; -1
    // means a null object only.
    return object ? object->property(kImageProperty).toInt() : -1;
}

void TStorageLocations::setImage(QObject* object, int image)
{
    // Null is let through, so callers can pass the button without checking that there is one.
    if (object)
        object->setProperty(kImageProperty, image);
}

void TStorageLocations::ThisUserSetCloud(int index, bool listFiles)
{
    TMyclouds& clouds = m_settings.MyClouds;
    // An index outside 0 to 9 is reported with the values of a default Tcloud, and the location in
    // use, its roots and the menu stay as they were.
    if (index < 0 || index >= kCount) {
        emit userInfo(QStringLiteral("No cloud:%1").arg(index) + Tcloud().ToInivalue());
        return;
    }
    // Location 3 gives the button image 143.
    setImage(m_button, kButtonImageBase + index);
    if (m_button)
        m_button->setIcon(ActionDoc[index]->icon());
    ThisSystemReadcloudRoots(clouds.Mycloud[index]);
    m_project.SetStorage(index);
    tellCloud();
    if (m_button)
        m_button->setToolTip(QStringLiteral("Opslaglocatie: ") + ActionDoc[index]->text());
    // The actions are in no group, so the single check mark is kept by hand. Triggering the action
    // that is already checked toggles it off first, and this loop sets it again; setChecked does
    // not emit triggered, so the loop cannot call back into this method.
    for (int i = 0; i < kCount; ++i)
        ActionDoc[i]->setCheckable(true), ActionDoc[i]->setChecked(i == index);
    if (listFiles)
        m_recordFiles.ShowRecordFiles(true);
    // The image follows the index held in the settings, as the text of tellCloud does, and not the
    // argument.
    setImage(ActionCloudPopup, kButtonImageBase + clouds.CurrentCloudIndex);
}

void TStorageLocations::ThisUserKeepCloud(int index)
{
    // Any other index, one out of range included, takes the full path through ThisUserSetCloud,
    // which also reports the bad ones.
    if (index >= 0 && index < kCount && index == m_project.Storage())
        tellCloud();
    else
        ThisUserSetCloud(index);
}

void TStorageLocations::tellCloud()
{
    const TMyclouds& clouds = m_settings.MyClouds;
    const int index = clouds.CurrentCloudIndex;
    // CurrentCloudIndex indexes Mycloud unchecked here, so it must lie within the array. It
    // appears twice in the text, as the Cloud number and as idxTAVODRIVE.
    emit userInfo(QStringLiteral("Cloud(%1):(%2),%3,idxTAVODRIVE=%4")
                      .arg(index)
                      .arg(clouds.Mycloud[index].ToInivalue(), TPaths(m_settings, m_project).GetRootSearch())
                      .arg(clouds.CurrentCloudIndex));
}

void TStorageLocations::ThisSystemReadcloudRoots(const Tcloud& cloud)
{
    auto system = m_settings.ThisSystem.Edit();
    const QString prnr = m_project.Prnr();
    // The plain drive stands in while no best drive is known.
    const QString best = cloud.bestdrive.isEmpty() ? cloud.drive : cloud.bestdrive;
    // A location whose stream template has the project folder directly followed by the stream
    // folder, in any letter case, uses the drive itself as index root. Other locations use the
    // Index folder on it, so "D:" becomes "D:\Index".
    system->IndexRoot = cloud.PrnrStream.contains(QLatin1String("\\#PRNR#\\#STREAM#"), Qt::CaseInsensitive)
                            ? best
                            : best + QStringLiteral("\\Index");
    // These roots depend on the project number as well as the location, so they hold only for the
    // project that was current at this call.
    system->SearchRoot = cloud.findbestDrivePrnrStream(prnr, QStringLiteral("Tekst"));
    system->IngekomenRoot = cloud.findbestDrivePrnrStream(prnr, QStringLiteral("Ingekomen"));
    system->WerkRoot = cloud.findbestDrivePrnrStream(prnr, QStringLiteral("Werk"));
    system->HistoryRoot = cloud.findbestDrivePrnrStream(prnr, QStringLiteral("Historie"));
    system->Publroot = cloud.findbestDrivePrnrStream(prnr, QStringLiteral("Publ"));
    system->PublPre = system->Publroot;
}

void TStorageLocations::CloudsSetEnabled()
{
    DebugMessage(QStringLiteral("---CloudsSetEnabled"));
    const QString prnr = m_project.Prnr();
    const QString tab = m_streams.StreamLabel();
    const QString stream = m_project.Stream();
    // Without a project or stream, or on another kind of tab, the actions keep the states and
    // images of the last check.
    if (!prnr.isEmpty() && !stream.isEmpty() &&
        (TabIsIngekomen(tab) || TabIsUItgegaan(tab) || TabIsDrawings(tab))) {
        const TMyclouds& clouds = m_settings.MyClouds;
        emit userInfo(QStringLiteral("Actuele bestandslocatie: %1")
                          .arg(clouds.CurrentCloud().findbestDrivePrnrStream(prnr, stream)));
        // Location 0 stays selectable without a look at the disk; the others need an existing
        // folder for this project and stream. An enabled location shows image i + 10 and a
        // disabled one i, so location 3 shows 13 or 3.
        for (int i = 0; i < kCount; ++i) {
            const bool enabled =
                i == 0 || LocalDirectoryExists(clouds.Mycloud[i].findbestDrivePrnrStream(prnr, stream));
            ActionDoc[i]->setEnabled(enabled);
            setImage(ActionDoc[i], enabled ? i + 10 : i);
        }
    }
    DebugMessage(QStringLiteral("===CloudsSetEnabled"));
}

void TStorageLocations::ActionCloudPopupExecute()
{
    // The menu opens a third of the way into the button, and not at all while the window is
    // hidden.
    if (m_button && m_window->isVisible())
        PopupMenuServer->popup(m_button->mapToGlobal(QPoint(m_button->width() / 3, m_button->height() / 3)));
}

void TStorageLocations::BtnCloudMouseUp(const QPoint& globalPos)
{
    // Emitting the signal by hand runs the caption handler connected in the constructor, though
    // the button itself was not pressed.
    if (m_button)
        emit m_button->pressed();
    PopupMenuServer->popup(globalPos);
}

} // namespace tavo
