#pragma once

// The holder of the settings state shared by every part of a program run:
// the settings records, the data locations and the
// switches, texts and numbers of the run. It lives for the whole run and
// starts with the values a program has at start.

#include "settings/clouds.h"
#include "settings/imageitem.h"
#include "settings/projectfolders.h"
#include "settings/settingsobjects.h"
#include "settings/tavocompany.h"
#include "settings/tavocontact.h"
#include "settings/tavopubl.h"
#include "settings/tavorows.h"
#include "settings/tavosystem.h"
#include "settings/tavouser.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>

namespace tavo {

// Bits of EnvironmentFlags: start-up problems, shown by ShowEnvironmentErrors.
enum EnvironmentFlag : quint8 {
    EnvironmentTavodriveMissing = 1, // the Tavodrive or its Appdata folder is not reachable
    EnvironmentDatabaseNotConnected = 2,
};

// A colour as 0xAARRGGBB (the layout of QRgb), so that the widget libraries
// take it over as it is.
using TColourValue = quint32;

constexpr TColourValue ColourRGB(int r, int g, int b)
{
    return 0xFF000000u | (static_cast<quint32>(r & 0xFF) << 16) | (static_cast<quint32>(g & 0xFF) << 8) |
           static_cast<quint32>(b & 0xFF);
}

// The status letters of register rows, in the order of StatusColours; the
// last colour is the spare one.
inline constexpr const char* kStatusColourLetters = "12345PCDVX";
inline constexpr int kStatusColourCount = 11;

// The colours of the display mode (SetThemeColors). The initial values are
// those of a program before its display mode is applied.
struct TThemeColours
{
    TColourValue GridFixedColour = ColourRGB(240, 240, 240); // button face
    TColourValue SslPanelColour = ColourRGB(243, 255, 243);
    TColourValue InactivePanelColour = ColourRGB(252, 243, 243);
    TColourValue PanelFaceColour = ColourRGB(243, 243, 243);
    TColourValue GridFaceColour = ColourRGB(243, 243, 243);
    TColourValue GridTextColour = ColourRGB(0, 0, 0); // window text
    std::array<TColourValue, kStatusColourCount> StatusColours = {
        ColourRGB(255, 153, 153), ColourRGB(255, 255, 153), ColourRGB(153, 255, 255),
        ColourRGB(153, 153, 255), ColourRGB(153, 255, 153), ColourRGB(255, 204, 204),
        ColourRGB(255, 255, 204), ColourRGB(204, 255, 204), ColourRGB(204, 204, 204),
        ColourRGB(153, 153, 153), ColourRGB(153, 204, 153)};
    TColourValue InitColour = ColourRGB(224, 224, 224);

    // The colour of a status letter ("1".."5", "P", "C", "D", "V", "X", in
    // either case); the spare colour for any other letter.
    TColourValue StatusColour(QChar letter) const;
};

inline constexpr const char* kAllColumnLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ";

struct TSettingsGlobals
{
    // ---- data locations and the site ----
    // The data locations; the cloud in use is MyClouds.CurrentCloudIndex and
    // the number of indexed clouds MyClouds.IndexedCloudCount.
    TMyclouds MyClouds;
    // The publication settings of the current project's site.
    TTavoPubl ThisPubl;

    // ---- working rows: scratch records of the parts that fill them ----
    TTavoProject ThisTavoProject;
    TTavoProject OtherTavoProject;
    TTavoContact ThisTavoContact;
    TTavoContact VcardContact;
    TTavoTek ThisTavoTek;
    TTavoDoc ThisTavoDoc;
    TTavoRec ThisTavoRec; // the key of the current grid row of a menu
    TTavoImageBS ThisImageBS;

    // ---- switches of the run ----
    // Expert mode: timed messages stay open, expert log lines are written,
    // project folders that are not found are reported. The lower libraries
    // see it through the ExpertMode() hook.
    bool ExpertMode = false;
    // Start-up problems (EnvironmentFlag bits); 0 when all is well.
    quint8 EnvironmentFlags = 0;

    // ---- settings loading ----
    // A downloaded settings package was read into this run's settings (in
    // full or in part): closing then leaves the user's own files as they were.
    bool SettingsPackageRead = false;
    QString ThisCompanyDataPath;
    QString RoamingAppIni;  // the running program's roaming settings file
    QString ProgramsFolder; // the running program's folder, with a trailing delimiter

    // ---- database ----
    // The database driver name as last read ("MYSQL", "MSSQL", ...); compared
    // in upper case to choose the SQL dialect.
    QString DatabaseDriver;
    // The connection's own state (dialect, address, connect and reconnect
    // counts) is kept by the database module.
    qint32 ResearchCount = 0;
    QString Str_EditableOptions_DBGrid = QString::fromLatin1(kAllColumnLetters);
    QString Str_EditMultOptions_DBGrid = QString::fromLatin1(kAllColumnLetters);

    // ---- display ----
    QString LightStyleName = QStringLiteral("Windows11 Modern Light");
    QString DarkStyleName = QStringLiteral("Windows10 SlateGray");
    TThemeColours Colours;

