/*
 * Works out what a new document is made from and then makes it. DocumentTypes turns the settings'
 * entries into types, ModelFileOfLetter finds the model file of the chosen one, and SenderText and
 * NewDocumentWordValues supply the texts for a Word template. CreateNewDocument ties them
 * together: it inserts the record and, through a callback that gets the number, makes the file
 * under that number. The number is known only inside that callback, so the Word values are built
 * there and not earlier. The functions keep no state between calls.
 */
#include "mainwindow/newdocument.h"

#include "mainwindow/filing.h"

#include "database/documentnumbers.h"
#include "foundation/files.h"
#include "foundation/formatsettings.h"
#include "foundation/iniroutines.h"
#include "platform/localpath.h"
#include "settings/documentfiles.h"
#include "settings/globals.h"
#include "settings/pathgetters.h"
#include "settings/tavorows.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace tavo {

namespace {

// An empty folder stays empty, because a lone delimiter would turn a bare file name into a path
// from the root. A folder ending in either slash is left alone; "C:\models" becomes "C:\models\".
QString withDelimiter(const QString& folder)
{
    return folder.isEmpty() || folder.endsWith(u'\\') || folder.endsWith(u'/') ? folder : folder + u'\\';
}

// Decides between filling and copying in CreateNewDocument. The case does not matter, so
// "Brief.DOTX" is a template, while an ordinary "brief.docx" is not and is copied as it is.
bool isWordTemplate(const QString& model)
{
    const QString ext = FileExtPart(model).toLower();
    return ext == QLatin1String(".dotx") || ext == QLatin1String(".dotm") || ext == QLatin1String(".dot");
}

} // namespace

QString ModelFilesIni(const TRunFiles& files)
{
    const QString allUsers = files.AllUsersIniFile;
    if (!allUsers.isEmpty() && LocalFileExists(allUsers))
        return allUsers;
    return GetNetwTavoIni();
}

QStringList ModelFileEntries(const TRunFiles& files)
{
    QStringList entries;
    ReadModelFiles(ModelFilesIni(files), entries);
    return entries;
}

QList<TDocumentType> DocumentTypes(const QStringList& modelFileLines, const QString& templatesFolder)
{
    QList<TDocumentType> types;
    for (const QString& line : modelFileLines) {
        // A usable line has one letter, then "=" or a blank, then at least one more character.
        // "b=brief.dotx" gives letter "b" and model "brief.dotx"; "b=" is too short and
        // "brief.dotx" has no separator in second place, so both are skipped.
        if (line.size() < 3 || (line.at(1) != u'=' && line.at(1) != u' '))
            continue;
        const QString model = line.mid(2).trimmed();
        types.append(
            {line.left(1).toLower(), line.left(1).toLower() + u' ' + FileNameNoExtPart(model), model});
    }
    // One usable line is enough to replace the whole standard list.
    if (!types.isEmpty())
        return types;
    // The standard types, with the first model of that name in the folder.
    const QDir dir(LocalPath(templatesFolder));
    for (const char* name : {"b brief", "e spreadsheet", "o overig", "p powerpoint", "v verslag"}) {
        const QString caption = QString::fromLatin1(name);
        const QString word = caption.mid(2);
        QString model;
        // For "b brief" the word is "brief" and the pattern "brief.*". Sorting by name makes the
        // choice fixed when several match: "brief.docx" comes before "brief.dotx". A type without
        // a match stays in the list with an empty model, which leads to a record without a file.
        const QStringList found = dir.entryList({word + QStringLiteral(".*")}, QDir::Files, QDir::Name);
        if (!found.isEmpty())
            model = found.first();
        types.append({caption.left(1), caption, model});
    }
    return types;
}

QString ModelFileOfLetter(const QList<TDocumentType>& types, const QString& letter, const QString& owner,
                          const QString& templatesFolder, QString* missing)
{
    // The first type with the letter decides, as each path through the body returns; a later type
    // with the same letter is not reached.
    for (const TDocumentType& type : types) {
        if (type.letter.compare(letter.trimmed(), Qt::CaseInsensitive) != 0)
            continue;
        if (type.model.isEmpty())
            return {};
        const QString folder = withDelimiter(templatesFolder);
        // Owner and model name are joined without a separator: owner "Noord" and "brief.dotx" give
        // "Noordbrief.dotx".
        if (!owner.trimmed().isEmpty() && LocalFileExists(folder + owner.trimmed() + type.model))
            return folder + owner.trimmed() + type.model;
        if (LocalFileExists(folder + type.model))
            return folder + type.model;
        // Only a configured model whose file is absent sets missing. An unknown letter and a type
        // without a model leave it untouched, so the caller can tell a lost file from a type that
        // has none.
        if (missing)
            *missing = folder + type.model;
        return {};
    }
    return {};
}

