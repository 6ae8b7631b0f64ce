#include "settings/loadsettings.h"

#include "settings/globals.h"
#include "settings/pathgetters.h"
#include "settings/serverfolder.h"
#include "settings/settingsfiles.h"

#include "foundation/files.h"
#include "foundation/pathtemplates.h"
#include "foundation/shell.h"
#include "foundation/strings.h"
#include "platform/hooks.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <functional>

namespace tavo {

namespace {

const QString kMainProgram = QStringLiteral("tavo");

// Reads a company-and-system settings file, unless it is there but holds no
// settings (the reason is then shown and the records keep their values). A
// missing file is reported by the records' own reads.
void readCompanyAndSystem(const QString& file, TProgramSettings& settings)
{
    const QString problem = SettingsFileProblem(file);
    if (!problem.isEmpty()) {
        LogLine(problem);
        showSettingsMessage(problem);
        return;
    }
    guardedSettingsRead([&] { settings.ThisCompany.Edit()->IniRead(file); });
    guardedSettingsRead([&] { settings.ThisSystem.Edit()->IniRead(file, &settings.Database); });
    RefuseNonServerFolder(QStringLiteral("FTProot in %1").arg(file), settings.ThisSystem.Edit()->FtpRoot,
                          ServerFolderKind::Root);
}

// Copies every file of the source folder tree (hidden ones too) to the same
// place under the target folder; a file already in the target is kept. The
// names under the target are matched ignoring case, as the settings paths
// are, so "TAVO" on the server lands in an existing "tavo".
void copyProfileTree(const QString& sourceFolder, const QString& targetFolder)
{
    const QString source = LocalPath(sourceFolder);
    QDirIterator it(source, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        QString relative = QDir(source).relativeFilePath(file);
        relative.replace(QLatin1Char('/'), QLatin1Char('\\'));
        const QString target = targetFolder + QLatin1Char('\\') + relative;
        if (LocalPathExists(target))
            continue;
        if (CopyFileForced(file, target, true).isEmpty())
            LogLine(QStringLiteral("Profiel: %1 niet gekopieerd naar %2").arg(file, target));
    }
}

bool hasSectionLine(const QString& text)
{
    static const QRegularExpression section(QStringLiteral("^\\s*\\[[^\\]\\r\\n]+\\]"),
                                            QRegularExpression::MultilineOption);
    return section.match(text).hasMatch();
}

} // namespace

QString SettingsFileProblem(const QString& AFilename)
{
    if (!settingsFileExists(AFilename))
        return {};
    QFile file(LocalPath(AFilename));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Instellingenbestand (%1) kan niet gelezen worden: %2")
            .arg(AFilename, file.errorString());
    const QByteArray bytes = file.readAll();
    QString text;
    if (bytes.startsWith("\xFF\xFE")) {
        text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                  (bytes.size() - 2) / 2);
    } else {
        if (bytes.contains('\0'))
            return QStringLiteral("Instellingenbestand (%1) is beschadigd: het is geen tekstbestand. "
                                  "De instellingen zijn er niet uit gelezen.")
                .arg(AFilename);
        // A byte-order mark is no part of the first line: with it there, a
        // file of one section would show no section line at all.
        const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
        text = QString::fromLatin1(body);
    }
    if (text.trimmed().isEmpty())
        return QStringLiteral("Instellingenbestand (%1) is leeg. De instellingen zijn er niet uit gelezen.")
            .arg(AFilename);
    if (!hasSectionLine(text))
        return QStringLiteral("Instellingenbestand (%1) is beschadigd: er staat geen [sectie] in. "
                              "De instellingen zijn er niet uit gelezen.")
            .arg(AFilename);
    return {};
}

QString ResolveUserIni(const QString& AApplicationNameDir, const QString& AApplicationNameIni)
{
    const QString roaming =
        ExpandVariables(QStringLiteral("%Appdata%\\") +
                        QStringLiteral("%1%2\\%3.ini")
                            .arg(QStringLiteral("Velkaro\\"), AApplicationNameDir, AApplicationNameIni));
    if (LocalFileExists(roaming))
        return roaming;
    const QString server = ExpandVariables(QStringLiteral("k:\\Appdata\\Users\\") +
                                           QStringLiteral("%username%\\") + AApplicationNameDir +
                                           QLatin1Char('\\') + AApplicationNameIni + QStringLiteral(".ini"));
    QString result = FileSyncNewest(server, roaming);
    if (!LocalFileExists(roaming))
        result = FileSyncNewest(roaming, server);
    // When the roaming place cannot be written, the Tavodrive copy is read as
    // it is rather than starting the user with empty settings.
    if (result.isEmpty() && LocalFileExists(server))
        result = server;
    return result;
}

