// The export of selected documents as a shell script and as a copy.

#include "mainwindow/docexport.h"

#include "settings/tavorows.h"
#include "support/sandbox.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace tavo;

namespace {

TTavoDoc jansenDak()
{
    TTavoDoc doc;
    doc.prnr = "1001";
    doc.aan = "Jansen";
    doc.thema = "Dak";
    doc.datum = "20240105";
    return doc;
}

} // namespace

TEST(DocExport, TargetsStayBelowTheScriptsFolder)
{
    const struct
    {
        const char* formula;
        const char* expected;
    } cases[] = {
        {".\\#PRNR#\\#AAN#\\#THEMA#\\#DATUM##FILENAMENOID#", "./1001/Jansen/Dak/20240105Offerte.pdf"},
        {"#PRNR#\\#FILEFIRSTNAME##FILEEXT#", "./1001/1001i0042__Offerte.pdf"},
        {"..\\#PRNR#\\#FILENAMENOID#", ""},
        {"\\#PRNR#\\#FILENAMENOID#", ""},
        {"C:\\#PRNR#\\#FILENAMENOID#", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExportFileLine(jansenDak(), c.formula, "/data/1001i0042__Offerte.pdf").target, c.expected)
            << c.formula;
    // An empty correspondent drops its folder level.
    TTavoDoc noAan = jansenDak();
    noAan.aan.clear();
    EXPECT_EQ(ExportFileLine(noAan, kDefaultExportFormula, "/d/1001i0042__Offerte.pdf").target,
              "./1001/Dak/20240105Offerte.pdf");
    EXPECT_TRUE(ExportFileLine(jansenDak(), kDefaultExportFormula, "/d/~$Offerte.docx").commented);
}

// Names holding ', $ and ` reach the target folder both by the program's
// own copy and by the written script run by sh, and nothing in them runs.
TEST(DocExport, NamesWithQuotesDollarsAndBackticksStayData)
{
    tavotest::Sandbox sandbox;
    QList<TExportLine> lines;
    const QStringList names{"1001i0002__O'Brien.pdf", "1001i0003__kosten $HOME.pdf",
                            "1001i0004__`touch gehackt`.pdf", "1001i0005__~lock.pdf"};
    for (const QString& name : names)
        lines << ExportFileLine(jansenDak(), kDefaultExportFormula, sandbox.writeFile("bron/" + name, name.toUtf8()));
    const QString dir = sandbox.root() + "/doel/1001/Jansen/Dak/";
    const QStringList expected{"20240105O'Brien.pdf", "20240105`touch gehackt`.pdf", "20240105kosten $HOME.pdf"};

    QStringList errors;
    EXPECT_EQ(CopyExportFiles(lines, sandbox.root() + "/doel", &errors), 3) << errors.join('|').toStdString();
    EXPECT_EQ(QDir(dir).entryList(QDir::Files, QDir::Name), expected);
    // Again: the files there stay and are reported.
    EXPECT_EQ(CopyExportFiles(lines, sandbox.root() + "/doel", &errors), 0);
    EXPECT_EQ(errors.size(), 3);

    const QStringList script = ExportScript(lines);
    EXPECT_EQ(script.first(), "#!/bin/sh");
    EXPECT_TRUE(script.last().startsWith("# ")) << script.last().toStdString();
    QDir().mkpath(sandbox.root() + "/scratch");
    const QString file = sandbox.writeFile("copy_Ingekomen.sh", script.join('\n').toUtf8() + '\n');
    QProcess sh;
    sh.setWorkingDirectory(sandbox.root() + "/scratch");
    sh.start("sh", {file});
    ASSERT_TRUE(sh.waitForFinished(10000));
    EXPECT_EQ(sh.exitCode(), 0) << sh.readAllStandardError().toStdString();
    EXPECT_EQ(QDir(sandbox.root() + "/scratch/1001/Jansen/Dak").entryList(QDir::Files, QDir::Name), expected);
    EXPECT_FALSE(QFile::exists(sandbox.root() + "/scratch/gehackt"));
    EXPECT_FALSE(QFile::exists(sandbox.root() + "/scratch/1001/Jansen/Dak/20240105~lock.pdf"));
    QFile copied(sandbox.root() + "/scratch/1001/Jansen/Dak/20240105O'Brien.pdf");
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), "1001i0002__O'Brien.pdf");
}

TEST(DocExport, RecordsOnlyPrintsTheTargetNames)
{
    TExportLine line{"", "./1001/Jansen/it's.pdf", false};
    const QStringList script = ExportScript({line}, true);
    ASSERT_EQ(script.size(), 3);
    EXPECT_EQ(script.last(), "printf '%s\\n' './1001/Jansen/it'\\''s.pdf'");
}
