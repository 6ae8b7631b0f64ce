/*
 * Checks how placeholders in report texts, portal pages and files are filled from the project, the
 * contact and a dataset row. The same values are treated differently by target: reports take them
 * unchanged, portal pages get them escaped for HTML, and SQL text gets them quoted. The fixture
 * refills the shared project and contact variables before each test, so that no values carry over.
 */
#include "database/projectvars.h"
#include "database/templatefill.h"

#include "settings/globals.h"
#include "settings/tavocontact.h"

#include "platform/dataset.h"
#include "support/freshsettings.h"
#include "support/sandbox.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace tavo;

namespace {

class TemplateFillTest : public tavotest::SandboxTest
{
protected:
    void SetUp() override
    {
        tavotest::FreshProgramSettings();
        TProjectVars& p = ProjectVars();
        p = TProjectVars{};
        p.prnr = "1010";
        p.own = "PK";
        p.init = "pk";
        // Quotes, angle brackets and an ampersand are included so that plain and escaped output
        // differ visibly.
        p.promschr = "Villa 'De Eik' <nieuw> & meer";
        p.prplaats = "Utrecht";
        p.prtoel = "Fase 2";
        p.opdrgev = "Jansen";
        p.projarch = "Bureau";
        ContactVars() = TContactVars{};
    }
};

TEST_F(TemplateFillTest, ReportTemplatesTakeTheValuesAsTheyAre)
{
    // A placeholder that occurs twice is filled twice, and the lower-case one stays because names
    // match by exact case.
    QString text =
        "#PRNR# #PRNR# #PRDESCR#|#PROMSCHR#|#PRINIT#|#PRPLAATS#|#PROPDRGEV#|#PROJARCH#|#PROWN#|#prnr#";
    TemplateReplaceProject(text);
    EXPECT_EQ(text, "1010 1010 Villa 'De Eik' <nieuw> & meer|Villa 'De Eik' <nieuw> & "
                    "meer|pk|Utrecht|Jansen|Bureau|PK|#prnr#");

    TTavoContact c;
    c.naam1 = "Bouwbedrijf Jansen";
    c.naam2 = "Jan de Vries";
    c.voornaam = "Jan";
    c.email = "jan@bouw.nl";
    c.aanhef = "Geachte heer De Vries";
    SetContactVars(c);
    text = "#AANHEF#, #COMPANYNAME# / #NAAM2# (#ACHTERNAAM#) #EMAIL# #TEL# #PRNR#";
    TemplateReplaceProjectAndContact(text);
    // The surname Vries is derived from the contact's name, and the unset telephone number leaves
    // nothing between its two spaces.
    EXPECT_EQ(text, "Geachte heer De Vries, Bouwbedrijf Jansen / Jan de Vries (Vries) jan@bouw.nl  1010");

    // The function adds the surrounding quotes itself and doubles inner ones, so 10'10 becomes
    // '10''10' and the template must hold the bare placeholder.
    EXPECT_EQ(ReplaceQuoted("where prnr=#PRNR# or x=#PRNR#", "#PRNR#", "10'10"),
              "where prnr='10''10' or x='10''10'");
}

TEST_F(TemplateFillTest, PortalPagesGetEscapedValues)
{
    TProgramSettings settings;
    settings.ThisUser.Edit()->MyLastProject = "1010 Villa";
    settings.ThisPubl.PublSubTitle = "\"Fase\" 2";
    settings.ThisPubl.Publwebsite = "https://bouw.nl/?a=1&b=\"2\"";
    SetProjectCssPath("css/project.css");
    QStringList page = {"<title>#TITLE#</title><link href=\"#CSSPROJECT#\">",
                        "<h1>#PRDESCR#</h1><a href=\"#CUSTOMERWEBSITE#\">#SUBTITLE#</a> #PRNR#"};
    // The title comes from MyLastProject in the local settings, the description from the shared
    // project variables. The apostrophe is left as it is.
    ProjectTemplateReplaceStrings(ProjectTemplateTexts(settings), page);
    EXPECT_EQ(
        page,
        QStringList({"<title>1010 Villa</title><link href=\"css/project.css\">",
                     "<h1>Villa 'De Eik' &lt;nieuw&gt; &amp; meer</h1>"
                     "<a href=\"https://bouw.nl/?a=1&amp;b=&quot;2&quot;\">&quot;Fase&quot; 2</a> 1010"}));
}

TEST_F(TemplateFillTest, DatasetFieldsFillTheirPlaceholders)
{
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "templatefill");
    db.setDatabaseName(":memory:");
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("CREATE TABLE t (prnr TEXT, naam TEXT, docid TEXT)"));
    ASSERT_TRUE(q.exec("INSERT INTO t VALUES ('1010', 'Offerte', '{1b4e28ba-2fa1-11d2-883f-0016d3cca427}')"));
    {
        // The inner block destroys the dataset before the connection is closed.
        Dataset ds(db);
        ASSERT_TRUE(ds.Open("SELECT * FROM t")) << ds.LastError().toStdString();
        // Placeholders are the column names in capitals. The docid loses its braces and is put in
        // upper case.
        EXPECT_EQ(TemplateFillFromDataset(ds, "#PRNR#-#NAAM#-#DOCID#-#naam#"),
                  "1010-Offerte-1B4E28BA-2FA1-11D2-883F-0016D3CCA427-#naam#");
        // The euro sign shows that the file is read and rewritten as UTF-8.
        const QString file = sandbox.writeFile("brief.txt", "Betreft: #NAAM# (#PRNR#) €");
        EXPECT_TRUE(FileTemplateFillFromDataset(ds, file));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(f.readAll()), "Betreft: Offerte (1010) €");
        EXPECT_FALSE(FileTemplateFillFromDataset(ds, sandbox.root() + "/ontbreekt.txt"));
    }
    db.close();
}

} // namespace
