// The files of the current record over a sandboxed Tavodrive: documents
// found through the file index, drawings in the author's publication
// folder, and the document list they fill (newest file last and selected).

#include "mainwindow/fileindex.h"
#include "mainwindow/recordfiles.h"

#include "platform/localpath.h"
#include "settings/clouds.h"
#include "settings/globals.h"
#include "settings/pathgetters.h"
#include "support/freshsettings.h"
#include "support/sandbox.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace tavo;

namespace {

class RecordFilesTest : public tavotest::SandboxTest
{
protected:
    void SetUp() override
    {
        tavotest::FreshProgramSettings();
        Tcloud& local = ProgramSettings().MyClouds.Mycloud[0];
        local.naam = "Local";
        local.drive = local.path = "K:";
        local.PrnrStream = QString::fromLatin1(kCloudDefaultFormula);
        local.enabled = true;
    }

    // Writes a file on the Tavodrive, last written `minutesAgo` ago.
    QString file(const QString& relative, int minutesAgo = 0)
    {
        const QString local = sandbox.writeFile("Tavodrive/" + relative, "inhoud");
        QFile f(local);
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutesAgo),
                      QFileDevice::FileModificationTime);
        return "K:\\" + QString(relative).replace('/', '\\');
    }

    TFileIndex index;
};

// Documents: the number may be stored with leading blanks and the project
// number in another form; on the correspondence stream incoming and
// outgoing files are found alike.
TEST_F(RecordFilesTest, DocumentRecordsFindTheirFilesInTheIndex)
{
    const QString in = file("Ingekomen/1001 Woonhuis/1001b000042__aanvraag.pdf", 30);
    const QString out = file("Tekst/1001 Woonhuis/Brieven/1001o000042__antwoord.docx", 10);
    file("Tekst/1001 Woonhuis/1001o000043__ander.docx");
    index.Reread(ProgramSettings().MyClouds, "Correspondentie", "1001");

    const struct
    {
        const char* prnr;
        const char* nummer;
        QStringList files;
    } cases[] = {
        {"1001", "000042", {in, out}}, {"1001", "  000042", {in, out}},
        {"10.01", "000042", {}},       {"1001", "", {}},
        {"1001", "000044", {}},
    };
    for (const auto& c : cases) {
        TRecordKey key;
        key.prnr = c.prnr;
        key.nummer = c.nummer;
        EXPECT_EQ(FindDocsInTreeviewfiles(index, key), c.files) << c.prnr << "/" << c.nummer;
    }
}

// Drawings: the files named by the drawing number (any extension, sub
// folders first) in the author's folder under the publication sub-folder;
// other drawings' files and a missing author folder give nothing.
TEST_F(RecordFilesTest, DrawingRecordsFindTheirFilesInTheAuthorsFolder)
{
    ProgramSettings().ThisSystem.Edit()->PublPost = "tekeningen";
    const QString pdf = file("Publ/1001 Woonhuis/Tekeningen/JV Jansen/A-01.pdf");
    const QString dwg = file("Publ/1001 Woonhuis/Tekeningen/JV Jansen/oud/A-01.dwg");
    file("Publ/1001 Woonhuis/Tekeningen/JV Jansen/A-011.pdf");
    file("Publ/1001 Woonhuis/Tekeningen/JV Jansen/A-02.pdf");
    file("Publ/1001 Woonhuis/Tekeningen/PK/A-01.pdf");

    TRecordKey key;
    key.prnr = "1001";
    key.tnr = " A-01";
    key.aut = "JV";
    // The folder on disk is "Tekeningen"; the setting names it in lower case.
    const QStringList found = FindDrawingsInPubl(key, TPaths(ProgramSettings()));
    EXPECT_EQ(QStringList(found).join('|').toLower(), QStringList({dwg, pdf}).join('|').toLower());
    for (const QString& f : found)
        EXPECT_TRUE(LocalFileExists(f)) << f.toStdString();
    key.aut = "XX";
    EXPECT_TRUE(FindDrawingsInPubl(key, TPaths(ProgramSettings())).isEmpty());
    key.aut = "JV";
    key.tnr = "A-0?";
    EXPECT_TRUE(FindDrawingsInPubl(key, TPaths(ProgramSettings())).isEmpty());
    EXPECT_TRUE(FindTekInPubl("", "A-01").isEmpty());
}

// The list's items: existing files only, oldest first, the newest at the
// bottom.
TEST_F(RecordFilesTest, TheListShowsTheNewestFileLastAndSelected)
{
    const QString older = file("Tekst/1001 Woonhuis/b.docx", 60);
    const QString newest = file("Tekst/1001 Woonhuis/a.docx", 1);
    const QString middle = file("Tekst/1001 Woonhuis/c.pdf", 20);
    const QList<TRecordFileItem> items =
        RecordFileItems({newest, "K:\\Tekst\\1001 Woonhuis", older, "K:\\Tekst\\weg.pdf", middle});
    QStringList names;
    for (const TRecordFileItem& item : items)
        names << item.Filename;
    EXPECT_EQ(names, (QStringList{older, middle, newest}));
    EXPECT_EQ(items.first().Size, 6);
    EXPECT_EQ(RecordFileDateText(items.last().Modified).size(), 17);
}

} // namespace
