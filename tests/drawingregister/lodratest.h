/*
 * Gives the register tests a database of their own and a data module that is pointed at it but not
 * yet opened. SetUp copies the server settings from the environment into the module; the helpers
 * then write rows with plain SQL, past the module. Rows written before the tables are opened are
 * there when the module first reads them.
 */
#pragma once

#include "drawingregister/datamodlodradac.h"

#include "database/schemadatabasetest.h"
#include "support/sandbox.h"

#include <QSqlQuery>

namespace tavotest {

// A fresh database with the schema, and a register data module connected
// to it (the tables not opened yet).
class LodraTest : public SchemaDatabaseTest
{
protected:
    void SetUp() override
    {
        SchemaDatabaseTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it is
        // checked again here before databaseName() is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        const DbServer s = DbServer::fromEnvironment();
        dm.ConnectionParams.host = s.host;
        dm.ConnectionParams.port = s.port;
        dm.ConnectionParams.user = s.user;
        dm.ConnectionParams.password = s.password;
        dm.ConnectionParams.database = databaseName();
    }

    // A project with drawings: tnr, aut, current letter; the changes as
    // letters per drawing.
    void project(const QString& prnr, const QString& name = QStringLiteral("Project"))
    {
        exec(QStringLiteral("INSERT INTO tekprnr (prnr, promschr) VALUES ('%1', '%2')").arg(prnr, name));
    }
    void drawing(const QString& prnr, const QString& aut, const QString& tnr, const QString& tekwak = {},
                 const QString& fase = QStringLiteral("05"))
    {
        // The fourth value brings its own quotes or is the bare word NULL, so an empty letter is
        // stored as NULL. %3 is used twice: tnr A101 gets the subject "Onderwerp A101".
        exec(QStringLiteral("INSERT INTO teknrs (prnr, aut, fase, tnr, onderw, schaal, formaat, tekwak) "
                            "VALUES ('%1', '%2', '%5', '%3', 'Onderwerp %3', '1:100', 'A1', %4)")
                 .arg(prnr, aut, tnr, tekwak.isEmpty() ? QStringLiteral("NULL") : "'" + tekwak + "'", fase));
    }
    void change(const QString& prnr, const QString& aut, const QString& tnr, const QString& wijz,
                const QString& date, const QString& docid, const QString& s = QStringLiteral("C"))
    {
        // The placeholders follow the argument order, not the column order: %7 is S and %6 is
        // docid.
        exec(QStringLiteral("INSERT INTO tekwijz (prnr, aut, tnr, wijz, wijzdat, wijzinit, S, docid) "
                            "VALUES ('%1', '%2', '%3', '%4', '%5', 'PK', '%7', %6)")
                 .arg(prnr, aut, tnr, wijz, date,
                      docid.isEmpty() ? QStringLiteral("NULL") : "'" + docid + "'", s));
    }
    bool locateDrawing(const QString& aut, const QString& tnr)
    {
        return dm.TableTek.Locate(QStringLiteral("aut;tnr"), QVariantList{aut, tnr});
    }

    tavo::TDataModLodraDAC dm;
};

} // namespace tavotest
