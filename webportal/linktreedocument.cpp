/*
 * Loads and saves one link tree, choosing the reader or writer by the extension that TreeFileExt
 * returns. Open passes .dat files to LoadFromFileOK and handles .xml and .txt itself. FileName and
 * HasChanged are set only after a read or write has succeeded, so a failure leaves both as they
 * were.
 */
#include "webportal/linktreedocument.h"

#include "platform/localpath.h"
#include "webportal/linkroutines.h"
#include "webportal/rsswriter.h"
#include "webportal/treecommands.h"
#include "webportal/treefiles.h"
#include "webportal/treeimports.h"

#include <QFileInfo>

namespace tavo {

QString TreeFileExt(const QString& file)
{
    // Cutting off the folder first keeps a dot in a folder name from counting: "C:\a.b\List" gives
    // "", "C:\a.b\List.DAT" gives ".dat". Without a separator both searches give -1 and the whole
    // name is kept.
    const QString name = file.mid(qMax(file.lastIndexOf(u'\\'), file.lastIndexOf(u'/')) + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot).toLower();
}

bool TLinkTreeDocument::LoadFromFileOK(const QString& file, QString* error)
{
    if (!LocalFileExists(file))
        return false;
    try {
        if (!VTLoadFromFile(tree, file)) {
            if (error)
                *error = QStringLiteral("Bestand niet te lezen: ") + file;
            return false;
        }
    } catch (const ETreeStreamError& e) {
        if (error)
            *error = e.message() + QStringLiteral("\r\n") + file;
        return false;
    }
    FileName = file;
    HasChanged = false;
    VTSetVerticalAlignment(tree, kDefaultNodeAlignment);
    return true;
}

bool TLinkTreeDocument::Open(const QString& file, QString* error)
{
    const QString suffix = TreeFileExt(file);
    if (suffix == u".dat") {
        const bool ok = LoadFromFileOK(file, error);
        // LoadFromFileOK gives no text for a missing file, so that message is added here; a reason
        // it did give is kept.
        if (!ok && error && error->isEmpty())
            *error = QStringLiteral("Bestand niet gevonden: ") + file;
        return ok;
    }
    if (suffix == u".xml") {
        if (!VTLoadFromXmlFile(tree, file, error))
            return false;
        FileName = file;
        HasChanged = false;
        return true;
    }
    if (suffix == u".txt") {
        // A tab-indented text: its lines become the tree, titles only.
        TLinkTree read(tree.kind());
        if (!VTTavoLoadFromTxtFile(file, read, TAttachMode::AddChildLast, nullptr, RssNowRFC822(), error))
            return false;
        // The open tree is emptied only now that the text has been read into a separate tree, so a
        // failed read leaves it intact.
        tree.clear();
        for (TVTNode* n = read.firstNode(); n; n = n->nextSibling())
            VTCopyNodeTo(tree, n, nullptr, TAttachMode::AddChildLast);
        FileName = file;
        HasChanged = false;
        return true;
    }
    if (error)
        *error = QStringLiteral("Onbekend formaat: ") + file;
    return false;
}

bool TLinkTreeDocument::SaveAs(const QString& file, QString* error)
{
    const QString suffix = TreeFileExt(file);
    bool saved = false;
    if (suffix == u".dat") {
        saved = VTSaveToFile(tree, file, error);
    } else if (suffix == u".xml") {
        saved = VTtavoSaveAsXmlfile(tree, file, error);
    } else {
        // Text files end up here too: a tree opened from .txt has to be saved under a .dat or .xml
        // name.
        if (error)
            *error = QStringLiteral("Unknown format could not be saved\r\n%1").arg(file);
        return false;
    }
    if (saved) {
        FileName = file;
        HasChanged = false;
    }
    return saved;
}

} // namespace tavo
