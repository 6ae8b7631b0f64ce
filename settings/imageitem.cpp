/*
 * Builds, splits and replaces thumbnail items in HTML text, and remembers the key of a dataset row
 * to find it again later. The HTML routines search plain strings and do not parse the document, so
 * they depend on the exact opening text of an item. For the row key, KeySave has to run first: it
 * fills up to three slots from the front, which KeyLocate turns into a search and KeyFindValue
 * uses to recognise key fields.
 */
#include "settings/imageitem.h"

#include "foundation/html.h"
#include "platform/dataset.h"
#include "platform/hooks.h"
#include "platform/userinteraction.h"

#include <QStringList>
#include <QVariantList>

namespace tavo {

namespace {

// The opening text has to keep matching kItemStart, or TemplateReplace no longer finds the items
// made from this template. The link, title and item text placeholders are left in by AsHtml.
const QString kItemTemplate = QStringLiteral(
    "<div class=\"col-md-3 col-sm-4 col-xs-6\"><div class=\"thumbnail\"><a href=\"#ITEMLINK#\">"
    "<p>#ITEMTITLE#</p><img src=\"#IMAGE.SRC#\" alt=\"#ALTTEXT#\" style=\"width:#WIDTH#px\"></a>"
    "<p>#ITEMTEXT#</p></div></div>");
const QString kItemStart = QStringLiteral("<div class=\"col-md");
const QString kBootstrapMarker = QStringLiteral("class=\"col-md");
const QString kDivEnd = QStringLiteral("</div>");

// The end (one past the last character) of the div element that opens at
// `start`, counting the divs nested in it; -1 when it is never closed.
qsizetype matchingDivEnd(const QString& html, qsizetype start)
{
    // Each turn takes the nearer of the next opening and closing tag. For "<div><div></div></div>"
    // the depth goes 1, 2, 1, 0 and the result is 22, the length of the text.
    int depth = 0;
    qsizetype pos = start;
    for (;;) {
        const qsizetype close = html.indexOf(kDivEnd, pos, Qt::CaseInsensitive);
        if (close < 0)
            return -1;
        qsizetype open = html.indexOf(QLatin1String("<div"), pos, Qt::CaseInsensitive);
        // "<divx" is another element.
        while (open >= 0 && open + 4 < html.size() && html[open + 4] != u'>' && !html[open + 4].isSpace())
            open = html.indexOf(QLatin1String("<div"), open + 4, Qt::CaseInsensitive);
        if (open >= 0 && open < close) {
            ++depth;
            pos = open + 4;
        } else {
            --depth;
            pos = close + kDivEnd.size();
            if (depth <= 0)
                return pos;
        }
    }
}

} // namespace

// ---- TTavoImageBS ----

void TTavoImageBS::Reset()
{
    // After a reset AsHtml puts placeholders in the places of placeholders. Subject and thema
    // share "#ALTTEXT#".
    Title = QStringLiteral("#ITEMTITLE#");
    Subject = QStringLiteral("#ALTTEXT#");
    ImageSrc = QStringLiteral("#IMAGE.SRC#");
    Link = QStringLiteral("#ITEMLINK#");
    Heigth = QStringLiteral("#HEIGHT#");
    Width = QStringLiteral("#WIDTH#");
    ItemText = QStringLiteral("#ITEMTEXT#");
    thema = QStringLiteral("#ALTTEXT#");
    docid = QStringLiteral("#DOCID#");
}

QString TTavoImageBS::AsHtml() const
{
    QString html = kItemTemplate;
    html.replace(QLatin1String("#IMAGE.SRC#"), HtmlEscape(ImageSrc));
    html.replace(QLatin1String("#ALTTEXT#"), HtmlEscape(Subject));
    html.replace(QLatin1String("#WIDTH#"), HtmlEscape(Width));
    return html;
}

bool TTavoImageBS::ImportJpg(const QString& Afilename) const
{
    ShowMessage(QStringLiteral("ImportJpg(%1)").arg(Afilename));
    return false;
}

bool TTavoImageBS::HtmlContainsBootstrap(const QString& Ahtml)
{
    // Position 0 does not count; in a real tag the marker comes later, as in "<div
    // class=\"col-md-3\">", where it is found at 5.
    return Ahtml.indexOf(kBootstrapMarker) > 0;
}

void TTavoImageBS::TemplateSplit(QString& AHtmlTemplate, QString& AStr)
{
    if (!HtmlContainsBootstrap(AStr))
        return;
    const qsizetype last = AStr.lastIndexOf(kDivEnd);
    // With "<div class=\"col-md-3\">x</div>rest" the template gets everything up to the closing
    // tag and AStr keeps "rest".
    if (last >= 0 && !AStr.endsWith(kDivEnd)) {
        const qsizetype end = last + kDivEnd.size();
        AHtmlTemplate = AStr.left(end);
        AStr = AStr.mid(end);
    } else {
        AHtmlTemplate = AStr;
        AStr.clear();
    }
}

void TTavoImageBS::TemplateReplace(QString& AHtmlStr, const QString& NewHtmlTemplate)
{
    // The marker alone is not enough: in "<a class=\"col-md-3\">" it is present but no div opens
    // with it, so start is -1 and the new item goes in front.
    const qsizetype start =
        HtmlContainsBootstrap(AHtmlStr) ? AHtmlStr.indexOf(kItemStart, 0, Qt::CaseInsensitive) : -1;
    if (start < 0) {
        AHtmlStr = NewHtmlTemplate + AHtmlStr;
        return;
    }
    // The whole item, its own closing tag included, so that no stray "</div>"
    // is left behind each time an item is replaced. An item that is never
    // closed ends at the first "</div>".
    qsizetype end = matchingDivEnd(AHtmlStr, start);
    if (end < 0) {
        // The search begins after the opening text of the item, so a "</div>" that stands before
        // the item is not taken for its end.
        const qsizetype close = AHtmlStr.indexOf(kDivEnd, start + kItemStart.size(), Qt::CaseInsensitive);
        if (close < 0) {
            // Nothing that can be cut out: keep the text, add the new item.
            AHtmlStr = NewHtmlTemplate + AHtmlStr;
            return;
        }
        end = close + kDivEnd.size();
    }
    const QString block = AHtmlStr.mid(start, end - start);
    AHtmlStr.replace(block, NewHtmlTemplate);
}

// ---- TTavoRec ----

void TTavoRec::Clear()
{
    for (int i = 0; i < 3; ++i) {
        KeyField[i].clear();
        KeyValue[i] = QString();
    }
}

void TTavoRec::KeySave(const Dataset& ADataset, const QString& AMenuTitle, const QString& AKeyFields)
{
    // Slots are emptied first, since a shorter key would otherwise leave names and values of the
    // previous row in the last slots.
    Clear();
    Menutitle = AMenuTitle;
    // Limits the loops to the fields that exist, and with at most three turns slot cannot run past
    // the arrays.
    const int count = qMin(3, ADataset.FieldCount());
    QString keyFields = AKeyFields;
    if (keyFields.isEmpty()) {
        QStringList names;
        for (int i = 0; i < count; ++i)
            names << ADataset.Fields(i)->FieldName();
        keyFields = names.join(QLatin1Char(';'));
    }
    int slot = 0;
    for (int i = 0; i < count; ++i) {
        const Field* field = ADataset.Fields(i);
        // With the list "prnr;nummer" a field called "nr" takes a slot too, because its name lies
        // inside "prnr".
        if (keyFields.contains(field->FieldName())) {
            KeyField[slot] = field->FieldName();
            KeyValue[slot] = field->Value();
            ++slot;
        }
    }
}

bool TTavoRec::KeyLocate(Dataset& ADataset, const QString& CurrentmenuTitle)
{
    // A key saved under another menu is no error, so this ends without a message.
    if (Menutitle != CurrentmenuTitle)
        return false;
    QStringList names;
    QVariantList values;
    for (int i = 0; i < 3; ++i) {
        if (KeyField[i].isEmpty())
            continue;
        // Names and values are added in pairs, so the n-th value belongs to the n-th name in the
        // search.
        names << KeyField[i];
        values << KeyValue[i];
    }
    if (names.isEmpty())
        return false;

    // These texts serve the messages only.
    const QString v0 = KeyValue[0].toString(), v1 = KeyValue[1].toString(), v2 = KeyValue[2].toString();
    bool found = false;
    try {
        // The remembered values as they were read, so a date or a number is
        // compared as itself and not through its text.
        found = ADataset.Locate(names.join(QLatin1Char(';')), values);
    } catch (const DatasetError& e) {
        ShowTimedMessage(QStringLiteral("Kon niet zoeken op (%1,%2,%3)\r\n(%4,%5,%6) want: %7")
                             .arg(KeyField[0], KeyField[1], KeyField[2], v0, v1, v2, e.Message()));
        return false;
    }
    if (!found)
        ShowTimedMessage(QStringLiteral("Kon niets vinden (%1,%2,%3)\r\n(%4,%5,%6)")
                             .arg(KeyField[0], KeyField[1], KeyField[2], v0, v1, v2));
    return found;
}

QString TTavoRec::KeyFindValue(const Dataset& ADataset, const QString& AkeyField) const
{
    for (const QString& name : KeyField) {
        if (!name.isEmpty() && name == AkeyField) {
            // The value comes from the dataset's present row and not from KeyValue, so it can
            // differ from what KeySave stored. A name held in a slot but no longer in the dataset
            // gives an empty text.
            const Field* field = ADataset.FindField(name);
            return field ? field->AsString() : QString();
        }
    }
    return {};
}

} // namespace tavo
