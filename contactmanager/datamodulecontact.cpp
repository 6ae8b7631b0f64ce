#include "contactmanager/datamodulecontact.h"

#include "settings/globals.h"

namespace tavo {

TDataModuleContact::TDataModuleContact()
{
    for (Dataset* ds : {&QueryMain, &QueryTemp})
        ds->SetConnectionName(Connection1.MyConnection1.ConnectionName());
    QueryMain.SetName(QStringLiteral("QueryMain"));
    QueryMain.SetSQL(QStringLiteral("select * from adres"));
    QueryMain.SetUpdateTableName(QStringLiteral("adres"));
    QueryTemp.SetName(QStringLiteral("QueryTemp"));
    // Each event calls its callback when the window has set one.
    const auto forward = [this](DatasetCallback TDataModuleContact::*callback) {
        return [this, callback](Dataset& d) {
            if (this->*callback)
                (this->*callback)(d);
        };
    };
    QueryMain.AfterOpen = forward(&TDataModuleContact::FQadresAfterOpenCallback);
    QueryMain.AfterScroll = forward(&TDataModuleContact::FQadresAfterScrollCallback);
    QueryMain.BeforeInsert = forward(&TDataModuleContact::FQadresBeforeInsertCallback);
    QueryMain.AfterInsert = forward(&TDataModuleContact::FQadresAfterInsertCallback);
    QueryMain.BeforeDelete = forward(&TDataModuleContact::FQadresBeforeDeleteCallback);
    QueryMain.BeforePost = forward(&TDataModuleContact::FQadresBeforePostCallback);
    DataModuleCreate();
}

TDataModuleContact::~TDataModuleContact()
{
    for (Dataset* ds : {&QueryMain, &QueryTemp}) {
        ds->AfterOpen = ds->AfterScroll = ds->BeforeInsert = ds->AfterInsert = nullptr;
        ds->BeforeDelete = ds->BeforePost = nullptr;
        ds->Close();
    }
}

void TDataModuleContact::DataModuleCreate()
{
    FQadresAfterOpenCallback = FQadresAfterScrollCallback = FQadresBeforeInsertCallback = nullptr;
    FQadresAfterInsertCallback = FQadresBeforeDeleteCallback = FQadresBeforePostCallback = nullptr;
    FQadresAfterRefreshCallback = nullptr;
}

bool TDataModuleContact::Reconnect()
{
    if (!Connection1.Connected())
        Connection1.ConnectionRead();
    return Connection1.Connected();
}

void TDataModuleContact::StartupCheckDatabase()
{
    Connection1.StartupCheckDatabase();
}

QString TDataModuleContact::DBInfostr() const
{
    return Globals().DatabaseDriver.compare(QLatin1String("ODBC"), Qt::CaseInsensitive) == 0
               ? QStringLiteral("MS Access")
               : QString();
}

} // namespace tavo
