#pragma once

// One link tree as the main window keeps it: the tree, the file it was read
// from or saved to, and whether it has changes that are not saved. Loading
// and saving by the file's extension, with the messages the user sees.

#include "webportal/linktree.h"

#include <QString>

namespace tavo {

// The extension of a file name (either path separator), dot included, in
// lower case; "" when it has none.
QString TreeFileExt(const QString& file);

class TLinkTreeDocument
{
public:
    explicit TLinkTreeDocument(TLinkTree::Kind kind) : tree(kind) {}

    TLinkTree tree;
    QString FileName;
    bool HasChanged = false;

    // Reads a tree stream file. False, changing nothing, when the file does
    // not exist; false with the reason in *error (the tree then empty) when
    // it is damaged. On success the file becomes the document's file and
    // the tree counts as saved.
    bool LoadFromFileOK(const QString& file, QString* error = nullptr);
    // Reads a tree XML file (".xml") or a tree stream file (".dat"); false
    // with the reason for any other file or a failed read.
    bool Open(const QString& file, QString* error = nullptr);
    // Saves by the file's extension: ".dat" (an existing file backed up
    // first) or ".xml". Any other extension saves nothing and gives
    // "Unknown format could not be saved\r\n" + file. On success the file
    // becomes the document's file and the tree counts as saved; on failure
    // name and flag stay.
    bool SaveAs(const QString& file, QString* error = nullptr);
};

} // namespace tavo
