#pragma once

// Two small working records: a thumbnail item of the Bootstrap grid in a news
// item's HTML description, and the key of the current grid row of a menu, so
// that the row can be found again after the grid is reloaded.

#include <QString>
#include <QVariant>

#include <array>

namespace tavo {

class Dataset;

// One thumbnail item. The texts that are not filled in stay placeholders
// ("#ITEMLINK#", "#ITEMTITLE#", "#ITEMTEXT#") for the news writer.
class TTavoImageBS
{
public:
    QString Title;
    QString Subject;
    QString ImageSrc;
    QString Link;
    QString Heigth;
    QString Width;
    QString ItemText;
    QString thema;
    QString docid;

    // Every field back to its placeholder.
    void Reset();
    // The item with the image address, its alternative text (Subject) and
    // its width filled in, each HTML-escaped.
    QString AsHtml() const;

    // No import of pictures: shows "ImportJpg(<name>)" and answers false.
    bool ImportJpg(const QString& Afilename) const;

    // Whether the text holds a Bootstrap column item: "class=\"col-md" after
    // its first character.
    static bool HtmlContainsBootstrap(const QString& Ahtml);
    // Splits a text holding an item at its last "</div>": AHtmlTemplate gets
    // the text up to and including it, AStr what follows. A text that ends
    // with "</div>" or has none goes whole into AHtmlTemplate and AStr
    // becomes empty. Without an item both stay as they are.
    static void TemplateSplit(QString& AHtmlTemplate, QString& AStr);
    // Replaces the first item of the text (every occurrence of it) by the new
    // item; a text without an item gets the new item in front.
    static void TemplateReplace(QString& AHtmlStr, const QString& NewHtmlTemplate);
};

// The key of the current row of a grid under a menu: up to three key field
// names and their values.
class TTavoRec
{
public:
    QString Menutitle;
    std::array<QString, 3> KeyField;
    std::array<QVariant, 3> KeyValue;

    // Empties the names and values; Menutitle stays.
    void Clear();
    // Remembers the current row under the menu title. AKeyFields lists the
    // key fields ("prnr;nummer"; empty: the dataset's first three fields);
    // each of the dataset's first three fields whose name occurs in that
    // list (plain substring test) takes the next slot with its value.
    void KeySave(const Dataset& ADataset, const QString& AMenuTitle, const QString& AKeyFields);
    // Under the same menu title, moves the dataset to the remembered row,
    // matching the filled slots exactly. A row that is not found, or a search
    // that fails, is reported in a timed message. True when found.
    bool KeyLocate(Dataset& ADataset, const QString& CurrentmenuTitle);
    // The current row's value, as text, of the key field of that name; empty
    // when no slot holds that name.
    QString KeyFindValue(const Dataset& ADataset, const QString& AkeyField) const;
};

} // namespace tavo
