#pragma once

// The document list's web address of a file and its picture put into the
// collection or on a page of its own: the commands of the document list's
// menu ("Collectie", "Copy Weblink") and the import menu's "maak ImageLink".

#include <QObject>
#include <QString>

namespace tavo {

class TCurrentProject;
class TDatamoduleTavo;
class TDocumentList;
class TDocumentNames;
class TPaths;
class TProgramSettings;
class TTreePanels;
class TWindowStatus;

class TDocumentMarks : public QObject
{
    Q_OBJECT
public:
    // `datamodule`: the register's module, null without a database; the web
    // links are made over `settings` and `project` as they stand at the time.
    TDocumentMarks(TDocumentList& docs, TDatamoduleTavo* datamodule, TDocumentNames& names,
                   TTreePanels& portal, TWindowStatus& status, const TProgramSettings& settings,
                   const TCurrentProject& project, QObject* parent = nullptr);

    // Adds "Collectie" (the picture or the text into the collection item)
    // and "Copy Weblink" to the document list's menu.
    void AddCommands();

    // The selected file's (else the last file's) web address when the record
    // has a GUID, else its local path; "" without a file.
    QString ListViewOpenGetWebfilename();
    // The newest picture among the record's files; "" when none.
    QString ListViewFindImageFileName() const;
    // "Afbeelding -> Collectie": the record's picture as a thumbnail block in
    // the focused collection item's description.
    bool ListViewOpenImageToVtNews();
    // "maak ImageLink": the record's picture centred on a page of its own,
    // linking to the selected file's web address, saved beside the record's
    // documents as "LinkImage.html"; the page's path, "" when none was made.
    QString PublishThisCenteredImageLinkHtml();

private:
    TPaths Paths() const;

    TDocumentList& m_docs;
    TDatamoduleTavo* m_datamodule;
    TDocumentNames& m_names;
    TTreePanels& m_portal;
    TWindowStatus& m_status;
    const TProgramSettings& m_settings;
    const TCurrentProject& m_project;
};

} // namespace tavo
