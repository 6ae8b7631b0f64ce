/*
 * Works out which drive or folder is the Tavodrive, tests it by its Appdata folder, and turns
 * start-up problems into a text and a message box. Looking up and testing are separate steps:
 * getTAVODRIVE throws when the test fails, while CheckTavoDriveAppdata only sets a bit in
 * EnvironmentFlags, so a start can go on. The flags must be set before EnvironmentErrorsText reads
 * them; ShowEnvironmentErrors puts that text in the box.
 */
#include "settings/environmentchecks.h"

#include "settings/globals.h"

#include "foundation/pathtemplates.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"
#include "platform/winenv.h"

namespace tavo {

namespace {

bool appdataExists(const QString& drive)
{
    return LocalDirectoryExists(QStringLiteral("%1\\Appdata").arg(drive));
}

} // namespace

QString ConfiguredTavodrive()
{
    const QString fromEnvironment = EnvironmentValueIgnoringCase(QStringLiteral("tavodrive"));
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    if (LocalDirectoryExists(QStringLiteral("k:\\Appdata")))
        return QStringLiteral("k:");
    return ExpandVariables(QStringLiteral("%TAVODRIVE%"));
}

QString getTAVODRIVE()
{
    const QString drive = ConfiguredTavodrive();
    if (!appdataExists(drive))
        throw ETavodriveNotReachable(QStringLiteral("getTAVODRIVE (%1) niet bereikbaar !").arg(drive));
    return drive;
}

bool TavoDriveAvailable()
{
    const QString drive = getTAVODRIVE();
    // On Windows a bare "k:" means the current folder of that drive, so a backslash is added to
    // test the root: "k:" is tested as "k:\".
    return LocalDirectoryExists(drive.endsWith(QLatin1Char('\\')) ? drive : drive + QLatin1Char('\\'));
}

void CheckTavoDriveAppdata(TRunSwitches& switches)
{
    try {
        if (!appdataExists(ConfiguredTavodrive()))
            switches.EnvironmentFlags |= EnvironmentTavodriveMissing;
    } catch (...) {
        switches.EnvironmentFlags |= EnvironmentTavodriveMissing;
    }
}

QString EnvironmentErrorsText(const TRunSwitches& switches)
{
    QString text;
    const quint8 flags = switches.EnvironmentFlags;
    if (flags & EnvironmentTavodriveMissing) {
        // Stays empty when the lookup throws, and the text then reads "Tavodrive() niet gevonden".
        QString drive;
        try {
            drive = ConfiguredTavodrive();
        } catch (...) {
        }
        text += QStringLiteral("Tavodrive(%1) niet gevonden").arg(drive);
    }
    if (flags & EnvironmentDatabaseNotConnected)
        text += QStringLiteral("Database niet verbonden");
    return text;
}

void ShowEnvironmentErrors(const TRunSwitches& switches)
{
    try {
        MessageRequest request;
        request.text = EnvironmentErrorsText(switches);
        request.type = MsgDlgType::mtInformation;
        request.buttons = mbCancel;
        CurrentUserInteraction().Message(request);
    } catch (...) {
        // Reached at start-up, before anything could handle an error.
    }
}

} // namespace tavo
