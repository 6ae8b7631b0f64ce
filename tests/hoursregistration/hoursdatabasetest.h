#pragma once

// A fresh test database with the schema, optionally the demo rows of a week,
// and the hours database module connected to it.

#include "hoursregistration/datamoduleuren.h"
#include "hoursregistration/hoursdemo.h"

#include "database/schema.h"

#include "support/testservers.h"

namespace tavotest {

class HoursDatabaseTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        QSqlDatabase d = db();
        QString error;
        ASSERT_TRUE(tavo::ApplySchema(d, &error)) << error.toStdString();
        ASSERT_TRUE(module.ConnectWith(DbServer::fromEnvironment().params(databaseName()), &error))
            << error.toStdString();
    }
    // Employees, projects, budgets and the hours of the week of `week`.
    void fillDemo()
    {
        QSqlDatabase d = db();
        QString error;
        ASSERT_TRUE(tavo::FillHoursDemo(d, week, &error)) << error.toStdString();
    }

    QDate week = QDate(2026, 12, 16);
    tavo::TDataModuleUrenDAC module;
};

// The same with the demo rows filled.
class HoursDemoTest : public HoursDatabaseTest
{
protected:
    void SetUp() override
    {
        HoursDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        fillDemo();
    }
};

} // namespace tavotest
