#pragma once

#include "platform/hooks.h"
#include "platform/userinteraction.h"
#include "schemadatabasetest.h"
#include "settings/globals.h"
#include "settings/programlog.h"
#include "support/freshsettings.h"
#include "support/testservers.h"

#include <QSqlQuery>
#include <QVariant>

namespace tavotest {

// A fresh database with the register tables, fresh settings globals with a
// number width of 4, the settings hooks and a scripted user.
class RegisterTest : public SchemaDatabaseTest
{
protected:
    RegisterTest() : m_ui(&ui) {}

    void SetUp() override
    {
        SchemaDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        tavotest::FreshProgramSettings();
        tavo::ProgramSettings().ThisSystem.Edit()->Def_nrbr = 4;
        tavo::InstallSettingsHooks();
    }
    void TearDown() override
    {
        tavo::ResetHooks();
        SchemaDatabaseTest::TearDown();
    }

    // The first column of the first row of a query ("" when no row).
    QVariant scalar(const QString& sql)
    {
        QSqlQuery q(db());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        return q.next() ? q.value(0) : QVariant();
    }

    tavo::ScriptedUserInteraction ui;

private:
    tavo::ScopedUserInteraction m_ui;
};

} // namespace tavotest
