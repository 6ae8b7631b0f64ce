#pragma once

// Placeholder filling of page, report and SQL templates with the current
// project and contact: "#PRNR#", "#NAAM1#", "#<FIELD>#" and the like. All
// replacements are global and case-sensitive.

#include <QString>
#include <QStringList>

namespace tavo {

class Dataset;
class TProgramSettings;
class TTavoContact;

// The contact variables of the run, each starting as its own name; the main
// window fills them from the selected contact.
struct TContactVars
{
    QString voorspan = QStringLiteral("voorspan");
    QString naam1 = QStringLiteral("naam1");
    QString naam2 = QStringLiteral("naam2");
    QString Companyname = QStringLiteral("Companyname");
    QString voornaam = QStringLiteral("voornaam");
    QString achternaam = QStringLiteral("achternaam");
    QString straat = QStringLiteral("straat");
    QString pcbezoek = QStringLiteral("pcbezoek");
    QString plaats = QStringLiteral("plaats");
    QString postbus = QStringLiteral("postbus");
    QString postcode = QStringLiteral("postcode");
    QString postplaats = QStringLiteral("postplaats");
    QString land = QStringLiteral("land");
    QString tel = QStringLiteral("tel");
    QString mobiel = QStringLiteral("mobiel");
    QString email = QStringLiteral("email");
    QString www = QStringLiteral("www");
    QString skype = QStringLiteral("skype");
    QString aanhef = QStringLiteral("aanhef");
    QString tavoid = QStringLiteral("tavoid");
};
TContactVars& ContactVars();
// The variables of a contact record: the company is naam1, the last name
// the last word of naam2 (the person's name).
void SetContactVars(const TTavoContact& AContact);

// The project style sheet of the run (set by the main window).
void SetProjectCssPath(const QString& APath);
QString ProjectCssPath();

// Every placeholder replaced by the value in single quotes, inner single
// quotes doubled (SQL quoting).
QString ReplaceQuoted(const QString& AText, const QString& APlaceholder, const QString& AValue);

// What the portal's pages take from the run's settings beside the project's
// own variables: the user's last project as the title, the current project
// number, and the publication settings' subtitle and customer site.
struct TProjectTemplateTexts
{
    QString title;
    QString currentPrnr;
    QString subTitle;
    QString customerWebsite;
};
TProjectTemplateTexts ProjectTemplateTexts(const TProgramSettings& settings);

// The portal's front and home pages: the project's placeholders with HTML-
// escaped values ("#PRNR#", "#PROWN#", "#TITLE#", "#CSSPROJECT#",
// "#SUBTITLE#", "#CUSTOMERWEBSITE#", "#PRDESCR#", ...).
void ProjectTemplateReplace(const TProjectTemplateTexts& texts, QString& AText);
void ProjectTemplateReplaceStrings(const TProjectTemplateTexts& texts, QStringList& AStrings);

// Report and SQL templates: the values as they are.
void TemplateReplaceProject(QString& AText);
void TemplateReplaceContact(QString& AText);
void TemplateReplaceProjectAndContact(QString& AText);

// "#" + field name in upper case + "#" by the current row's text, in field
// order; the field "docid" as the bare GUID in upper case.
QString TemplateFillFromDataset(const Dataset& ADataset, const QString& AText);
// Fills the text file in place (UTF-8); false when it cannot be read or written.
bool FileTemplateFillFromDataset(const Dataset& ADataset, const QString& AFilename);

} // namespace tavo