QString SenderText(const QString& author, const QString& templatesFolder, const QString& userFolder)
{
    QString first = author;
    // Characters that cannot stand in a file name become blanks before the first word is taken,
    // which also keeps path delimiters out of the name. "J.Bouw" thus gives "J" and
    // "Jafzender.txt". An empty author gives plain "afzender.txt", still looked for in the
    // templates folder first.
    for (const QChar c : QStringLiteral("/\\;*?\">|<."))
        first.replace(c, u' ');
    first = first.trimmed().section(u' ', 0, 0);
    QString file = withDelimiter(templatesFolder) + first + QStringLiteral("afzender.txt");
    if (!LocalFileExists(file))
        file = withDelimiter(userFolder) + QStringLiteral("afzender.txt");
    QFile f(LocalPath(file));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text;
    // Carriage returns and empty lines are dropped. Character 11 is Word's line break within a
    // paragraph, so the sender text stays one paragraph in the template.
    for (const QString& line : QString::fromUtf8(f.readAll()).remove(u'\r').split(u'\n', Qt::SkipEmptyParts))
        text += line + QChar(11);
    return text;
}

TWordValues NewDocumentWordValues(const TNewDocumentValues& v, const TTavoSystem& system)
{
    QString reference = v.referencePattern;
    reference.replace(QStringLiteral("<Prnr>"), v.prnr)
        .replace(QStringLiteral("<Lt>"), v.lt)
        .replace(QStringLiteral("<Nummer>"), DisplayDocumentNumber(v.nummer, system))
        .replace(QStringLiteral("<Aut>"), v.aut);
    QString datum;
    // A date that does not parse leaves datum empty. The month names count from 0, hence month() -
    // 1: "20240305" takes the name at index 2 and gives day 5, that name and 2024.
    const QDate date = QDate::fromString(v.datum, QStringLiteral("yyyyMMdd"));
    if (date.isValid())
        datum = QStringLiteral("%1 %2 %3")
                    .arg(date.day())
                    .arg(FormatSettings().longMonthNames.value(date.month() - 1))
                    .arg(date.year());
    auto field = [&v](const char* name) { return v.contact.value(QString::fromLatin1(name)).toString(); };
    // An empty map means no contact; the address and the salutation then come from the typed aan
    // and aanhef.
    const bool hasContact = !v.contact.isEmpty();
    TWordValues values = {{"#blwReference#", reference},
                          {"#blwAdres#", hasContact ? ContactAddressBlock(v.contact) : v.aan},
                          {"#blwAanhef#", hasContact ? field("aanhef") : v.aanhef},
                          {"#blwDatum#", datum},
                          {"#blwAfzender#", v.sender},
                          {"#blwPRNR#", v.prnr},
                          {"#blwPROMSCHR#", v.promschr},
                          {"#blwPRPLAATS#", v.prplaats},
                          {"#blwPRTOEL#", v.prtoel},
                          {"#blwOPDRGEV#", v.opdrgev},
                          {"#blwPROJARCH#", v.projarch}};
    const QString voorspan = field("voorspan");
    values.append({"#COMPANYNAME#", voorspan.isEmpty() ? field("naam1") : voorspan + u' ' + field("naam1")});
    for (const char* key : {"VOORSPAN", "NAAM1", "NAAM2", "STRAAT", "PCBEZOEK", "PLAATS", "POSTBUS",
                            "POSTCODE", "POSTPLAATS", "LAND", "TEL", "MOBIEL", "SKYPE", "EMAIL", "WWW"}) {
        // The key in lower case is the column name, so "PCBEZOEK" reads "pcbezoek". The temporary
        // byte array lives until this statement ends; keeping its pointer in a variable would
        // leave it dangling.
        QString value = field(QString::fromLatin1(key).toLower().toLatin1().constData());
        if (!hasContact && QLatin1String(key) == QLatin1String("NAAM1"))
            value = v.aan;
        values.append({u'#' + QString::fromLatin1(key) + u'#', value});
    }
    return values;
}

