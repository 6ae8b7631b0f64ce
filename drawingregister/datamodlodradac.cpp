/*
 * Holds one MySQL connection and six datasets bound to it, and keeps the detail lists in step with
 * the current master row. The constructor sets SQL, indexes and events without opening anything;
 * DataModuleCreate reads the settings and connects, and TryOpenDatabase opens the four linked
 * tables. From then on a move in TablePrnr leads to RefreshPrnrDetails and a move in TableTek to
 * RefreshTekDetail. Both compare the master's key with the one last used and query only when it
 * differs. Handler callbacks run from the same dataset events.
 */
#include "drawingregister/datamodlodradac.h"

#include "foundation/tcrypt.h"
#include "legacylib/datasetroutines.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace tavo {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A field that is absent reads as empty text, so the key comparisons built on this cannot tell it
// from an empty value.
QString textOf(const Dataset& ds, const char* field)
{
    const Field* f = ds.FindField(QString::fromLatin1(field));
    return f ? f->AsString() : QString();
}

} // namespace

void ReadLodraConnectionSettings(TCustomIniFile& ini, SqlConnectionParams& params)
{
    const QString section = QStringLiteral("MySQL");
    // The current value of the target also serves as the default, so a setting keeps what it had
    // unless the section really names the key.
    const auto read = [&](const char* key, QString& target) {
        if (ini.ValueExists(section, QString::fromLatin1(key)))
            target = ini.ReadString(section, QString::fromLatin1(key), target);
    };
    read("Server", params.host);
    // Port is a number and needs ReadInteger, so it cannot go through the text lambda above.
    if (ini.ValueExists(section, QStringLiteral("Port")))
        params.port = ini.ReadInteger(section, QStringLiteral("Port"), params.port);
    read("DataBase", params.database);
    read("User", params.user);
    // Anyone who can read the file can decode this: it keeps the password
    // out of sight, it does not protect it.
    params.password = TCrypt::decrypt(ini.ReadString(section, QStringLiteral("link"), QString()));
}

// The connection name carries the object's address in hexadecimal, so two modules alive at the
// same time have different names: an object at 0x1f40 gets "lodra-1f40".
TDataModLodraDAC::TDataModLodraDAC(QObject* parent)
    : QObject(parent), MyConnection1(QStringLiteral("lodra-%1").arg(quintptr(this), 0, 16))
{
    DatabaseKind = QStringLiteral("MySql");
    // Only the last suffix of the program name is exchanged: "/apps/draw.v2.exe" leads to
    // "/apps/draw.v2.ini".
    const QFileInfo program(QCoreApplication::applicationFilePath());
    ProgramIniFile =
        program.absolutePath() + QLatin1Char('/') + program.completeBaseName() + QStringLiteral(".ini");
    ConnectionParams.options = QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=5");
    TablePrnr.SetName(QStringLiteral("TablePrnr"));
    TableTek.SetName(QStringLiteral("TableTek"));
    TableWijz.SetName(QStringLiteral("TableWijz"));
    TableLoc.SetName(QStringLiteral("TableLoc"));
    Table1.SetName(QStringLiteral("Table1"));
    QueryTemp.SetName(QStringLiteral("QueryTemp"));
    TablePrnr.SetSQL(QStringLiteral("SELECT * FROM tekprnr"));
    TablePrnr.SetIndexFieldNames(QStringLiteral("prnr"));
    TableTek.SetSQL(QStringLiteral("SELECT * FROM teknrs WHERE prnr = :prnr"));
    TableTek.SetParam(QStringLiteral("prnr"), QStringLiteral("0000"));
    TableTek.SetIndexFieldNames(QStringLiteral("prnr;aut;tnr"));
    TableWijz.SetSQL(
        QStringLiteral("SELECT * FROM tekwijz WHERE prnr = :prnr AND aut = :aut AND tnr = :tnr"));
    TableWijz.SetIndexFieldNames(QStringLiteral("prnr;aut;tnr;wijz"));
    TableLoc.SetSQL(QStringLiteral("SELECT * FROM tekloc WHERE prnr = :prnr"));
    Table1.SetSQL(QStringLiteral("SELECT * FROM teknrs"));
    Table1.SetIndexFieldNames(QStringLiteral("prnr;aut;tnr"));
    // The datasets find their connection by name, so this has to be done before the first Open.
    for (Dataset* ds : {&TablePrnr, &TableTek, &TableWijz, &TableLoc, &Table1, &QueryTemp})
        ds->SetConnectionName(MyConnection1.ConnectionName());
    TablePrnr.SetFilterOptions(foCaseInsensitive);
    TableTek.SetFilterOptions(foCaseInsensitive);
    wire();
}