    // ---- option letters (upper case = on), code-page texts of at most 255 ----
    QString PublishOptionsActions = QStringLiteral("ABCDEFGH");
    QString PublishOptionsDoc = QStringLiteral("ABcdEfgHIJklm");
    QString PublishOptionsDrawings = QStringLiteral("abCDeFGHIJKLmn");
    QString MenuOptionsDefault = QStringLiteral("ABCDEFghijklmNOP");

    // ---- new documents ----
    QString LetterPrefixBrief = QStringLiteral("b");
    QString LetterPrefixVerslag = QStringLiteral("v");
    QString LetterPrefixOverig = QStringLiteral("o");
    QString LetterPrefixSpreadsheet = QStringLiteral("e");
    QString NewDocumentLetter = QStringLiteral("o");
    QString TemplateBrief = QStringLiteral("brief.dotx");
    QString TemplateVerslag = QStringLiteral("verslag.dotx");
    QString TemplateOverig = QStringLiteral("overig.dotx");
    QString TemplateSpreadsheet = QStringLiteral("overig.xltx");
    QString TemplatePowerpoint = QStringLiteral("powerpoint.pptx");
    QString TemplateFactuur = QStringLiteral("modelfactuur.dotx");
    bool SaveWithDescription = true;

    // ---- legacy mail and publication ----
    bool SendCopyToNewsGroupSwitch = false;
    QString NewsgroupExtLegacy;
    QString PublicationPreLocation;
    QString PublicationPostLocation;
    // Read from the legacy settings file and used nowhere else.
    bool AutoWriteStructure = false;
    QString TSServerPath;
    QString TSClientPath;

    // ---- bulk import columns and file search ----
    qint32 ImportIndexNotInDir = 0;
    qint32 ImportIndexPrnr = 0;
    qint32 ImportIndexAut = 0;
    qint32 ImportIndexDate = 0;
    qint32 FoundFilesTotal = 0;

    // ---- outside addresses and fixed texts ----
    // Online help and manual pages: deployment settings, empty unless the
    // office configures them.
    QString HelpBaseUrl;
    QString DemoVideosUrl;
    // The video platform's watch page; the item editor turns links to it into
    // direct autoplay links.
    QString VideoWatchUrl = QStringLiteral("https://www.youtube.com/watch");
    QString ManualPageUrl1;
    QString ManualPageUrl2;
    QString SkypeProgramPath = QStringLiteral("C:\\Program Files (x86)\\Microsoft\\Skype for Desktop\\Skype");
    QString SelectFileFirstMessage = QStringLiteral("Selecteer eerst een bestand svp");
    QString LongDateFormat = QStringLiteral("d MMMM yyyy");

    // ---- main-window layout and working state ----
    qint32 PanelDBShrunkWidth = 22;
    qint32 IndexMaximizedCount = 5;
    qint32 NavBarPanelCount = 1;
    qint32 WebNavDepth = 1;
    qint32 HamburgerIndex = 0;
    bool MainWindowShown = false;
    bool CollectionChanged = false;
    bool WebIndexChanged = false;
    QString CollectionFileName;
    QString WebIndexFileName;
    qint32 QueryRecordCount = 0;
    qint32 DropListSortColumn = 0;
    qint32 OpenListSortColumn = 0;
    QString SqlReportTitle = QStringLiteral("Titel");
    QString SqlReportSubject = QStringLiteral("Onderwerp");
    QString SqlReportTemplateFile;
    QString SqlOutputHtmlFile;
    QString SqlReportFileFirstname;
    QString SqlResultCaption;
    QString SqlCommandArgument;
    qint32 CrossTableRowCount = 0;
    qint32 CrossTableColCount = 0;
    qint32 CrossTableKind = 0;
    QString ChartAxisFields;
    QString PublishStatusText;
    bool PublishMailSelection = true;
    bool ShowContactsSwitch = true;
    bool ShowStopwatchSwitch = true;
    bool ShowSqlSwitch = false;
    QString NewDocumentSubject;
    QString InsertCopySubject;
    QString InsertCopyStatus;
    QString AllUsersIniFile;
    QString AllUsersIniFilename;
    double LastDeactivationTime = 0;
    double LastTextSearchInputTime = 0;
    qint32 DocsListAge = 0;
    bool ShowInfoOnMessage = false;
    bool FtpRefreshNeeded = false;
    qint32 UserProfileIndex = 0;
    QStringList ModelFiles;
    QStringList WebIndexLinkList; // kept sorted, without duplicates, by its users
    QStringList CrossTableFieldList;
};

// The settings of this run.
TSettingsGlobals& Globals();

// Clears the legacy newsgroup extension and the two publication locations,
// sets the company's copy-to-newsgroup switch to "0", the system's
// publish-forward switch to "1" and SaveWithDescription to true; done before
// all settings are read from one file.
void SettingsGlobalsReset();

// FoundFilesTotal back to 0 and the program's stopwatch restarted.
void ResetCounterAndStopwatch();

// Called by the main window when the user changes; nothing depends on it.
void UserChangeNotify();

} // namespace tavo
