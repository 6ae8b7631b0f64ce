#pragma once

// The data module of the drawing register: the connection, read from the
// [MySQL] section of the network settings file, and the datasets of its four
// tables, chained project -> drawings -> changes, project -> locations.
// Dataset events reach the drawing window through one handler object; without
// one they do nothing.

#include "drawingregister/lodradatasethandlers.h"
#include "platform/dataset.h"
#include "platform/inifile.h"
#include "platform/sqlconnection.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace tavo {

// The connection settings of the network settings file's [MySQL] section:
// Server, Port, DataBase, User, and the password from `link` ("0001" with
// hexadecimal pairs decoded, any other text taken as it stands). Keys that
// are missing leave `params` as it was; the password is cleared first.
void ReadLodraConnectionSettings(TCustomIniFile& ini, SqlConnectionParams& params);

class TDataModLodraDAC : public QObject
{
    Q_OBJECT
public:
    explicit TDataModLodraDAC(QObject* parent = nullptr);
    ~TDataModLodraDAC() override;

    SqlConnection MyConnection1;
    Dataset TablePrnr; // tekprnr, ordered by prnr
    Dataset TableTek;  // teknrs of the current project
    Dataset TableWijz; // tekwijz of the current drawing
    Dataset TableLoc;  // tekloc of the current project
    Dataset Table1;    // teknrs of every project (the search window)
    Dataset QueryTemp; // SQL set before each use

    // "MySql", shown on the start-up line.
    QString DatabaseKind;
    // The files the connection settings come from.
    QString ProgramIniFile;
    QString NetworkSettingsFile = QStringLiteral("k:\\Appdata\\netwtavo.ini");
    SqlConnectionParams ConnectionParams;

    // The handler of the dataset events (nullptr: none). The module does not
    // own it; a handler that goes before the module takes itself out.
    void SetHandlers(LodraDatasetHandlers* handlers) { m_handlers = handlers; }
    LodraDatasetHandlers* Handlers() const { return m_handlers; }

    // The search window's three boxes, read by Table1's record filter.
    QString SearchPrnr, SearchTnr, SearchOnderw;

    // Reads the connection settings and connects. Every problem is told to
    // the user; the module stays usable without a connection.
    void DataModuleCreate();
    // Connects with ConnectionParams; false with the reason in `error`.
    bool Connect(QString* error);

    // Disconnect, connect, open the four tables in order. False with the
    // server's message in `error`.
    bool TryOpenDatabase(QString* error = nullptr);
    // Posts pending edits of the four tables, closes them, disconnects.
    void DatabaseBeforeClose();

    // Empty date and text values become Null before a post.
    static void TableBeforePost(Dataset& DataSet);
    // The record filter of the search window (prefix on prnr, contains on
    // tnr and onderw, ignoring case; a Null field fails a non-empty box).
    bool Table1FilterRecord(Dataset& DataSet) const;

    // The active projects of the main program, "prnr promschr" each. False
    // with the server's message when the query fails (the list stays empty).
    bool ProjectsMore(QStringList& AList, QString* error = nullptr);

    bool ZoekSleutel() const { return m_handlers ? m_handlers->ZoekSleutelCallback() : false; }
    void userinfo(const QString& Astr) const
    {
        if (m_handlers)
            m_handlers->UserinfoCallback(Astr);
    }

    // Reopens the details when their master row changed.
    void RefreshTekDetail(bool force = false);
    void RefreshPrnrDetails(bool force = false);

private:
    void wire();
    LodraDatasetHandlers* m_handlers = nullptr;
    QString m_tekKeyPrnr;
    bool m_tekKeySet = false;
    QStringList m_wijzKey;
    bool m_wijzKeySet = false;
};

} // namespace tavo