TDataModLodraDAC::~TDataModLodraDAC()
{
    // The scroll and open hooks capture this module, so they are dropped before each dataset is
    // closed. That keeps a closing dataset from calling a handler while the module is being torn
    // down.
    for (Dataset* ds : {&TablePrnr, &TableTek, &TableWijz, &TableLoc, &Table1, &QueryTemp}) {
        ds->AfterScroll = nullptr;
        ds->AfterOpen = nullptr;
        ds->Close();
    }
}

void TDataModLodraDAC::wire()
{
    // The returned closure looks at m_handlers when the event fires, not when it is wired.
    // SetHandlers can therefore be called, or called again with nullptr, long after the
    // constructor ran wire().
    const auto call = [](void (LodraDatasetHandlers::*handler)(Dataset&), TDataModLodraDAC* self) {
        return [handler, self](Dataset& ds) {
            if (self->m_handlers)
                (self->m_handlers->*handler)(ds);
        };
    };

    TablePrnr.BeforePost = &TDataModLodraDAC::TableBeforePost;
    TableWijz.BeforePost = [this](Dataset& ds) { TableBeforePost(ds); };
    TableLoc.BeforePost = &TDataModLodraDAC::TableBeforePost;
    Table1.BeforePost = &TDataModLodraDAC::TableBeforePost;
    Table1.OnFilterRecord = [this](Dataset& ds) { return Table1FilterRecord(ds); };

    TablePrnr.AfterOpen = call(&LodraDatasetHandlers::TablePrnrAfterOpenCallback, this);
    TablePrnr.AfterInsert = call(&LodraDatasetHandlers::TablePrnrAfterInsertCallback, this);
    TablePrnr.BeforeDelete = call(&LodraDatasetHandlers::TablePrnrBeforeDeleteCallback, this);
    // A walk over a master with its controls disabled (column fitting, project lists) leaves
    // the details alone, the way a master link waits for its controls: reopening them per row
    // would cost a query each and invalidate their bookmarks and grid selection. When the
    // controls come back the details catch up with wherever the master stopped.
    TablePrnr.AfterScroll = [this](Dataset& ds) {
        if (!ds.ControlsDisabled())
            RefreshPrnrDetails();
        // The handler hears of the move even when the refresh was skipped, and otherwise after it,
        // so it can read the details of the new project.
        if (m_handlers)
            m_handlers->TablePrnrAfterScrollCallback(ds);
    };

    // A new drawing takes the project number of the current master row. Without a current project
    // the field is left alone.
    TableTek.OnNewRecord = [this](Dataset& ds) {
        if (TablePrnr.Active() && !TablePrnr.IsEmpty())
            ds.FieldByName(QStringLiteral("prnr"))
                ->SetValue(TablePrnr.FieldByName(QStringLiteral("prnr"))->Value());
    };
    TableTek.AfterOpen = call(&LodraDatasetHandlers::TableTekAfterOpenCallback, this);
    TableTek.BeforeInsert = call(&LodraDatasetHandlers::TableTekBeforeInsertCallback, this);
    // The inserted row has another key than the row left behind, so the list of changes is
    // refreshed before the handler looks at it.
    TableTek.AfterInsert = [this](Dataset& ds) {
        RefreshTekDetail();
        if (m_handlers)
            m_handlers->TableTekAfterInsertCallback(ds);
    };
    TableTek.BeforeEdit = call(&LodraDatasetHandlers::TableTekBeforeEditCallback, this);
    // Empty values are turned into Null first, so the handler sees the row in the form to be
    // posted and has the last word on it.
    TableTek.BeforePost = [this](Dataset& ds) {
        TableBeforePost(ds);
        if (m_handlers)
            m_handlers->TableTekBeforePostCallback(ds);
    };
    // Posting can change aut or tnr, and with them the key of the changes list. Changing tnr from
    // 101 to 102 makes the keys differ and reopens TableWijz; a post that leaves the key alone
    // costs no query.
    TableTek.AfterPost = [this](Dataset& ds) {
        userinfo(QStringLiteral("start DoChangeTekwijz"));
        RefreshTekDetail();
        (void)ds;
    };
    TableTek.BeforeDelete = call(&LodraDatasetHandlers::TableTekBeforeDeleteCallback, this);
    TableTek.AfterScroll = [this](Dataset& ds) {
        if (!ds.ControlsDisabled())
            RefreshTekDetail();
        if (m_handlers)
            m_handlers->TableTekAfterScrollCallback(ds);
    };

    // A change belongs to a drawing through three columns, so all three are copied from the
    // current TableTek row; with no such row the new record stays unlinked.
    TableWijz.OnNewRecord = [this](Dataset& ds) {
        if (!TableTek.Active() || TableTek.IsEmpty())
            return;
        for (const char* key : {"prnr", "aut", "tnr"})
            ds.FieldByName(QString::fromLatin1(key))
                ->SetValue(TableTek.FieldByName(QString::fromLatin1(key))->Value());
    };
    TableWijz.AfterOpen = call(&LodraDatasetHandlers::TableWijzAfterOpenCallback, this);
    TableWijz.BeforeInsert = call(&LodraDatasetHandlers::TableWijzBeforeInsertCallback, this);
    TableWijz.AfterInsert = call(&LodraDatasetHandlers::TableWijzAfterInsertCallback, this);
    TableWijz.AfterPost = call(&LodraDatasetHandlers::TableWijzAfterPostCallback, this);
    TableWijz.BeforeDelete = call(&LodraDatasetHandlers::TableWijzBeforeDeleteCallback, this);
    TableWijz.AfterDelete = call(&LodraDatasetHandlers::TableWijzAfterDeleteCallback, this);
    TableWijz.AfterScroll = call(&LodraDatasetHandlers::TableWijzAfterScrollCallback, this);

    // Should this signal and AfterScroll both arrive for one move, the second refresh finds the
    // key unchanged and returns without a query.
    QObject::connect(&TablePrnr, &Dataset::currentChanged, this, [this] {
        if (!TablePrnr.ControlsDisabled())
            RefreshPrnrDetails();
    });
    QObject::connect(&TableTek, &Dataset::currentChanged, this, [this] {
        if (!TableTek.ControlsDisabled())
            RefreshTekDetail();
    });

    TableLoc.OnNewRecord = [this](Dataset& ds) {
        if (TablePrnr.Active() && !TablePrnr.IsEmpty())
            ds.FieldByName(QStringLiteral("prnr"))
                ->SetValue(TablePrnr.FieldByName(QStringLiteral("prnr"))->Value());
    };
    TableLoc.AfterScroll = call(&LodraDatasetHandlers::TableLocAfterScrollCallback, this);
}

