/*
 * Fills "#NAME#" placeholders in template texts by plain text replacement, one placeholder after
 * another. The values come from the shared project and contact variables, from the run's settings
 * or from the current row of a dataset. The contact variables and the style sheet path live in
 * function-local statics, so they have to be set before a template is filled. The portal page
 * functions escape values for HTML, ReplaceQuoted quotes them for SQL, and the others insert them
 * unchanged.
 */
#include "database/templatefill.h"

#include "database/projectvars.h"

#include "settings/documentfiles.h"
#include "settings/globals.h"
#include "settings/pathgetters.h"
#include "settings/tavocontact.h"

#include "foundation/files.h"
#include "foundation/html.h"
#include "platform/dataset.h"
#include "platform/localpath.h"

#include <QFile>

namespace tavo {

namespace {

QString& cssPath()
{
    // Created empty on the first call; handing out a reference lets the setter and the getter
    // share this one string.
    static QString path;
    return path;
}

void replaceAll(QString& text, const char* placeholder, const QString& value)
{
    // An empty value removes the placeholder from the text.
    text.replace(QLatin1String(placeholder), value);
}

} // namespace

TContactVars& ContactVars()
{
    static TContactVars vars;
    return vars;
}

void SetContactVars(const TTavoContact& c)
{
    TContactVars& v = ContactVars();
    v.voorspan = c.voorspan;
    v.naam1 = c.naam1;
    v.naam2 = c.naam2;
    v.Companyname = c.naam1;
    v.voornaam = c.voornaam;
    // "Jan de Vries" gives "Vries": prefixes such as "de" are dropped. Skipping empty parts keeps
    // a trailing blank from yielding an empty last name, and the isEmpty test covers a blank
    // naam2, for which constLast would have no element.
    const QStringList words = c.naam2.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    v.achternaam = words.isEmpty() ? QString() : words.constLast();
    v.straat = c.straat;
    v.pcbezoek = c.pcbezoek;
    v.plaats = c.plaats;
    v.postbus = c.postbus;
    v.postcode = c.postcode;
    v.postplaats = c.postplaats;
    v.land = c.land;
    v.tel = c.tel;
    v.mobiel = c.mobiel;
    v.email = c.email;
    v.www = c.www;
    v.skype = c.skype;
    v.aanhef = c.aanhef;
    v.tavoid = c.tavoid;
}

void SetProjectCssPath(const QString& APath)
{
    cssPath() = APath;
}

QString ProjectCssPath()
{
    return cssPath();
}

QString ReplaceQuoted(const QString& AText, const QString& APlaceholder, const QString& AValue)
{
    QString quoted = AValue;
    // With the value O'Brien the placeholder becomes 'O''Brien'. The outer quotes are added here,
    // so the template must hold the placeholder without quotes around it.
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    QString text = AText;
    return text.replace(APlaceholder, QLatin1Char('\'') + quoted + QLatin1Char('\''));
}

TProjectTemplateTexts ProjectTemplateTexts(const TProgramSettings& settings)
{
    // The values are matched to the struct's members by position, and the members are QStrings
    // throughout, so a changed order there would mix up the texts without a compile error.
    return {settings.ThisUser.Get().MyLastProject, TPaths(settings).GetCurrentPrnr(),
            settings.ThisPubl.PublSubTitle, settings.ThisPubl.Publwebsite};
}

void ProjectTemplateReplace(const TProjectTemplateTexts& texts, QString& AText)
{
    // These pages are HTML: the values are escaped as text and attributes,
    // so a quote or "<" in a project description stays text.
    const TProjectVars& p = ProjectVars();
    // The order matters because inserted values are searched by the later steps. The first
    // "#PRNR#" step clears the template's own occurrences; the second fills those brought in by
    // the title with the current project number, and the third those brought in by the subtitle or
    // customer website with p.prnr.
    const QList<QPair<const char*, QString>> steps = {
        {"#PRNR#", p.prnr},
        {"#PROWN#", p.own},
        {"#TITLE#", texts.title},
        {"#PRNR#", texts.currentPrnr},
        {"#CSSPROJECT#", ProjectCssPath()},
        {"#SUBTITLE#", texts.subTitle},
        {"#CUSTOMERWEBSITE#", texts.customerWebsite},
        {"#PRNR#", p.prnr},
        {"#PRDESCR#", p.promschr},
        {"#PROMSCHR#", p.promschr},
        {"#PRTOEL#", p.prtoel},
        {"#PRPLAATS#", p.prplaats},
        {"#PROPDRGEV#", p.opdrgev},
        {"#PROJARCH#", p.projarch},
    };
    for (const auto& [placeholder, value] : steps)
        replaceAll(AText, placeholder, HtmlEscape(value));
}

void ProjectTemplateReplaceStrings(const TProjectTemplateTexts& texts, QStringList& AStrings)
{
    // Joining and splitting on the line feed means that a value with a line break in it adds
    // entries to the list, and that an empty list comes back with one empty string.
    QString text = AStrings.join(QLatin1Char('\n'));
    ProjectTemplateReplace(texts, text);
    AStrings = text.split(QLatin1Char('\n'));
}

void TemplateReplaceProject(QString& AText)
{
    // Inserts raw values, so HTML pages go through ProjectTemplateReplace instead. "#PRINIT#" is
    // filled here and not there, while "#TITLE#" and the other settings texts stay untouched.
    const TProjectVars& p = ProjectVars();
    replaceAll(AText, "#PRNR#", p.prnr);
    replaceAll(AText, "#PROWN#", p.own);
    replaceAll(AText, "#PRDESCR#", p.promschr);
    replaceAll(AText, "#PROMSCHR#", p.promschr);
    replaceAll(AText, "#PRINIT#", p.init);
    replaceAll(AText, "#PRTOEL#", p.prtoel);
    replaceAll(AText, "#PRPLAATS#", p.prplaats);
    replaceAll(AText, "#PROPDRGEV#", p.opdrgev);
    replaceAll(AText, "#PROJARCH#", p.projarch);
}

void TemplateReplaceContact(QString& AText)
{
    // Before SetContactVars has run, a variable still holds its own name, so "#STRAAT#" becomes
    // "straat".
    const TContactVars& c = ContactVars();
    replaceAll(AText, "#VOORSPAN#", c.voorspan);
    replaceAll(AText, "#NAAM1#", c.naam1);
    replaceAll(AText, "#NAAM2#", c.naam2);
    replaceAll(AText, "#COMPANYNAME#", c.Companyname);
    replaceAll(AText, "#VOORNAAM#", c.voornaam);
    replaceAll(AText, "#ACHTERNAAM#", c.achternaam);
    replaceAll(AText, "#STRAAT#", c.straat);
    replaceAll(AText, "#PCBEZOEK#", c.pcbezoek);
    replaceAll(AText, "#PLAATS#", c.plaats);
    replaceAll(AText, "#POSTBUS#", c.postbus);
    replaceAll(AText, "#POSTCODE#", c.postcode);
    replaceAll(AText, "#POSTPLAATS#", c.postplaats);
    replaceAll(AText, "#LAND#", c.land);
    replaceAll(AText, "#TEL#", c.tel);
    replaceAll(AText, "#MOBIEL#", c.mobiel);
    replaceAll(AText, "#EMAIL#", c.email);
    replaceAll(AText, "#WWW#", c.www);
    replaceAll(AText, "#SKYPE#", c.skype);
    replaceAll(AText, "#AANHEF#", c.aanhef);
    replaceAll(AText, "#TAVOID#", c.tavoid);
}

void TemplateReplaceProjectAndContact(QString& AText)
{
    // With the project first, a contact placeholder inside a project value is still filled; a
    // project placeholder inside a contact value is left as it is.
    TemplateReplaceProject(AText);
    TemplateReplaceContact(AText);
}

QString TemplateFillFromDataset(const Dataset& ADataset, const QString& AText)
{
    QString text = AText;
    for (int i = 0; i < ADataset.FieldCount(); ++i) {
        const Field* field = ADataset.Fields(i);
        const QString name = field->FieldName();
        // The name is compared before it is put in upper case, so "docid" has to be in lower case
        // in the dataset to get the bare GUID form.
        const QString value = name == u"docid" ? GuidStrBare(field->AsString()).toUpper() : field->AsString();
        text.replace(QLatin1Char('#') + name.toUpper() + QLatin1Char('#'), value);
    }
    return text;
}

bool FileTemplateFillFromDataset(const Dataset& ADataset, const QString& AFilename)
{
    QFile file(LocalPath(AFilename));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromUtf8(file.readAll());
    // Closed before saving, because the same file is written again under its name.
    file.close();
    return SaveBytesToFile(AFilename, TemplateFillFromDataset(ADataset, text).toUtf8());
}

} // namespace tavo
