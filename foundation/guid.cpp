/*
 * Turns GUIDs into text and text into GUIDs, with a strict shape check ahead of QUuid's own
 * reader. Text becomes a QUuid through FromString alone: ForceStrToGuid first supplies missing
 * braces, and FilenameIsGuid turns the exception into a yes or no.
 */
#include "foundation/guid.h"

#include "foundation/strings.h"

namespace tavo {

namespace {

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" exactly; QUuid alone would also
// take the bare form and ignore trailing text.
bool isBracedGuid(const QString& text)
{
    // The length test comes first because front() and back() must not be called on an empty
    // string.
    if (text.size() != 38 || text.front() != u'{' || text.back() != u'}')
        return false;
    // Braces stand at 0 and 37, so groups of 8, 4, 4, 4 and 12 digits put the dashes at 9, 14, 19
    // and 24.
    for (int i = 1; i < 37; ++i) {
        const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
        if (dash ? text[i] != u'-' : !isHexDigit(text[i]))
            return false;
    }
    return true;
}

} // namespace

QString TGuidEx::EmptyGuidstr()
{
    return QStringLiteral("{00000000-0000-0000-0000-000000000000}");
}

QUuid TGuidEx::FromString(const QString& text)
{
    if (!isBracedGuid(text))
        throw EConvertError(u'\'' + text + QStringLiteral("' is not a valid GUID value"));
    return QUuid::fromString(text);
}

QString TGuidEx::GuidToString(const QUuid& guid)
{
    return guid.toString(QUuid::WithBraces).toUpper();
}

QString TGuidEx::ToQuotedString(const QUuid& guid)
{
    return u'\'' + GuidToString(guid) + u'\'';
}

QString TGuidEx::ToBareString(const QUuid& guid)
{
    return guid.toString(QUuid::WithoutBraces).toUpper();
}

QString TGuidEx::ToBareString(const QString& text)
{
    QString bare = text;
    bare.remove(u'{').remove(u'}');
    return bare;
}

QUuid TGuidEx::ForceStrToGuid(const QString& text)
{
    QString braced = text;
    if (!braced.contains(u'{'))
        braced.prepend(u'{');
    // Each brace is judged by itself; one in the wrong place stays there and makes FromString
    // raise.
    if (!braced.contains(u'}'))
        braced.append(u'}');
    return FromString(braced);
}

bool TGuidEx::FilenameIsGuid(const QString& path)
{
    try {
        ForceStrToGuid(ExtractFileNameNoExt(path));
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}

} // namespace tavo
