/*
 * Builds table cells as HTML text, choosing the alignment from the field's type and escaping field
 * values, while text handed in ready-made goes in unchanged.
 */
#include "legacylib/html.h"

#include "platform/dataset.h"

namespace legacy {

QString HtmlTdRight(const QString& AText)
{
    return QStringLiteral("    <td style=\"text-align:right\">") + AText + QStringLiteral("</td>");
}

QString HtmlTdField(const Dataset& AQuery, const QString& AFieldName)
{
    const tavo::Field* field = AQuery.FieldByName(AFieldName);
    const tavo::FieldType type = field->DataType();
    if (type == tavo::FieldType::String || type == tavo::FieldType::Memo)
        return tavo::HtmlTdField(AQuery, AFieldName);
    const QString text = field->AsString();
    // Only a real value is escaped; escaping the blank's entity too would show it as literal text.
    return HtmlTdRight(text.isEmpty() ? QStringLiteral("&nbsp;") : tavo::HtmlEscape(text));
}

void HtmlTdOpen(QStringList& AList)
{
    AList << QStringLiteral("  <td>");
}

void HtmlTdClose(QStringList& AList)
{
    AList << QStringLiteral("  </td>");
}

} // namespace legacy
