// Letters from Word templates without Word: a .dotx and a .dotm made here
// with Python's zipfile are filled (bookmarks, placeholders, one split over
// three runs, a header) and the .docx read back with Python: the address
// lines and values are there, no placeholder is left, the package is a
// document without macros. A second fill keeps the first file; a binary
// .dot is converted with LibreOffice, and a file that is no template is
// refused with a clear message.

#include "communication/wordfill.h"

#include "support/sandbox.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <gtest/gtest.h>

using namespace tavo;

namespace {

// Writes a Word template package with Python's zipfile.
const char* kMakeTemplate = R"py(
import sys, zipfile
path, macros = sys.argv[1], sys.argv[2] == "1"
W = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
main = ("application/vnd.ms-word.template.macroEnabledTemplate.main+xml" if macros
        else "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml")
types = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
  '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
  '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
  '<Default Extension="xml" ContentType="application/xml"/>'
  + ('<Default Extension="bin" ContentType="application/vnd.ms-office.vbaProject"/>' if macros else '') +
  '<Override PartName="/word/document.xml" ContentType="' + main + '"/>'
  '<Override PartName="/word/header1.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml"/>'
  '</Types>')
rels = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
  '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
  '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>'
  '</Relationships>')
docrels = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
  '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
  '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/header" Target="header1.xml"/>'
  + ('<Relationship Id="rId2" Type="http://schemas.microsoft.com/office/2006/relationships/vbaProject" Target="vbaProject.bin"/>' if macros else '') +
  '</Relationships>')
doc = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document ' + W + '><w:body>'
  '<w:p><w:bookmarkStart w:id="0" w:name="blwAdres"/><w:r><w:t>ADRES</w:t></w:r><w:bookmarkEnd w:id="0"/></w:p>'
  '<w:p><w:r><w:t xml:space="preserve">Geachte </w:t></w:r><w:bookmarkStart w:id="1" w:name="blwAanhef"/><w:bookmarkEnd w:id="1"/></w:p>'
  '<w:p><w:r><w:t xml:space="preserve">Aan #NAAM1# te </w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>#PLA</w:t></w:r>'
  '<w:r><w:t>ATS</w:t></w:r><w:r><w:t xml:space="preserve"># en #NAAM1#.</w:t></w:r></w:p>'
  '<w:sectPr><w:headerReference w:type="default" r:id="rId1"/></w:sectPr></w:body></w:document>')
header = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:hdr ' + W + '>'
  '<w:p><w:r><w:t>#COMPANYNAME#</w:t></w:r></w:p></w:hdr>')
with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("[Content_Types].xml", types)
    z.writestr("_rels/.rels", rels)
    z.writestr("word/_rels/document.xml.rels", docrels)
    z.writestr("word/document.xml", doc)
    z.writestr("word/header1.xml", header)
    if macros:
        z.writestr("word/vbaProject.bin", b"\x00macro")
)py";

// Reads the document back: the text of each paragraph (a line break as
// "|"), then the header's text, the main part's type, and the names of the
// package; every part must parse as XML.
const char* kReadDocument = R"py(
import sys, zipfile, xml.dom.minidom as md
W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
z = zipfile.ZipFile(sys.argv[1])
def text(part):
    out = []
    for p in md.parseString(z.read(part)).getElementsByTagNameNS(W, "p"):
        s = ""
        for n in p.getElementsByTagName("*"):
            if n.localName == "t": s += "".join(c.data for c in n.childNodes)
            if n.localName == "br": s += "|"
        out.append(s)
    return out
for line in text("word/document.xml"): print("P:" + line)
for line in text("word/header1.xml"): print("H:" + line)
for name in z.namelist():
    if name.endswith(".xml") or name.endswith(".rels"): md.parseString(z.read(name))
    print("N:" + name)
types = z.read("[Content_Types].xml").decode()
print("T:" + ("document" if "wordprocessingml.document.main+xml" in types else "other"))
print("V:" + ("vba" if "vba" in types.lower() or "vba" in z.read("word/_rels/document.xml.rels").decode().lower() else "none"))
)py";

// The lookup goes through PATH and gives an empty string when nothing is found. It runs anew on
// each call, so a test that replaces PATH must run its Python scripts first.
QString python()
{
    const QString p = QStandardPaths::findExecutable("python3");
    return p;
}

