// Filing documents on the real test MariaDB over a sandboxed Tavodrive: the
// number, the register name, the record's fields and GUID; a name filed
// twice; a step that fails leaves neither a record without its file nor a
// file without its record; two processes filing into one register at once.

#include "mainwindow/filing.h"

#include "database/schema.h"
#include "foundation/files.h"
#include "platform/localpath.h"
#include "settings/documentfiles.h"
#include "settings/globals.h"
#include "support/freshsettings.h"
#include "support/sandbox.h"
#include "support/testservers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace tavo;

namespace {

const QString kProject = QStringLiteral("1001 Woonhuis De Linde");
const QString kFolder = "K:\\Ingekomen\\" + kProject;

// The system settings the register numbers with: four digits.
const TTavoSystem kSystem = [] {
    TTavoSystem system;
    system.Def_nrbr = 4;
    return system;
}();

class FilingTest : public tavotest::DatabaseTest
{
protected:
    void SetUp() override
    {
        TAVO_REQUIRE_DB();
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        tavotest::FreshProgramSettings();
        QSqlDatabase d = db();
        QString error;
        ASSERT_TRUE(ApplySchema(d, &error)) << error.toStdString();
        ASSERT_TRUE(QDir().mkpath(LocalPath(kFolder)));
    }

    TFilingRequest request(const QString& source, const QString& betr)
    {
        TFilingRequest r;
        r.table = "i_nrs";
        r.source = source;
        r.folder = kFolder;
        r.prnr = "1001";
        r.lt = "i";
        r.betr = betr;
        r.values = {{"aan", "Gemeente"}, {"datum", "2024-03-01"}, {"thema", "Vergunning"}, {"p", "X"}};
        return r;
    }

