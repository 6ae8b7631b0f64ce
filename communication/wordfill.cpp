#include "communication/wordfill.h"

#include "foundation/files.h"
#include "foundation/programmodule.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace tavo {

TWordValues WordValuesFromLines(const QStringList& lines)
{
    TWordValues values;
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0)
            values.append({line.left(eq), line.mid(eq + 1)});
    }
    return values;
}

TWordFillResult WordFillTemplate(const QString& templateFile, const QString& targetBase,
                                 const TWordValues& values, const QList<QPair<QString, QString>>& aliases)
{
    TWordFillResult result;
    // The filling is a module of its own (communication/wordfiller.cpp): a
    // run that fills no template never loads libzip and Qt Xml.
    QString error;
    auto fill = reinterpret_cast<WordFillFn>(
        ResolveProgramModuleSymbol(QString::fromLatin1(kWordModule), kWordFillSymbol, &error));
    if (!fill) {
        result.error = QStringLiteral("Word-sjablonen niet beschikbaar: ") + error;
        return result;
    }
    // Written beside the target under a name of its own, then named: a
    // half-written document never carries the register name.
    const QString part = QFileInfo(targetBase + QStringLiteral(".docx")).absolutePath() +
                         QStringLiteral("/.~tavo-") + QUuid::createUuid().toString(QUuid::WithoutBraces) +
                         QStringLiteral(".docx");
    fill(templateFile, targetBase, values, aliases, part, result);
    if (!result.ok)
        return result;
    result.ok = false;
    if (MoveFileNoReplace(part, result.file, false, &error) != TMoveResult::Moved) {
        QFile::remove(part);
        result.error = QStringLiteral("%1: %2").arg(result.file, error);
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace tavo