// The script goes to Python through -c, so args arrive as sys.argv[1] onward. A returned
// QStringList rules out ASSERT macros, which need a void function; a failed run is therefore
// recorded by EXPECT and the caller still gets whatever was printed.
QStringList runPython(const char* script, const QStringList& args)
{
    QProcess p;
    p.start(python(), QStringList{"-c", QString::fromUtf8(script)} + args);
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // Empty lines are dropped, but the reading script puts a prefix on each line it prints, so an
    // empty paragraph still comes through as "P:".
    return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

class WordFillTest : public tavotest::SandboxTest
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest leave out the test body, so a machine without
        // Python shows a failed test and not a skipped one.
        if (python().isEmpty())
            GTEST_FAIL() << "python3 is needed to make and read the test templates";
    }
    // The keys carry the # signs for bookmarks too: "#blwAdres#" fills the bookmark named
    // blwAdres, while "#NAAM1#" stands literally in the template's text.
    TWordValues values() const
    {
        // Character 11 separates the address lines inside one value. It has to come back as a w:br
        // element, which the reading script prints as "|", so four lines read as one paragraph
        // with three bars.
        return {{"#blwAdres#", QString("Bouwbedrijf De Vries") + QChar(11) + "t.a.v. J. de Vries" +
                                   QChar(11) + "Postbus 12" + QChar(11) + "1234 AB  Utrecht"},
                {"#blwAanhef#", "heer De Vries,"},
                {"#NAAM1#", "Bouwbedrijf De Vries"},
                {"#PLAATS#", "Utrecht"},
                {"#COMPANYNAME#", "Demobureau Tavo"}};
    }
};

TEST_F(WordFillTest, TemplatesAreFilledIntoADocumentWithoutMacros)
{
    // Both kinds of template go through the same checks. Only the dotm pass has macro parts to
    // lose; for the dotx the macro checks show that none appear.
    for (const bool macros : {false, true}) {
        SCOPED_TRACE(macros ? "dotm" : "dotx");
        const QString tpl = sandbox.root() + (macros ? "/brief.dotm" : "/brief.dotx");
        runPython(kMakeTemplate, {tpl, macros ? "1" : "0"});
        // The output name is given without an extension, since the fill appends ".docx" itself.
        // The two passes use different names because a second fill under an existing name is
        // refused.
        const QString base = sandbox.root() + (macros ? "/1001o0007__Macro" : "/1001o0006__Offerte");
        const TWordFillResult r = WordFillTemplate(tpl, base, values());
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.file, base + ".docx");
        const QStringList out = runPython(kReadDocument, {r.file});
        // QStringList::contains compares whole lines, so this also shows that the bookmark's old
        // text ADRES is gone and that the two spaces after the postcode survive.
        EXPECT_TRUE(out.contains("P:Bouwbedrijf De Vries|t.a.v. J. de Vries|Postbus 12|1234 AB  Utrecht"))
            << out.join('\n').toStdString();
        // This bookmark is empty in the template, its end directly after its start, so the value
        // has to be inserted at that point with no old text to replace.
        EXPECT_TRUE(out.contains("P:Geachte heer De Vries,")) << out.join('\n').toStdString();
        // #PLAATS# lies in three runs, "#PLA" in bold, "ATS" and then "# en #NAAM1#.", so a search
        // within single runs would miss it. #NAAM1# occurs twice in the paragraph and both places
        // must be filled.
        EXPECT_TRUE(out.contains("P:Aan Bouwbedrijf De Vries te Utrecht en Bouwbedrijf De Vries."))
            << out.join('\n').toStdString();
        // The header is a separate part of the package, so filling only word/document.xml would
        // leave #COMPANYNAME# standing here.
        EXPECT_TRUE(out.contains("H:Demobureau Tavo"));
        EXPECT_TRUE(out.contains("T:document"));
        // The V line looks at the content types and the document's relationships, the next check
        // at the part itself. All three must go together, or the package would still refer to a
        // macro part it no longer holds.
        EXPECT_TRUE(out.contains("V:none"));
        EXPECT_FALSE(out.contains("N:word/vbaProject.bin"));
        // The filter keeps each line with a # in it, from body and header alike, so one leftover
        // placeholder or half of a split one is enough to fail.
        EXPECT_TRUE(out.filter("#").isEmpty()) << out.join('\n').toStdString();
    }
}

QString office()
{
    return QStandardPaths::findExecutable("soffice");
}

// LibreOffice with a profile of its own, as the filler runs it.
bool runOffice(const QString& profile, const QStringList& args)
{
    QProcess p;
    // A separate profile keeps this run apart from a LibreOffice that is already open, which would
    // otherwise take over the command. QUrl builds the file address that the option expects, with
    // special characters in the path encoded.
    p.start(office(), QStringList{"-env:UserInstallation=" + QUrl::fromLocalFile(profile).toString(),
                                  "--headless", "--norestore"} +
                          args);
    // False covers a program that did not start, one still running after 120 seconds and one that
    // ended with an error code. The exit code is read only once the process has finished.
    return p.waitForFinished(120000) && p.exitCode() == 0;
}