    QStringList rows()
    {
        return firstColumn(
            "SELECT CONCAT_WS('|', nummer, lt, prnr, aan, betr, thema, p, COALESCE(s, ''), docid) "
            "FROM i_nrs ORDER BY nummer");
    }
    QStringList folderFiles() const
    {
        return QDir(LocalPath(kFolder)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    tavotest::Sandbox sandbox;
};

TEST_F(FilingTest, AFileBecomesARecordWithItsCopyUnderTheRegisterName)
{
    const QString source = sandbox.writeFile("Tavoport/Offerte.pdf", "%PDF-1.4 offerte");
    TFilingResult first = FileDocument(db(), request(source, "Offerte.pdf"), kSystem);
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    EXPECT_EQ(first.nummer, "0001");
    EXPECT_EQ(first.target, kFolder + "\\1001i0001__Offerte.pdf");
    EXPECT_TRUE(QFile::exists(source)) << "the source stays for the deletion list";
    EXPECT_EQ(QFile(LocalPath(first.target)).size(), QFile(source).size());
    EXPECT_TRUE(first.docid.startsWith('{') && first.docid.size() == 38) << first.docid.toStdString();
    EXPECT_EQ(rows(), QStringList{"0001|i|1001|Gemeente|Offerte.pdf|Vergunning|X||" + first.docid});

    // The same name again: a second record and a second file.
    const TFilingResult second = FileDocument(db(), request(source, "Offerte.pdf"), kSystem);
    ASSERT_TRUE(second.ok) << second.error.toStdString();
    EXPECT_EQ(second.nummer, "0002");
    EXPECT_EQ(folderFiles(), (QStringList{"1001i0001__Offerte.pdf", "1001i0002__Offerte.pdf"}));
    EXPECT_NE(second.docid, first.docid);

    // "Import Hashed": the file's MD5 as GUID and the status "W".
    TFilingRequest hashed = request(source, "Offerte.pdf");
    hashed.hashed = true;
    const TFilingResult third = FileDocument(db(), hashed, kSystem);
    ASSERT_TRUE(third.ok) << third.error.toStdString();
    EXPECT_EQ(third.docid, FileMd5Guid(source));
    EXPECT_EQ(rows().last(), "0003|i|1001|Gemeente|Offerte.pdf|Vergunning|X|W|" + third.docid);
}

// Each failing step: which one is told, and nothing is left half done.
TEST_F(FilingTest, AFailedStepLeavesNoRecordWithoutFileNorFileWithoutRecord)
{
    const QString source = sandbox.writeFile("Tavoport/brief.docx", "brief");

    TFilingResult r = FileDocument(db(), request(sandbox.root() + "/Tavoport/weg.docx", "weg"), kSystem);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failedStep, kFilingStepSource);

    TFilingRequest noFolder = request(source, "brief");
    noFolder.folder = "K:\\Ingekomen\\9999 Bestaat niet";
    r = FileDocument(db(), noFolder, kSystem);
    EXPECT_EQ(r.failedStep, kFilingStepFolder);

    // The name the next number gives is taken already: never replaced.
    sandbox.writeFile("Tavodrive/Ingekomen/" + kProject + "/1001i0001__brief.docx", "van een ander");
    r = FileDocument(db(), request(source, "brief.docx"), kSystem);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failedStep, kFilingStepName) << r.error.toStdString();
    EXPECT_TRUE(r.error.startsWith("Archiveren mislukt bij naam geven:")) << r.error.toStdString();
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(folderFiles(), QStringList{"1001i0001__brief.docx"});
    QFile kept(LocalPath(kFolder + "\\1001i0001__brief.docx"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "van een ander");

    // A register that refuses the row: no file stays behind.
    TFilingRequest badColumn = request(source, "brief2");
    badColumn.values.insert("bestaatniet", "x");
    r = FileDocument(db(), badColumn, kSystem);
    EXPECT_EQ(r.failedStep, kFilingStepRegister);
    EXPECT_EQ(folderFiles(), QStringList{"1001i0001__brief.docx"});

    // A folder the program may not write to (permissions do not bind root).
    if (::geteuid() != 0) {
        const QString local = LocalPath(kFolder);
        QFile::setPermissions(local, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        r = FileDocument(db(), request(source, "brief3"), kSystem);
        QFile::setPermissions(local,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        EXPECT_EQ(r.failedStep, kFilingStepCopy);
        EXPECT_TRUE(rows().isEmpty());
    }
}

// Two processes, twenty files each, into one register at once.
TEST_F(FilingTest, TwoProcessesFilingAtOnceNeverShareANumber)
{
    QList<QProcess*> workers;
    for (int w = 0; w < 2; ++w) {
        auto* p = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TAVO_FILING_WORKER_DB", databaseName());
        env.insert("TAVO_FILING_WORKER_ID", QString::number(w));
        env.insert("TAVO_DRIVE_K", sandbox.tavodrive());
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QCoreApplication::applicationFilePath(),
                 {"--gtest_filter=FilingWorker.FilesTwentyDocuments"});
        workers << p;
    }
    for (QProcess* p : workers) {
        EXPECT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAll().toStdString();
        delete p;
    }
    const QStringList numbers = firstColumn("SELECT nummer FROM i_nrs");
    EXPECT_EQ(numbers.size(), 40);
    EXPECT_EQ(QSet<QString>(numbers.begin(), numbers.end()).size(), 40);
    const QStringList files = folderFiles();
    EXPECT_EQ(files.size(), 40) << files.join(' ').toStdString();
    for (const QString& n : numbers)
        EXPECT_EQ(files.filter("1001i" + n + "__").size(), 1) << n.toStdString();
}

// One worker of the test above; runs only when started by it.
TEST(FilingWorker, FilesTwentyDocuments)
{
    const QString database = qEnvironmentVariable("TAVO_FILING_WORKER_DB");
    if (database.isEmpty())
        GTEST_SKIP() << "started by FilingTest.TwoProcessesFilingAtOnceNeverShareANumber";
    const QString id = qEnvironmentVariable("TAVO_FILING_WORKER_ID");
    const tavotest::DbServer s = tavotest::DbServer::fromEnvironment();
    QSqlDatabase db = s.open("worker" + id, database);
    ASSERT_TRUE(db.isOpen());
    QTemporaryDir sources;
    for (int i = 0; i < 20; ++i) {
        const QString source = sources.path() + QStringLiteral("/w%1-%2.pdf").arg(id).arg(i);
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(source.toUtf8());
        f.close();
        TFilingRequest r;
        r.table = "i_nrs";
        r.source = source;
        r.folder = kFolder;
        r.prnr = "1001";
        r.lt = "i";
        r.betr = QStringLiteral("w%1-%2").arg(id).arg(i);
        const TFilingResult result = FileDocument(db, r, kSystem);
        ASSERT_TRUE(result.ok) << result.error.toStdString();
    }
}

} // namespace