// An empty naam2 takes no line, but an empty postbus still leaves a blank one. The land field is
// last and has no line break after it.
QString ContactAddressBlock(const QVariantMap& contact)
{
    auto field = [&contact](const char* name) { return contact.value(QString::fromLatin1(name)).toString(); };
    const QChar vt(11);
    QString block = field("voorspan").isEmpty() ? QString() : field("voorspan") + u' ';
    block += field("naam1") + vt;
    if (!field("naam2").isEmpty())
        block += field("naam2") + vt;
    block += field("postbus") + vt + field("postcode") + QStringLiteral("  ") + field("plaats") + vt +
             field("land");
    return block;
}

QString ContactAddressee(const QVariantMap& contact)
{
    const QString naam1 = contact.value(QStringLiteral("naam1")).toString();
    return naam1.isEmpty() ? contact.value(QStringLiteral("naam2")).toString() : naam1;
}

TNewDocumentResult CreateNewDocument(QSqlDatabase db, const QString& table, const QString& folder,
                                     const QString& prnr, const QString& lt, const QString& betr,
                                     const QVariantMap& values, const QString& model, TNewDocumentValues word,
                                     const TTavoSystem& system,
                                     const std::function<void(const QString& step)>& reached)
{
    TNewDocumentResult result;
    QVariantMap row = values;
    // The three arguments replace entries of the same name in values; a docid already there is
    // kept, otherwise a new one is made.
    row.insert(QStringLiteral("prnr"), prnr);
    row.insert(QStringLiteral("lt"), lt);
    row.insert(QStringLiteral("betr"), betr);
    if (!row.contains(QStringLiteral("docid")))
        row.insert(QStringLiteral("docid"), CreateGuidStr());
    // Checked before the database is touched, so a missing folder uses up no number. Without a
    // model no file is made and the folder does not matter.
    if (!model.isEmpty() && !LocalDirectoryExists(folder)) {
        result.error = folder + QStringLiteral(" bestaat niet");
        return result;
    }
    const bool fill = isWordTemplate(model);
    const QString ext = fill ? QStringLiteral(".docx") : FileExtPart(model);
    // Holds the file made by the latest attempt. It is set only after the file has been made, so
    // the removals below never hit a file that stood there before.
    QString made;
    // Inside the transaction: the file under the number the record got. A
    // retry with another number first removes the earlier file.
    auto makeFile = [&](const QString& nummer, QString* problem) {
        if (reached)
            reached(QStringLiteral("Afterpost"));
        if (model.isEmpty())
            return true;
        if (!made.isEmpty()) {
            QFile::remove(LocalPath(made));
            made.clear();
        }
        const QString target = FiledDocumentName(withDelimiter(folder), prnr, lt, nummer, betr, ext);
        if (fill) {
            word.nummer = nummer;
            // The fill gets the path without its extension: "x.docx" is passed as "x".
            const QString base = LocalPath(target.left(target.size() - ext.size()));
            const TWordFillResult filled =
                WordFillTemplate(LocalPath(model), base, NewDocumentWordValues(word, system));
            if (!filled.ok) {
                *problem = filled.error;
                return false;
            }
        } else {
            QString why;
            // An existing target is not overwritten but reported as a problem, and any other
            // result than Moved counts as a failure with its reason.
            const TMoveResult copied = CopyFileNoReplace(model, target, false, &why);
            if (copied != TMoveResult::Moved) {
                *problem = copied == TMoveResult::TargetExists ? target + QStringLiteral(" bestaat al")
                                                               : target + QStringLiteral(" (") + why + u')';
                return false;
            }
        }
        made = target;
        if (reached)
            reached(QStringLiteral("AfterBitBtnCreateDocClickDocChange"));
        return true;
    };
    QString error;
    if (!InsertDocumentWithNextNumber(db, table, row, &result.nummer, &error, system, 20, makeFile)) {
        // The insertion can still fail after makeFile succeeded; the file would then be left
        // behind without a record.
        if (!made.isEmpty())
            QFile::remove(LocalPath(made));
        result.error = error;
        return result;
    }
    result.ok = true;
    result.file = made;
    return result;
}

} // namespace tavo
