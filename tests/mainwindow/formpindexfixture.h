/*
 * Each test starts from a migrated and seeded database plus settings files and folders in a
 * sandbox. SetUp writes both sides so that they agree: the network settings carry the port and
 * name of the same database that the rows go into. A test then calls openWindow, which keeps the
 * data module in the fixture and hands the window to the caller, and checks the result through the
 * grid, the tables or the files. Because the window holds a plain pointer to that module, it has
 * to go before the module does, which closeWindow takes care of.
 */
#pragma once

// The main window over a real database and a sandboxed Tavodrive, as the
// main-window tests open it.

#include "mainwindow/formpindex_ui.h"

#include "database/datamoduletavo.h"
#include "database/schema.h"
#include "settings/programlog.h"

#include "foundation/userlog.h"
#include "foundation/vekcombobox_ui.h"
#include "mainwindow/networksettings.h"
#include "mainwindow/programstate.h"
#include "platform/dataset.h"
#include "platform/hooks.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"
#include "support/sandbox.h"
#include "support/screenshot.h"
#include "support/testservers.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tavotest {

using namespace tavo;

// Number and description repeat the projstat rows that SetUp inserts, and the whole text doubles
// as the folder name under each document root, so a change here must be made there too.
inline const QString kProject1 = QStringLiteral("1001 Woonhuis De Linde");
inline const QString kProject2 = QStringLiteral("1002 Kantoor Havenstraat");

// A fresh database with two projects and their documents, a sandboxed
// Tavodrive whose network settings file points at it, and a registered user
// whose last work was project 1001's incoming documents.
class FormPIndexTest : public tavotest::DatabaseTest
{
protected:
    FormPIndexTest() : m_scope(&ui) {}

    void SetUp() override
    {
        TAVO_REQUIRE_DB();
        DatabaseTest::SetUp();
        // A fatal assertion inside the base SetUp only returns from that function, so the failure
        // has to be checked here before db() is used.
        if (HasFatalFailure())
            return;
        tavotest::ResetProgramState();

        QSqlDatabase d = db();
        QString error;
        ASSERT_TRUE(ApplySchema(d, &error)) << error.toStdString();
        exec("INSERT INTO projstat (prnr, promschr, s) VALUES ('1001', 'Woonhuis De Linde', 'A'), "
             "('1002', 'Kantoor Havenstraat', 'A')");
        // Project 1001 gets two rows here and 1002 gets one; the only w_nrs row belongs to 1002,
        // so the counts differ per project and per table.
        exec("INSERT INTO i_nrs (nummer, lt, prnr, s, aan, datum, betr) VALUES "
             "('000001', 'b', '1001', '4', 'Gemeente', '2024-03-01', 'Vergunning'), "
             "('000002', 'e', '1001', '3', 'Constructeur', '2024-03-02', 'Fundering'), "
             "('000003', 'b', '1002', '4', 'Kadaster', '2024-03-03', 'Perceel')");
        exec("INSERT INTO w_nrs (nummer, lt, prnr, s, aan, datum, betr) VALUES "
             "('000001', 'b', '1002', '4', 'Havenbedrijf', '2024-03-04', 'Plan van aanpak')");

        const tavotest::DbServer server = tavotest::DbServer::fromEnvironment();
        writeNetworkSettings(QString::number(server.port));
        writeDrive("Appdata/Users/testuser/TAVO/tavo.ini",
                   "[User]\r\nMyname=Test\r\nMyEmail=test@velkaro.nl\r\n"
                   "[Activity]\r\nMyLastProject=" +
                       kProject1.toUtf8() + "\r\nMyLastTabStr=Ingekomen\r\n");
        sandbox.writeFile("programdata/Velkaro/tavo/tavo.ini", "[Company]\r\nCompanyName=Test\r\n");
        // Two projects times six roots gives twelve folders; mkpath also creates the missing
        // parents.
        for (const QString& p : {kProject1, kProject2})
            for (const char* root : {"Index", "Tekst", "Ingekomen", "Werk", "Publ", "Scans"})
                ASSERT_TRUE(QDir().mkpath(sandbox.tavodrive() + "/" + root + "/" + p));
        // The user log on.
        writeDrive("Appdata/Users/testuser/log" +
                       QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + ".txt",
                   QByteArray());
    }

