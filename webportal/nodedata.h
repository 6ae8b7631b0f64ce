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

class TCurrentProject;
class TProgramSettings;

// What the node placeholders and the portal's links take from outside the
// node: the current project, its texts, the portal's web root and the chart
// folders. The tree's owner makes it from the settings and the current
// project it holds (TLinkTree::setNodeContext); a default one is all empty.
struct TNodeContext
{
    QString prnr;               // "#PRNR#": the current project number
    QString projectDescription; // "#PROMSCHR#", "#TITLE#"
    QString projectExplanation; // "#PRTOEL#"
    QString siteRoot;           // the portal's web root as stored (HttpWWWroot)
    QString webRoot;            // the same with a trailing "/"
    QString chartPublicDir;
    QString chartManagementDir;
};

// The project number is the current project's (the number of the user's last
// project without one); the project texts are those the database module
// loaded with the open project (PublProjectTexts).
TNodeContext NodeContextOf(const TProgramSettings& settings, const TCurrentProject* project = nullptr);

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
    QString FillNodeContext(const TNodeContext& context, const QString& AitemPath,
                            const QString& AHtmlStr) const;
    QString AsTxtExport(const TNodeContext& context, const QString& Aformatstr) const;
    // The description as an HTML item: a Bootstrap column template gets the
    // text after its last "</div>" as its item text.
    QString AsHtmlExport(const TNodeContext& context) const;
    // The caption of the node in a plain tree view.
    QString AsTreenodeText() const;
    QString AsHtmlBSGaleryListItem(const TNodeContext& context, int Aheigth, int Awidth) const;
    QString AsHtmlBSGaleryListItemNoImage() const;
    QString AsHtmlBIMGaleryListItemNoImage(const TNodeContext& context, const QString& Arootlink) const;
    QString AsHtmlGalleryListItemBlueImp(const QString& Aserie) const;
};

// The address of the IFC-archive icon of the BIM gallery items: the portal's
// image host (the web root) + "images/IFCZIP.png".
QString BimGalleryIconUrl(const TNodeContext& context);

} // namespace tavo