// Opens locations and drawings for the current project. `force` skips the key comparison, but not
// the tests for a connection and for an edit in progress.
void TDataModLodraDAC::RefreshPrnrDetails(bool force)
{
    if (!TablePrnr.Active() || !MyConnection1.Connected())
        return;
    // An empty master gives an empty number, so the details are reopened on that instead of
    // keeping the rows of the previous project. m_tekKeySet tells this empty key from no key yet.
    const QString prnr = TablePrnr.IsEmpty() ? QString() : textOf(TablePrnr, "prnr");
    if (!force && m_tekKeySet && prnr == m_tekKeyPrnr && TableTek.Active())
        return;
    if (TableTek.State() == DatasetState::Edit || TableTek.State() == DatasetState::Insert)
        return; // a drawing under edit keeps its list until it is posted or cancelled
    // Stored only after the edit test. If it were stored earlier, a refresh skipped during an edit
    // would look done, and the next call would leave the old project's list in place.
    m_tekKeyPrnr = prnr;
    m_tekKeySet = true;
    // Locations come first because opening TableTek calls the handler, which then finds TableLoc
    // already on the new project.
    TableLoc.Open(TableLoc.SQL(), {{QStringLiteral("prnr"), prnr}});
    TableTek.Open(TableTek.SQL(), {{QStringLiteral("prnr"), prnr}});
}

// Works like RefreshPrnrDetails one level down, with project, author code and number together as
// the key. An edit in TableWijz holds the refresh back until a later call.
void TDataModLodraDAC::RefreshTekDetail(bool force)
{
    if (!TableTek.Active() || !MyConnection1.Connected())
        return;
    // The key has three entries in either branch; the at() calls below rely on that.
    QStringList key;
    if (!TableTek.IsEmpty())
        key = {textOf(TableTek, "prnr"), textOf(TableTek, "aut"), textOf(TableTek, "tnr")};
    else
        key = {QString(), QString(), QString()};
    if (!force && m_wijzKeySet && key == m_wijzKey && TableWijz.Active())
        return;
    if (TableWijz.State() == DatasetState::Edit || TableWijz.State() == DatasetState::Insert)
        return;
    m_wijzKey = key;
    m_wijzKeySet = true;
    TableWijz.Open(TableWijz.SQL(), {{QStringLiteral("prnr"), key.at(0)},
                                     {QStringLiteral("aut"), key.at(1)},
                                     {QStringLiteral("tnr"), key.at(2)}});
}

// Closing first makes changed ConnectionParams take effect. On failure the text in `error` is the
// server's message with the host on the next line. The datasets are not opened here.
bool TDataModLodraDAC::Connect(QString* error)
{
    MyConnection1.Close();
    if (MyConnection1.Open(ConnectionParams))
        return true;
    if (error)
        *error = MyConnection1.LastError() + kCrLf + ConnectionParams.host;
    return false;
}