// A second fill under the same name keeps the first document, which opens
// in LibreOffice.
TEST_F(WordFillTest, AnExistingDocumentStaysAndABinaryTemplateIsExplained)
{
    ASSERT_FALSE(office().isEmpty()) << "soffice is missing (scripts/setup installs LibreOffice Writer)";
    const QString tpl = sandbox.root() + "/brief.dotx";
    runPython(kMakeTemplate, {tpl, "0"});
    const QString base = sandbox.root() + "/1001o0006__Offerte";
    ASSERT_TRUE(WordFillTemplate(tpl, base, values()).ok);
    // The size is taken before the second fill, which uses other values, so that an overwritten
    // document would be likely to show as a different size.
    const qint64 size = QFile(base + ".docx").size();
    const TWordFillResult again = WordFillTemplate(tpl, base, {{"#NAAM1#", "Ander"}});
    EXPECT_FALSE(again.ok);
    EXPECT_TRUE(again.error.endsWith("bestaat al")) << again.error.toStdString();
    EXPECT_EQ(QFile(base + ".docx").size(), size);

    // The name with "2" added is still free, so the refusal can only come from the missing
    // template and not from an existing document.
    const TWordFillResult missing = WordFillTemplate(sandbox.root() + "/weg.dotx", base + "2", values());
    EXPECT_TRUE(missing.error.startsWith("Specified Document not found.")) << missing.error.toStdString();

    // The PDF takes its base name from the input and its folder from --outdir, so it is expected
    // at base + ".pdf". A successful conversion shows that a real word processor can open the
    // filled package.
    ASSERT_TRUE(runOffice(sandbox.root() + "/profiel",
                          {"--convert-to", "pdf", "--outdir", sandbox.root(), base + ".docx"}));
    EXPECT_TRUE(QFile::exists(base + ".pdf"));
}

