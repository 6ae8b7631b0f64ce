#include "legacylib/veklib.h"

#include "foundation/formatsettings.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"

#include <cmath>

namespace legacy {

QString SplitLastToken(QString& AText, QChar ASeparator)
{
    const QString text = tavo::TrimLeadingSpaces(AText);
    qsizetype scanFrom = text.size() - 1;
    if (text.endsWith(QLatin1Char('"'))) {
        const qsizetype open = text.lastIndexOf(QLatin1Char('"'), text.size() - 2);
        if (open >= 0)
            scanFrom = open - 1;
    }
    const qsizetype separator = scanFrom >= 0 ? text.lastIndexOf(ASeparator, scanFrom) : -1;
    if (separator < 0) {
        AText.clear();
        return text;
    }
    AText = text.left(separator);
    return text.mid(separator + 1);
}

QString ElapsedTimeStr()
{
    const tavo::TDateTime since(std::fabs(tavo::TDateTime::now() - tavo::StopwatchStartTime()));
    return tavo::FormatDateTime(QStringLiteral("hh:nn:ss:zzz"), since);
}

void OffsetRectByPoint(QRect& ARect, const QPoint& APoint)
{
    ARect.translate(APoint);
}

void ScaleRectBy(QRect& ARect, double AFactor)
{
    const auto scaled = [AFactor](int side) { return static_cast<int>(std::trunc(side * AFactor)); };
    ARect.setCoords(scaled(ARect.left()), scaled(ARect.top()), scaled(ARect.right()), scaled(ARect.bottom()));
}

const std::vector<tavo::PathPlaceholder>& PathPlaceholders()
{
    static const std::vector<tavo::PathPlaceholder> table = [] {
        std::vector<tavo::PathPlaceholder> older;
        for (tavo::PathPlaceholder p : tavo::PathPlaceholders()) {
            if (p.name == QLatin1String("LocalAppDataRV"))
                p.name = QStringLiteral("AppDataLocalRV");
            else if (p.name == QLatin1String("LocalAppData"))
                p.name = QStringLiteral("AppDatalocal");
            older.push_back(p);
            if (p.name == QLatin1String("ApplicationNameIni"))
                older.push_back({QStringLiteral("ApplicationFirstname"), &GetApplicationFirstname});
        }
        return older;
    }();
    return table;
}

void EnvironmentVariablesExpand(QString& AText)
{
    tavo::ExpandPathPlaceholders(AText, PathPlaceholders());
}

void ExpandVariable(const QString& AName, QString& AText)
{
    for (const tavo::PathPlaceholder& p : PathPlaceholders()) {
        if (p.name.compare(AName, Qt::CaseInsensitive) != 0)
            continue;
        const QString token = QLatin1Char('%') + p.name + QLatin1Char('%');
        if (AText.contains(token, Qt::CaseInsensitive))
            AText.replace(token, p.value(), Qt::CaseInsensitive);
    }
}

QString ExpandVariables(const QString& ATemplate)
{
    QString text = ATemplate;
    EnvironmentVariablesExpand(text);
    return text;
}

QString GetApplicationFirstname()
{
    return tavo::ExtractFileNameNoExt(tavo::ExeFileName());
}

QString GetAppUserIniName()
{
    return ExpandVariables(
        QStringLiteral("%appdata%\\%publisher%\\%ApplicationFirstname%\\%ApplicationFirstname%.ini"));
}

void ListFilesRecursive(const QString& AFolder, const QString& AMask, QStringList& AList, bool ARecurse)
{
    if (AFolder.isEmpty() || !tavo::LocalDirectoryExists(AFolder)) {
        tavo::ShowMessage(QStringLiteral("Niets te vinden (%1) in directory %2").arg(AMask, AFolder));
        return;
    }
    tavo::ListFilesRecursive(AFolder, AMask, AList, ARecurse);
}

int CountFilesRecursive(const QString& AFolder, const QString& AMask)
{
    QStringList files;
    ListFilesRecursive(AFolder, AMask, files, true);
    return static_cast<int>(files.size());
}

QString ShellExecuteErrorText(int ACode)
{
    static const std::pair<int, const char*> texts[] = {
        {0, "0 Zuwenig Speicher, ausführbare Datei war zerstört, Relokationswerte waren ungültig"},
        {2, "2 Opgegeven file nietgevonden"},
        {3, "3 Pad niet gevonden"},
        {5, "5 operating system geeft geen toegang tot dit bestand"},
        {6, "6 Bibliothek forderte separate Datensegmente für jede Task an."},
        {8, "8 Niet genoeg geheugen om toepassing uit te voeren"},
        {10, "10 Falsche Windows-Version."},
        {11, "11 Geen Win-32 toepassing"},
        {12, "12 Anwendung für ein anderes Betriebssystem."},
        {13, "13 Anwendung für MS-DOS 4.0."},
        {14, "14 Typ der ausführbaren Datei unbekannt."},
        {15, "15 Versuch, eine Real-Mode-Anwendung (für eine frühere Windows-Version) zu laden."},
        {16, "16 Versuch, eine zweite Instanz einer ausführbaren Datei mit mehreren Datensegmenten die nicht "
             "als nur lesbar gekennzeichnet waren, zu laden."},
        {19, "19 Versuch, eine komprimierte ausführbare Datei zu laden.\rDie Datei muß dekomprimiert werden, "
             "bevor sie geladen werden kann."},
        {20, "20 Ungültige dynamische Linkbibliothek (DLL).\rEine der DLLs, die benötigt wurde, um die "
             "Anwendung auszuführen, war beschädigt."},
        {26, "26 SE_ERR_SHARE A sharing violation occurred."},
        {27, "27 SE_ERR_ASSOCINCOMPLETE The file name association is incomplete or invalid."},
        {28,
         "28 SE_ERR_DDETIMEOUT The DDE transaction could not be completed because the request timed out."},
        {29, "29 SE_ERR_DDEFAIL The DDE transaction failed."},
        {30,
         "30 SE_ERR_DDEBUSY The DDE transaction could not be completed because other DDE transactions were "
         "being processed."},
        {31, "31 SE_ERR_NOASSOC There is no application associated with the given file name extension. This "
             "error will also be returned if you attempt to print a file that is not printable."},
        {32, "32 SE_ERR_DLLNOTFOUND The specified dynamic-link library was not found."},
    };
    for (const auto& [code, text] : texts)
        if (code == ACode)
            return QString::fromUtf8(text);
    return QStringLiteral("Er is een onbekende fout opgetreden (%1)").arg(ACode);
}

} // namespace legacy
