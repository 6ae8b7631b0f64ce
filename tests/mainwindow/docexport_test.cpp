// The export of selected documents as a shell script and as a copy.

#include "mainwindow/docexport.h"

#include "settings/tavorows.h"
#include "support/sandbox.h"

#include <QDir>
#include <QDirIterator>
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
        lines << ExportFileLine(jansenDak(), kDefaultExportFormula,
                                sandbox.writeFile("bron/" + name, name.toUtf8()));
    const QString dir = sandbox.root() + "/doel/1001/Jansen/Dak/";
    const QStringList expected{"20240105O'Brien.pdf", "20240105`touch gehackt`.pdf",
                               "20240105kosten $HOME.pdf"};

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

// Every character the shell treats specially and line breaks in a file
// name: run by sh, the script copies the plain file and runs nothing of its
// name; the "~" file stays a comment on one line, whatever follows in its
// name. A name the text cannot hold is left out and named.
TEST(DocExport, ShellCharactersAndLineBreaksInANameRunNothing)
{
    tavotest::Sandbox sandbox;
    const QString scratch = sandbox.root() + "/scratch";
    QDir().mkpath(scratch);
    const QString marker = scratch + "/PWNED";
    const struct
    {
        const char* name;
        bool copied;
    } cases[] = {
        {"1001i0006__a|b&c;d<e>f(g)h$(touch PWNED)`touch PWNED`\"x'y\t*?[a]#=%{b}!^ z\ntouch PWNED\n'\n"
         "touch PWNED #\r\n.pdf",
         true},
        {"1001i0007__~lock\ntouch PWNED\n'; touch PWNED; '\n\"; touch PWNED\r.pdf", false},
        {"1001i0008__~x\u2028touch PWNED\u0085;\x01.pdf", false},
    };
    QList<TExportLine> lines;
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        lines << ExportFileLine(jansenDak(), kDefaultExportFormula,
                                sandbox.writeFile("bron/" + name, name.toUtf8()));
        ASSERT_EQ(lines.last().commented, !c.copied) << c.name;
    }
    // A source whose bytes were no UTF-8 (read back as U+FFFD) names no
    // file the script could reach.
    TExportLine lost =
        ExportFileLine(jansenDak(), kDefaultExportFormula,
                       sandbox.root() + "/bron/1001i0009__caf" + QChar(QChar::ReplacementCharacter) + ".pdf");
    lines << lost;

    QStringList leftOut;
    const QStringList script = ExportScript(lines, false, &leftOut);
    ASSERT_EQ(leftOut.size(), 1);
    EXPECT_TRUE(leftOut.first().contains("1001i0009__caf")) << leftOut.first().toStdString();
    // Header, one copy line, two comment lines: each command one line of
    // the list, and no line break inside a comment.
    ASSERT_EQ(script.size(), 5) << script.join("\n|").toStdString();
    for (const QString& line : script.mid(3)) {
        EXPECT_TRUE(line.startsWith("# ")) << line.toStdString();
        for (const QChar c : line)
            EXPECT_TRUE(c.unicode() >= 0x20 && c.unicode() != 0x85 && c.unicode() != 0x2028)
                << line.toStdString();
    }
    const QString file = sandbox.writeFile("copy_Ingekomen.sh", script.join('\n').toUtf8() + '\n');
    QProcess sh;
    sh.setWorkingDirectory(scratch);
    sh.start("sh", {file});
    ASSERT_TRUE(sh.waitForFinished(10000));
    EXPECT_EQ(sh.exitCode(), 0) << sh.readAllStandardError().toStdString();
    EXPECT_EQ(sh.readAllStandardError(), "");
    EXPECT_FALSE(QFile::exists(marker));
    EXPECT_FALSE(QFile::exists(sandbox.root() + "/PWNED"));
    // Only the one file, with its own bytes, under its own name.
    const QString target = scratch + lines.first().target.mid(1);
    QStringList all;
    QDirIterator it(scratch, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (it.fileInfo().isFile())
            all << it.filePath();
    }
    EXPECT_EQ(all, QStringList{target});
    QFile copied(target);
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), QByteArray(cases[0].name));

    // The program's own copy skips the same lines.
    QStringList errors;
    EXPECT_EQ(CopyExportFiles(lines, sandbox.root() + "/doel", &errors), 1) << errors.join('|').toStdString();
}

TEST(DocExport, RecordsOnlyPrintsTheTargetNames)
{
    TExportLine line{"", "./1001/Jansen/it's.pdf", false};
    const QStringList script = ExportScript({line}, true);
    ASSERT_EQ(script.size(), 3);
    EXPECT_EQ(script.last(), "printf '%s\\n' './1001/Jansen/it'\\''s.pdf'");
}
