#pragma once

// The records of a run's own state beside the three settings records: the
// switches of the run, its files and folders, the database's run state, the
// display colours, new documents, the publication options, the older
// settings file's values and the outside addresses. Each is a plain record:
// nothing reacts to a change of them yet, so they have no signal. The run's
// TProgramSettings holds one of each (settings/settingsobjects.h).

#include <QChar>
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

// The switches of the run.
struct TRunSwitches
{
    // Expert mode: timed messages stay open, expert log lines are written,
    // project folders that are not found are reported. The lower libraries
    // see it through the ExpertMode() hook.
    bool ExpertMode = false;
    // Start-up problems (EnvironmentFlag bits); 0 when all is well.
    quint8 EnvironmentFlags = 0;
    // The main window's "show" choices of the user levels.
    bool ShowContactsSwitch = true;
    bool ShowStopwatchSwitch = true;
    bool ShowSqlSwitch = false;
};

// The files and folders of the run, as the settings loading found them.
struct TRunFiles
{
    QString ThisCompanyDataPath;
    QString RoamingAppIni;  // the running program's roaming settings file
    QString ProgramsFolder; // the running program's folder, with a trailing delimiter
    // The all-users settings file that lists the model files, when there is
    // one; else the network settings file is read.
    QString AllUsersIniFile;
    // A downloaded settings package was read into this run's settings (in
    // full or in part): closing then leaves the user's own files as they were.
    bool SettingsPackageRead = false;
    // The user profile last chosen in the settings dialog.
    qint32 UserProfileIndex = 0;
};

// The database's state of the run that the settings share; the connection's
// own state (dialect, address, connect and reconnect counts) is kept by the
// database module.
struct TDatabaseRun
{
    // The database driver name as last read ("MYSQL", "MSSQL", ...); compared
    // in upper case to choose the SQL dialect.
    QString DatabaseDriver;
    qint32 ResearchCount = 0; // one more per fetch of the register
    // The editable and multi-edit column letters of the current stream.
    QString Str_EditableOptions_DBGrid = QString::fromLatin1(kAllColumnLetters);
    QString Str_EditMultOptions_DBGrid = QString::fromLatin1(kAllColumnLetters);
};

// What new documents are made from and how they are named.
struct TDocumentSettings
{
    QString LetterPrefixBrief = QStringLiteral("b");
    QString LetterPrefixVerslag = QStringLiteral("v");
    QString LetterPrefixOverig = QStringLiteral("o");
    QString LetterPrefixSpreadsheet = QStringLiteral("e");
    QString TemplateBrief = QStringLiteral("brief.dotx");
    QString TemplateVerslag = QStringLiteral("verslag.dotx");
    QString TemplateOverig = QStringLiteral("overig.dotx");
    QString TemplateSpreadsheet = QStringLiteral("overig.xltx");
    QString TemplatePowerpoint = QStringLiteral("powerpoint.pptx");
    QString TemplateFactuur = QStringLiteral("modelfactuur.dotx");
    bool SaveWithDescription = true;
    // The model files of the new-document menu, as read at the first show.
    QStringList ModelFiles;
};

// What is published of the registers, and the folders the folder check
// looks at. The option letters are code-page texts of at most 255, upper
// case = on.
struct TPublicationSettings
{
    QString PublishOptionsActions = QStringLiteral("ABCDEFGH");
    QString PublishOptionsDoc = QStringLiteral("ABcdEfgHIJklm");
    QString PublishOptionsDrawings = QStringLiteral("abCDeFGHIJKLmn");
    QString PublicationPreLocation;
    QString PublicationPostLocation;
};

// Values of the older settings file and of the older mail function.
struct TLegacySettings
{
    // The menu option letters, a code-page text of at most 255.
    QString MenuOptionsDefault = QStringLiteral("ABCDEFghijklmNOP");
    bool SendCopyToNewsGroupSwitch = false;
    QString NewsgroupExtLegacy;
    // Read from the older settings file and used nowhere else.
    bool AutoWriteStructure = false;
    QString TSServerPath;
    QString TSClientPath;
};

// Addresses outside the office.
struct TOutsideAddresses
{
    // Online help and the demonstration videos: deployment settings, empty
    // unless the office configures them.
    QString HelpBaseUrl;
    QString DemoVideosUrl;
    // The video platform's watch page; the item editor turns links to it into
    // direct autoplay links.
    QString VideoWatchUrl = QStringLiteral("https://www.youtube.com/watch");
};

} // namespace tavo