    // Googletest runs this even after SetUp has failed, so it can't rely on the seeding having
    // finished.
    void TearDown() override
    {
        ResetHooks();
        DatabaseTest::TearDown();
    }

    void writeNetworkSettings(const QString& port)
    {
        writeDrive("Appdata/netwtavo.ini", tavotest::NetworkSettingsIni(port, databaseName()));
    }

    void writeDrive(const QString& relative, const QByteArray& content)
    {
        sandbox.writeFile("Tavodrive/" + relative, content);
    }
    // A file that can't be opened and an empty one both give an empty string.
    QString readFile(const QString& path) const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QString roamingIni() const { return sandbox.appData() + "/Velkaro/tavo/tavo.ini"; }
    QString serverIni() const { return sandbox.tavodrive() + "/Appdata/Users/testuser/TAVO/tavo.ini"; }
    QString userLog() const { return readFile(LocalPath(DefaultUserLogFile())); }

    // A created and shown window on a module of its own; `auxiliary` is
    // how it finds the start-up's auxiliary forms.
    std::unique_ptr<TFormPIndex> openWindow(std::function<QWidget*(const QMetaObject&)> auxiliary = {})
    {
        // Assigning here destroys the module of an earlier call, so a window still open on it must
        // be closed first.
        module = std::make_unique<TDatamoduleTavo>(tavo::ProgramSettings());
        module->WaitforconnectionSeconds = 1;
        auto form = std::make_unique<TFormPIndex>(module.get(), tavo::ProgramSettings());
        if (auxiliary)
            form->SetAuxiliaryForms(
                TAuxiliaryForms([auxiliary](const QMetaObject& type, bool) { return auxiliary(type); }));
        form->SupportDomain = "velkaro.nl";
        form->FormCreate();
        form->show();
        QApplication::processEvents();
        return form;
    }

    // Closes the window (close question, saving) and frees it.
    void closeWindow(std::unique_ptr<TFormPIndex>& form)
    {
        EXPECT_TRUE(form->close());
        form.reset();
        module.reset();
    }

    // Walks the live dataset of the open module, leaving its cursor at the end; after closeWindow
    // there is no module to read.
    QStringList gridColumn(const QString& field) const
    {
        QStringList values;
        Dataset& ds = module->QueryTavo;
        for (ds.First(); !ds.Eof(); ds.Next())
            values << ds.FieldByName(field)->AsString();
        return values;
    }

    // Counts i_nrs only, through the fixture's own connection: 2 for 1001 after SetUp, and -1 when
    // the query fails, which keeps an error apart from zero rows.
    int databaseRows(const QString& prnr)
    {
        QSqlQuery q(db());
        q.prepare("SELECT COUNT(*) FROM i_nrs WHERE prnr = ?");
        q.addBindValue(prnr);
        return q.exec() && q.next() ? q.value(0).toInt() : -1;
    }

    // The project box gets the keyboard focus the way a click gives it.
    static QLineEdit* focusProjectBox(TFormPIndex& form)
    {
        // Qt gives a widget the keyboard focus only in the active window, so activation comes
        // first.
        QApplication::setActiveWindow(&form);
        QLineEdit* edit = form.findChild<TVekComboboxList*>("ComboBoxListPrnr")->lineEdit();
        edit->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        return edit;
    }

    tavotest::Sandbox sandbox;
    ScriptedUserInteraction ui;
    std::unique_ptr<TDatamoduleTavo> module;

private:
    // Declared after ui, so it is built once ui exists and destroyed before it.
    ScopedUserInteraction m_scope;
};

} // namespace tavotest
