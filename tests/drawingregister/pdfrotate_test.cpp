// Turning the pages of a PDF with the real pdftk, checked with poppler; a
// tool that fails leaves the original as it was.

#include "drawingregister/pdfrotate.h"

#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <poppler-qt6.h>

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

using namespace tavo;

namespace {

// A portrait A4 PDF of `pages` pages, each with its number.
void writePdf(const QString& path, int pages)
{
    // The painter is declared after the writer and so destroyed before it, which finishes the
    // document; the file is complete when the function returns.
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    for (int i = 1; i <= pages; ++i) {
        // The writer starts on its first page. A newPage() in the first round too would give one
        // page too many.
        if (i > 1)
            writer.newPage();
        painter.drawText(QPointF(200, 200), QStringLiteral("Blad %1").arg(i));
    }
}

// What poppler reads back from a file; the two lists run parallel, one entry per page.
struct PageInfo
{
    int count = 0;
    QList<Poppler::Page::Orientation> orientations;
    QList<QSizeF> sizes;
};

PageInfo inspect(const QString& path)
{
    PageInfo info;
    std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(path);
    // A file that cannot be loaded or is locked gives a count of 0, which the checks on 3 pages
    // then catch.
    if (!doc || doc->isLocked())
        return info;
    info.count = doc->numPages();
    for (int i = 0; i < info.count; ++i) {
        std::unique_ptr<Poppler::Page> page = doc->page(i);
        info.orientations << page->orientation();
        info.sizes << page->pageSizeF();
    }
    return info;
}

// A file that cannot be opened gives empty bytes, so an original that has disappeared also differs
// from the copy taken before.
QByteArray bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class PdfRotate : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping here keeps the test body from running; the tests of this class need the real
        // tool.
        if (PdfToolPath(settings).isEmpty())
            GTEST_SKIP() << "pdftk is not installed";
        file = dir.path() + "/blad 12 (A1).pdf"; // blanks and brackets stay one argument
        writePdf(file, 3);
        ASSERT_EQ(inspect(file).count, 3);
    }

    QTemporaryDir dir;
    QString file;
    TPdfRotateSettings settings;
};

TEST_F(PdfRotate, QuarterAndHalfTurnsTurnEveryPage)
{
    const QSizeF portrait = inspect(file).sizes.at(0);
    ASSERT_LT(portrait.width(), portrait.height());
    // The turns add up on one file, so the order of the rows matters: 90 degrees, 90 more is 180,
    // a half turn makes 360 and so upright again, and code 3 ends at 270. A row added in between
    // shifts what is expected of the rows after it.
    const struct
    {
        int code;
        Poppler::Page::Orientation expected;
    } turns[] = {{1, Poppler::Page::Landscape},
                 {1, Poppler::Page::UpsideDown},
                 {2, Poppler::Page::Portrait},
                 {3, Poppler::Page::Seascape}};
    for (const auto& turn : turns) {
        QString error;
        ASSERT_TRUE(RotatePdfFile(file, turn.code, settings, &error)) << error.toStdString();
        const PageInfo info = inspect(file);
        ASSERT_EQ(info.count, 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(info.orientations.at(i), turn.expected) << "code " << turn.code << " page " << i;
        EXPECT_FALSE(QFileInfo::exists(TildeName(file))) << "the ~ copy is cleaned up";
    }
    // A quarter turn from portrait lies on its side.
    const QSizeF turned = inspect(file).sizes.at(1);
    EXPECT_GT(turned.width(), turned.height());
}

TEST_F(PdfRotate, AFailingToolLeavesTheOriginalUntouched)
{
    const QByteArray before = bytes(file);
    const QString script = dir.path() + "/tool.sh";
    // Each script fails in its own way: an exit code, a truncated result with exit code 0, and a
    // run longer than allowed. In the second, $1 is the input and $5 the output, as in "in cat
    // range output out"; the exit code alone would not show that failure.
    const struct
    {
        const char* body;
        const char* why;
    } tools[] = {
        {"#!/bin/sh\nexit 3\n", "fout 3"},
        // Ends well but leaves half a file.
        {"#!/bin/sh\nhead -c 200 \"$1\" > \"$5\"\nexit 0\n", "geen volledig bestand"},
        {"#!/bin/sh\nsleep 5\n", "nog niet klaar"},
    };
    for (const auto& tool : tools) {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(tool.body);
        f.close();
        // Without the execute right the script could not start, and the error would not be the one
        // looked for.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Works on a copy, so the real tool stays in settings for the last check. The 500 ms limit
        // ends well before the 5 seconds of the sleeping script.
        TPdfRotateSettings failing = settings;
        failing.Tool = script;
        failing.TimeoutMs = 500;
        QString error;
        EXPECT_FALSE(RotatePdfFile(file, 1, failing, &error));
        EXPECT_TRUE(error.contains(tool.why)) << error.toStdString();
        EXPECT_EQ(bytes(file), before);
        EXPECT_FALSE(QFileInfo::exists(TildeName(file)));
    }
    TPdfRotateSettings missing = settings;
    missing.Tool = dir.path() + "/nothing";
    QString error;
    EXPECT_FALSE(RotatePdfFile(file, 1, missing, &error));
    EXPECT_TRUE(error.endsWith(" not found"));
    // Here the tool is the real one and the input file is what is missing.
    EXPECT_FALSE(RotatePdfFile(dir.path() + "/missing.pdf", 1, settings, &error));
    EXPECT_EQ(bytes(file), before);
}

// Needs no pdftk and no files, so it also runs where the other tests are skipped.
TEST(PdfRotateArguments, FileNamesStayWholeArguments)
{
    // The quotes of the template group and disappear; blanks and quotes in a file name are plain
    // characters of one argument.
    EXPECT_EQ(RotateArguments("\"%1\" cat 1-endright output \"%2\"", "/a b/~x \"y\".pdf", "/a b/x \"y\".pdf"),
              (QStringList{"/a b/~x \"y\".pdf", "cat", "1-endright", "output", "/a b/x \"y\".pdf"}));
    EXPECT_EQ(RotateArguments("%1 cat 1-endleft", "~t.pdf", "t.pdf"),
              (QStringList{"~t.pdf", "cat", "1-endleft"}))
        << "a template without %2 gives no output name";
    // The ~ goes before the file name, not before the path, and a backslash counts as a separator
    // on this system too.
    EXPECT_EQ(TildeName("k:\\publ\\12.pdf"), "k:\\publ\\~12.pdf");
    EXPECT_EQ(TildeName("12.pdf"), "~12.pdf");
}

} // namespace
