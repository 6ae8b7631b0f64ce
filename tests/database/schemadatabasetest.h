#pragma once

#include "database/schema.h"
#include "support/testservers.h"

namespace tavotest {

// A fresh database on the test server with the suite's tables in place.
class SchemaDatabaseTest : public DatabaseTest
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
    }
};

} // namespace tavotest