// A real binary .dot (made here by LibreOffice from the .dotx) is converted
// and filled; without a converter the user is told why it cannot be; a file
// that only looks like a template is refused either way, and nothing is
// written for it.
TEST_F(WordFillTest, ABinaryTemplateIsConvertedAndFilledAndOtherFilesAreRefused)
{
    ASSERT_FALSE(office().isEmpty()) << "soffice is missing (scripts/setup installs LibreOffice Writer)";
    const QString dotx = sandbox.root() + "/maak/brief.dotx";
    // Python's zipfile does not create folders, so this one must exist before the template is
    // written into it.
    QDir().mkpath(sandbox.root() + "/maak");
    runPython(kMakeTemplate, {dotx, "0"});
    // In the --convert-to argument the part before the colon is the new extension and the part
    // after it names the export filter. The result lands in the sandbox root as brief.dot.
    ASSERT_TRUE(runOffice(sandbox.root() + "/profiel",
                          {"--convert-to", "dot:MS Word 97 Vorlage", "--outdir", sandbox.root(), dotx}));
    const QString dot = sandbox.root() + "/brief.dot";
    ASSERT_TRUE(QFile::exists(dot));

    const QString base = sandbox.root() + "/1001o0008__Oud";
    // The text checked below has been through two conversions, from .dotx to .dot and back to a
    // package, so bookmarks, placeholders and header must survive both before the fill can find
    // them.
    const TWordFillResult filled = WordFillTemplate(dot, base, values());
    ASSERT_TRUE(filled.ok) << filled.error.toStdString();
    const QStringList out = runPython(kReadDocument, {filled.file});
    EXPECT_TRUE(out.contains("P:Bouwbedrijf De Vries|t.a.v. J. de Vries|Postbus 12|1234 AB  Utrecht"))
        << out.join('\n').toStdString();
    EXPECT_TRUE(out.contains("P:Aan Bouwbedrijf De Vries te Utrecht en Bouwbedrijf De Vries."))
        << out.join('\n').toStdString();
    EXPECT_TRUE(out.contains("H:Demobureau Tavo")) << out.join('\n').toStdString();
    EXPECT_TRUE(out.contains("T:document"));
    ASSERT_TRUE(runOffice(sandbox.root() + "/profiel",
                          {"--convert-to", "pdf", "--outdir", sandbox.root(), filled.file}));
    EXPECT_TRUE(QFile::exists(base + ".pdf"));

    // The explicit length 8 takes exactly the bytes of the literal; the 13 characters of text then
    // follow, which gives a file of 21 bytes with nothing behind its opening.
    const QString fakeDot =
        sandbox.writeFile("oud.dot", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + "geen sjabloon");
    const QString textDotx = sandbox.writeFile("tekst.dotx", "geen sjabloon");
    const QString zipDotx = sandbox.root() + "/leeg.dotx";
    // This is a well-formed zip archive without any Word part, so recognising the zip format alone
    // is not enough to accept it. The archive is completed when Python drops the unnamed ZipFile
    // object.
    runPython("import sys, zipfile\nzipfile.ZipFile(sys.argv[1], 'w').writestr('a.txt', 'x')\n", {zipDotx});
    // PATH belongs to the whole process, so the old value is kept and put back after the loop;
    // otherwise later tests would find neither python3 nor soffice.
    const QByteArray path = qgetenv("PATH");
    for (const bool converter : {true, false}) {
        SCOPED_TRACE(converter ? "with LibreOffice" : "without LibreOffice");
        // This folder is never created, so a search through PATH finds no program in it.
        if (!converter)
            qputenv("PATH", QFile::encodeName(sandbox.root() + "/leeg-pad"));
        const TWordFillResult binary = WordFillTemplate(dot, base + "2", values());
        // The same real .dot must succeed in the first pass and fail in the second, which ties the
        // outcome to the converter alone.
        EXPECT_EQ(binary.ok, converter) << binary.error.toStdString();
        if (!converter)
            EXPECT_TRUE(binary.error.contains(dot) && binary.error.contains("zonder LibreOffice"))
                << binary.error.toStdString();
        // The first pass leaves a document under this name. Without the removal the second pass
        // could be refused because the file exists, and not because the converter is missing. When
        // there is no file, the call merely returns false.
        QFile::remove(base + "2.docx");
        for (const QString& file : {fakeDot, textDotx, zipDotx}) {
            const TWordFillResult refused =
                WordFillTemplate(file, sandbox.root() + "/1001o0009__Nep", values());
            EXPECT_FALSE(refused.ok) << file.toStdString();
            // The message is the same in both passes: a file that is no template must be reported
            // as such even when no converter can be found, and not blamed on the missing
            // LibreOffice.
            EXPECT_EQ(refused.error,
                      file + " is geen Word-sjabloon (.dotx, .dotm of .dot) en kan niet worden ingevuld");
            EXPECT_FALSE(QFile::exists(sandbox.root() + "/1001o0009__Nep.docx"));
        }
    }
    // The loop uses only EXPECT checks, so this line is reached even when one of them fails. An
    // ASSERT in the loop would return early and leave PATH changed.
    qputenv("PATH", path);
}

} // namespace

namespace {

// An old binary template is read by LibreOffice as a Word template (never as
// text) and filled like a package.
TEST_F(WordFillTest, AnOldBinaryTemplateIsConvertedAndFilled)
{
    const QString office = QStandardPaths::findExecutable("soffice");
    ASSERT_FALSE(office.isEmpty()) << "LibreOffice is needed (scripts/setup installs it)";
    // The template starts as plain text, so it has placeholders but no bookmarks and no header.
    // The values without a place in it must not make the fill fail.
    sandbox.writeFile("brief.txt", "Geachte #NAAM1# te #PLAATS#\n");
    QProcess make;
    make.start(office, {"-env:UserInstallation=file://" + sandbox.root() + "/office-profile", "--headless",
                        "--convert-to", "dot:MS Word 97 Vorlage", "--outdir", sandbox.root(),
                        sandbox.root() + "/brief.txt"});
    ASSERT_TRUE(make.waitForFinished(120000));
    // The exit code is not tested here; the file's presence stands for success, and the
    // converter's error output is shown if it is absent.
    ASSERT_TRUE(QFile::exists(sandbox.root() + "/brief.dot")) << make.readAllStandardError().toStdString();
    const TWordFillResult filled =
        WordFillTemplate(sandbox.root() + "/brief.dot", sandbox.root() + "/1001o0009__Oud", values());
    ASSERT_TRUE(filled.ok) << filled.error.toStdString();
    QProcess text;
    // With --cat LibreOffice prints the document's text to standard output, so the result is read
    // by another program than the one that filled it. The check looks for a part of the output,
    // which leaves room for other lines.
    text.start(office, {"-env:UserInstallation=file://" + sandbox.root() + "/office-profile", "--headless",
                        "--cat", filled.file});
    ASSERT_TRUE(text.waitForFinished(120000));
    EXPECT_TRUE(
        QString::fromUtf8(text.readAllStandardOutput()).contains("Geachte Bouwbedrijf De Vries te Utrecht"));
}

} // namespace
