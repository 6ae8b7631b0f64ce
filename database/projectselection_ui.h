#pragma once

// Choosing the project the main window works on: the project box
// ComboBoxListPrnr (typing narrows it; when one project is left it opens),
// the switch to a project (storage location, contacts, the current
// stream's grid, the collection and the web index), and the commands of
// the projects stream that select or filter its rows.

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class QMenu;

namespace tavo {

class BrowserServices;
class GridDialogs;
class PortalServices;
class ProjectServices;
class StatusServices;
class RecordFileServices;
class StreamServices;
class EarlyRead;
class TDatamoduleTavo;
class TGridPage;
class TCurrentProject;
class TProgramSettings;
class TUserSettings;
class TCompanySettings;
class TStreams;
class TVekComboboxList;
class TReportsUi;

// The commands of the projects stream's popup menu: action name, caption, hint.
struct TProjectCommand
{
    const char* name;
    const char* caption;
    const char* hint;
};
inline constexpr TProjectCommand kProjectCommands[] = {
    {"ActionProjectsSelectActive", "Selecteer actieve projecten",
     "Selecteer projecten berwerkt in Kalenderselectie"},
    {"ActionProjectsSelectActueel", "Actuele projecten", ""},
    {"ActionProjectsSelectMyProjectsSet", "Selecteer Mijn Projecten", ""},
    {"ActionProjectsSelectWww", "Selecteer mijn Webprojecten", ""},
    {"ActionProjectsShowActueel", "Toon actuele projecten", ""},
    {"ActionProjectsShowMijn", "Toon Mijn Projecten", ""},
    {"ActionProjectsShowWww", "Toon Mijn Webprojecten", ""},
    {"ActionProjectsShow", "Projecten", ""},
    {"ActionActProjects", "&Actuele Projecten", ""},
    {"ActionProjectStamp", "Wijzig veld", ""},
};

inline constexpr const char* kNoProjectChosen = "Nog geen project gekozen..";
inline constexpr const char* kMoreProjects = "..meer";

class TProjectSelection : public QObject
{
    Q_OBJECT
public:
    TProjectSelection(TVekComboboxList* box, TDatamoduleTavo& datamodule, StreamServices& services,
                      ProjectServices& project, StatusServices& status, RecordFileServices& files,
                      BrowserServices& browser, PortalServices& portal, TStreams& streams,
                      TCurrentProject& current, TProgramSettings& settings, GridDialogs& dialogs,
                      TGridPage* gridPage, QObject* parent = nullptr);
    ~TProjectSelection() override;

    // The reports, whose period expands the macros of "Actieve projecten"'s
    // query; without them that command is not offered.
    void SetReports(const TReportsUi* reports) { m_reports = reports; }
    // Runs once, 500 ms after the last change of the box.
    QTimer TimerPrnrChange;

    TVekComboboxList* ComboBoxListPrnr() const { return m_box; }

    // ---- selecting ----
    // Once connected and the user's last project known, before the window
    // shows: that project's own contacts and its last stream are read on
    // links of their own, held until the first choice of a project opens
    // the contact panel and fetches the stream, which take them when they
    // ask exactly that (the same project, owner, stream and state); any
    // other choice reads its own, and the reads go unused.
    void BeginLastProjectReads();
    bool ProjectSelectedOK(const QString& Aprnr);
    bool ProjectSelectedFindIndex(const QString& Aprnr);
    // The project box set to the project and the grid limited to it: "Alleen
    // dit project" switched on, or, on already, the project switched to.
    void LimitToProject(const QString& prnr);
    void ProjectSetPrnr(const QString& Aprnr);
    void ProjectCurrentOpen(const QString& Aprnr);
    void ProjectAfterOpen();
    bool CurrentProjectCloseOK();
    // The typed project's folder exists on the storage location in use.
    bool ProjectFolderFound() const;

    // ---- events of the box and the timer ----
    void ComboBoxListPrnrChange();
    void ComboBoxListPrnrComplete();
    void ComboBoxListPrnrEnter();
    void ComboBoxListPrnrExit();
    void TimerPrnrChangeTimer();

    // ---- commands of the projects stream ----
    // The status filter letters put into the status box and the stream
    // fetched again with them.
    void ApplyStatusFilter(const QString& letters);
    void ActionProjectsSelectActive();
    void ActionProjectsSelectActueel();
    void ActionProjectsSelectMyProjectsSet();
    void ActionProjectsSelectWww();
    void ActionProjectsShowActueel();
    void ActionProjectsShowMijn();
    void ActionProjectsShowWww();
    void ActionProjectsShow();
    void ActionActProjects();
    // Changes the selected column on every selected row (ActionProjectStamp).
    void StampMulti();
    // Runs the command of that action name; false for an unknown name.
    bool RunCommand(const QString& name);
    // Fills the menu with the commands (kProjectCommands, in order); a
    // command whose feature is not in the program yet is shown disabled
    // with a hint saying so (checked each time the menu opens).
    void FillCommandMenu(QMenu* menu);
    // Whether the command can run in this program (its hook is there).
    bool CommandAvailable(const QString& name) const;

signals:
    // The projects stream with all projects, every column writable (the
    // project administration's "show all").
    void projectsShowAllRequested();
    // The project administration asked for ("Projecten").
    void projectAdministrationRequested();
    // The record panel's project cell (column 1, row 2) set to the project.
    void recordPanelPrnrRequested(const QString& prnr);
    // The record panel shown again after the project switched.
    void recordShowRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString findItem(const QString& Aprnr) const;
    // For a panel that shows all contacts: the query read again as it
    // stands, or, never read yet, the project's contacts.
    void openContacts(const QString& prnr);
    // The project's own contacts begun on a link of their own (EarlyRead).
    std::unique_ptr<EarlyRead> beginContactsRead(const QString& prnr) const;
    // The stream the fetch of a project choice reads under stream label
    // `label` (runStreamAction); "" for the contacts.
    static QString fetchedStream(const QString& label);
    // Fetches the current stream for the project just chosen.
    void runStreamAction(const QString& prnr);
    // ProjectAfterOpen; `filesListed`: the record's files have just been
    // listed from the location in use.
    void projectAfterOpen(bool filesListed);
    void selectBySet(const QString& set, const QString& format);
    void showBySet(const QString& set, const QString& okFormat, const QString& badFormat);
    int selectedCount() const;
    int rowCount() const;

    TVekComboboxList* m_box;
    TDatamoduleTavo& m_dm;
    StreamServices& m_services;
    ProjectServices& m_project;
    StatusServices& m_status;
    RecordFileServices& m_files;
    BrowserServices& m_browser;
    PortalServices& m_portal;
    TStreams& m_streams;
    TCurrentProject& m_current;
    TProgramSettings& m_settings;
    // The user's own projects and web projects (the "Mijn" selections).
    const TUserSettings& m_user;
    GridDialogs& m_dialogs;
    const TReportsUi* m_reports = nullptr;
    TGridPage* m_page;
    // The last project's contacts and stream begun at start
    // (BeginLastProjectReads).
    std::unique_ptr<EarlyRead> m_lastProjectContacts;
    std::unique_ptr<EarlyRead> m_lastProjectStream;
    QString m_lastProjectPrnr;
};

} // namespace tavo