// ProgramIniFile is only tested for existence here; the settings come from NetworkSettingsFile. If
// that file is absent, the connection is still tried with the ConnectionParams as they stand.
void TDataModLodraDAC::DataModuleCreate()
{
    MyConnection1.Close();
    DatabaseKind = QStringLiteral("MySql");
    if (!QFileInfo::exists(ProgramIniFile))
        ShowMessage(QStringLiteral("ERROR MSQL SETTINGS NOT FOUND") + ProgramIniFile);
    if (!LocalFileExists(NetworkSettingsFile)) {
        ShowMessage(QStringLiteral("ERROR IN") + LocalPath(NetworkSettingsFile));
    } else {
        TMemIniFile ini(NetworkSettingsFile);
        ReadLodraConnectionSettings(ini, ConnectionParams);
    }
    QString error;
    if (!Connect(&error))
        ShowMessage(error);
}

bool TDataModLodraDAC::TryOpenDatabase(QString* error)
{
    QString why;
    bool ok = Connect(&why);
    // Forgetting both keys makes the next refresh query again, even if the master stands on the
    // same row as before the reconnect.
    m_tekKeySet = m_wijzKeySet = false;
    // The masters come before their details. The first failure ends the loop, and a failed
    // connection keeps the loop from touching any table.
    for (Dataset* ds : {&TablePrnr, &TableTek, &TableWijz, &TableLoc}) {
        if (!ok)
            break;
        ds->Close();
        if (ds == &TableTek || ds == &TableLoc || ds == &TableWijz)
            ok = ds->Active() || ds->Open();
        else
            ok = ds->Open();
        // The dataset's name goes in front, for example "TableTek: " and then the server's
        // message, so the user can see which of the four failed.
        if (!ok)
            why = ds->Name() + QStringLiteral(": ") + ds->LastError();
    }
    if (!ok && error)
        *error = why;
    return ok;
}

void TDataModLodraDAC::DatabaseBeforeClose()
{
    // Every pending edit is settled before the first table closes, while the connection is still
    // there. When Post returns false the edit is cancelled and its changes are given up.
    for (Dataset* ds : {&TablePrnr, &TableTek, &TableWijz, &TableLoc})
        if (ds->Active() && (ds->State() == DatasetState::Edit || ds->State() == DatasetState::Insert))
            if (!ds->Post())
                ds->Cancel();
    for (Dataset* ds : {&TablePrnr, &TableTek, &TableWijz, &TableLoc})
        ds->Close();
    MyConnection1.Close();
}

void TDataModLodraDAC::TableBeforePost(Dataset& DataSet)
{
    for (int i = 0; i < DataSet.FieldCount(); ++i) {
        Field* f = DataSet.Fields(i);
        switch (f->DataType()) {
        case FieldType::Date:
        case FieldType::DateTime:
        case FieldType::String:
        case FieldType::WideString:
            // Only a value that is truly empty is cleared. Text of blanks stays as it is, and a
            // field that is already Null is not written again.
            if (!f->IsNull() && f->AsString().isEmpty())
                f->Clear();
            break;
        default:
            break;
        }
    }
}

bool TDataModLodraDAC::Table1FilterRecord(Dataset& DataSet) const
{
    // An empty box passes before the field is even looked up, and all three boxes must pass. With
    // "01" for prnr, "0123" is kept and "2010" is not; with "a1" for tnr, "BA12" is kept.
    const auto test = [&DataSet](const char* field, const QString& box, bool prefix) {
        if (box.isEmpty())
            return true;
        const Field* f = DataSet.FindField(QString::fromLatin1(field));
        if (!f || f->IsNull())
            return false;
        const QString value = f->AsString().toUpper();
        return prefix ? value.startsWith(box.toUpper()) : value.contains(box.toUpper());
    };
    return test("prnr", SearchPrnr, true) && test("tnr", SearchTnr, false) &&
           test("onderw", SearchOnderw, false);
}

bool TDataModLodraDAC::ProjectsMore(QStringList& AList, QString* error)
{
    AList.clear();
    QueryTemp.Close();
    // A comparison with NULL is never true in SQL, so rows without a value in s need the IS NULL
    // test. Of the filled values those sorting before 'X' are kept: 'A' is listed, 'X' is not.
    const QString sql = QStringLiteral(
        "select * from projstat where ((s<>'') and (s<'X')) OR (s='') OR (s IS NULL) order by prnr");
    if (!QueryTemp.Open(sql)) {
        // The caller gets the SQL text first and the server's message on the line after it.
        if (error)
            *error = sql + kCrLf + QueryTemp.LastError();
        return false;
    }
    legacy::DatasetFieldsToStrings(QueryTemp, QStringLiteral("prnr"), QStringLiteral("promschr"), AList);
    QueryTemp.Close();
    return true;
}

} // namespace tavo
