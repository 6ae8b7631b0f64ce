#pragma once

// The record every node of the link trees carries: four texts, indexed as the
// tree columns that show them (0 title, 1 description, 2 link, 3 date), and
// its renderings as text and HTML with the node placeholders filled in.

#include <QString>

#include <array>

namespace tavo {

inline constexpr int kFieldTitle = 0;
inline constexpr int kFieldDescription = 1;
inline constexpr int kFieldLink = 2;
inline constexpr int kFieldDate = 3;
inline constexpr int kNodeFieldCount = 4;

// The project texts of the node placeholders are those the database module
// loaded with the open project (PublProjectTexts); the project number is the
// current one (GetCurrentPrnr). A remark of the link routines goes through
// the tree (TLinkTree::remark).

// The current project number.
QString NodeContextPrnr();

struct TNodeData
{
    std::array<QString, kNodeFieldCount> fields;

    TNodeData() = default;
    TNodeData(const QString& title, const QString& description, const QString& link, const QString& date)
        : fields{title, description, link, date}
    {
    }
    bool operator==(const TNodeData&) const = default;

    // The field; empty for an index outside 0..3.
    QString FieldValue(int Afieldindex) const;
    // Fills the node placeholders ("#ITEMTITLE#", "#ITEMLINK#", "#PRNR#",
    // ...) of the text. A link without "/" is taken relative to AitemPath
    // (joined without separator) for the link variants.
    QString FillNodeContext(const QString& AitemPath, const QString& AHtmlStr) const;
    QString AsTxtExport(const QString& Aformatstr) const;
    // The description as an HTML item: a Bootstrap column template gets the
    // text after its last "</div>" as its item text.
    QString AsHtmlExport() const;
    // The caption of the node in a plain tree view.
    QString AsTreenodeText() const;
    QString AsHtmlBSGaleryListItem(int Aheigth, int Awidth) const;
    QString AsHtmlBSGaleryListItemNoImage() const;
    QString AsHtmlBIMGaleryListItemNoImage(const QString& Arootlink) const;
    QString AsHtmlGalleryListItemBlueImp(const QString& Aserie) const;
};

// The address of the IFC-archive icon of the BIM gallery items: the portal's
// image host (HttpWWWroot) + "images/IFCZIP.png".
QString BimGalleryIconUrl();

} // namespace tavo