void UserIniTemplatesInit(TTavoUser& user)
{
    user.RoamingIniTavo = ExpandVariables(QStringLiteral("%appdata%\\%publisher%\\TAVO\\tavo.ini"));
    user.RoamingIni = ExpandVariables(
        QStringLiteral("%appdata%\\%publisher%\\%ApplicationNameDir%\\%ApplicationNameIni%.ini"));
    user.ServerIniTavo =
        ExpandVariables(QStringLiteral("%Tavodrive%\\Appdata\\Users\\%username%\\TAVO\\tavo.ini"));
    user.ServerIni = ExpandVariables(QStringLiteral(
        "%Tavodrive%\\Appdata\\Users\\%username%\\%ApplicationNameDir%\\%ApplicationNameIni%.ini"));
}

void UserProfileProvision(TProgramSettings& settings)
{
    // Set and told before any message: the boxes below hold no edit open.
    UserIniTemplatesInit(*settings.ThisUser.Edit());
    const TTavoUser& user = settings.ThisUser.Get();

    const bool roaming = LocalFileExists(user.RoamingIniTavo);
    const bool server = LocalFileExists(user.ServerIniTavo);
    if (!roaming && !server) {
        ShowMessage(QStringLiteral("Gebruiker (%1) is nog niet geregistreerd voor deze applicatie")
                        .arg(ExpandVariables(QStringLiteral("%username%"))));
        return;
    }
    if (server && !roaming) {
        // First run of a registered user on this computer: the whole server
        // profile becomes the roaming profile, before anything reads it.
        copyProfileTree(ExpandVariables(QStringLiteral("%Tavodrive%\\Appdata\\Users\\%username%")),
                        ExpandVariables(QStringLiteral("%appdata%\\%publisher%")));
        const QString tavoport = ExpandVariables(QStringLiteral("%userprofile%\\Documents\\Tavoport"));
        if (!LocalDirectoryExists(tavoport)) {
            const QString error = CreateDirTree(tavoport);
            if (!error.isEmpty())
                LogLine(error);
        }
        ShellExplore(ExpandVariables(QStringLiteral("%Tavodrive%\\Apps\\Links")));
        ShowMessage(QStringLiteral(
            "Kopieer de benodigde snelkoppelingen naar een werkbalk (Koppelingen) of desktop"));
    }
}

QString ProvisionAppServerIni(const QString& AApplicationNameIni, const TTavoUser& user)
{
    const QString programs = ExpandVariables(QStringLiteral("%TAVODRIVE%\\Apps\\"));
    const QString name = ExtractFileNameNoExt(AApplicationNameIni);
    const QString serverIni = user.ServerIni;
    if (serverIni.isEmpty())
        return {};
    if (LocalFileExists(serverIni))
        return serverIni;
    QString result =
        FileSyncNewest(serverIni, programs + name + QLatin1Char('\\') + name + QStringLiteral(".ini"));
    if (!LocalFileExists(serverIni)) {
        // The settings file that came with the program, beside the program
        // file (not wherever the program happened to be started from).
        const QString beside =
            QFileInfo(ExeFileName()).absolutePath() + QLatin1Char('/') + name + QStringLiteral(".ini");
        result = FileSyncNewest(serverIni, beside);
    }
    return result;
}

void LoadSettings(const QString& AApplicationNameDir, const QString& AApplicationNameIni,
                  const QString& userIni, TProgramSettings& settings)
{
    QString chosen = userIni.isEmpty() ? ResolveUserIni(kMainProgram, kMainProgram) : userIni;
    UserProfileProvision(settings);
    guardedSettingsRead([&] { settings.ThisUser.Edit()->IniRead(chosen); });
    RefuseNonServerFolder(QStringLiteral("FTPdir in %1").arg(chosen), settings.ThisUser.Edit()->MyFtpDir,
                          ServerFolderKind::Folder);
    if (GetApplicationName() != kMainProgram) {
        chosen = ResolveUserIni(AApplicationNameDir, AApplicationNameIni);
        UserProfileProvision(settings);
    }
    LogLine(QStringLiteral("Best user ini uit: ") + chosen);
    settings.Files.ThisCompanyDataPath = GetVekThisCompanyDataPath();
    settings.Files.RoamingAppIni = settings.ThisUser.Get().RoamingIni;
    ProvisionAppServerIni(AApplicationNameIni, settings.ThisUser.Get());
    readCompanyAndSystem(GetVekAllUserAppIni(), settings);
    readCompanyAndSystem(GetNetwTavoIni(), settings);
    settings.MyClouds.Init();
    settings.MyClouds.IniRead(settings.ThisUser.Get().UserIniFilename);
}

QString SyncUserIniNewest(const TTavoUser& user)
{
    if (user.ServerIniTavo.isEmpty() || user.RoamingIniTavo.isEmpty())
        return {};
    return FileSyncNewest(user.ServerIniTavo, user.RoamingIniTavo);
}

} // namespace tavo
