#pragma once

// The data module of the contact manager: the connection of the suite's
// network settings (through the main program's data module, so both read
// the same settings the same way) and the contact query behind the grid,
// whose events call the main window's callbacks.

#include "database/datamoduletavo.h"
#include "database/printtemplate.h"
#include "platform/dataset.h"

#include <QString>

#include <functional>
#include <memory>

namespace tavo {

class EarlyRead;
struct TContactSearchInput;
struct TDatabaseRun;
class TProgramSettings;

class TDataModuleContact
{
public:
    using DatasetCallback = std::function<void(Dataset&)>;

    // `settings` are the program's: the connection's set-up and the report
    // templates' folder read them.
    explicit TDataModuleContact(TProgramSettings& settings);
    ~TDataModuleContact();
    TDataModuleContact(const TDataModuleContact&) = delete;
    TDataModuleContact& operator=(const TDataModuleContact&) = delete;

    // The connection and its settings (`NetworkSettingsFile` chooses the file).
    TDatamoduleTavo Connection1;
    Dataset QueryMain; // the contacts of the grid (adres)
    Dataset QueryTemp; // pick lists

    DatasetCallback FQadresAfterOpenCallback;
    DatasetCallback FQadresAfterScrollCallback;
    DatasetCallback FQadresBeforeInsertCallback;
    DatasetCallback FQadresAfterInsertCallback;
    DatasetCallback FQadresBeforeDeleteCallback;
    DatasetCallback FQadresBeforePostCallback;
    DatasetCallback FQadresAfterRefreshCallback;

    // Clears the seven callbacks.
    void DataModuleCreate();
    // (Re)reads the network settings and connects; true when connected.
    bool Reconnect();
    bool Connected() const { return Connection1.Connected(); }
    // "Database not connected" in the environment flags when it is down.
    void StartupCheckDatabase();
    // The rows of the search `input` asked of the server now, on a link of
    // their own: the grid's next open of exactly that search takes them
    // (EarlyRead); null when not connected. A read nobody takes is stopped
    // when the returned object goes.
    std::unique_ptr<EarlyRead> BeginSearch(const TContactSearchInput& input);
    // "MS Access" for an ODBC link (the run's driver), else "".
    QString DBInfostr(const TDatabaseRun& database) const;

    // ---- print reports of the listed contacts ----
    QString ReportTemplateFile;
    QString ReportTitle = QStringLiteral("Titel");
    QString ReportSubject = QStringLiteral("Onderwerp");
    // The pages prepared so far (shown, printed or exported by the window).
    TPreparedReport frxReport1;
    // The file <templates root>\<name>.fr3 becomes the template when it
    // exists; otherwise the template stays as it was.
    void TavoReportSetTemplate(const QString& Atemplate);
    // A variable the loaded template declares gets the value (as plain
    // text, never evaluated); other names are ignored.
    void TavoReportSetVarValue(const QString& AVarName, const QString& ANewValue);
    void TavoReportSetTitleSubject(const QString& Atitle, const QString& ASubject);
    void TavoReportSetTitle(const QString& Atitle);
    void TavoReportSetSubject(const QString& ASubject);
    // Lays the template out over the dataset's rows ("Titel" and
    // "Onderwerp" from ReportTitle and ReportSubject); `Restart` drops the
    // pages prepared before. Without a template file the built-in address
    // list is used. False with the reason when a template cannot be read.
    bool TavoReportPrepare(Dataset* Adataset, const QString& AfirstFilename, bool Restart,
                           QString* error = nullptr);
    // The built-in design: an A4 address list with a block per contact.
    static TReportTemplate BuiltInReport();
    // The variables the next preparation uses.
    const QHash<QString, QString>& ReportVariables() const { return m_reportVariables; }

private:
    const TProgramSettings& m_settings;
    TReportTemplate m_report;
    QString m_loadedTemplate;
    bool m_reportLoaded = false;
    QHash<QString, QString> m_reportVariables;
};

} // namespace tavo
