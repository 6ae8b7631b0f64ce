#pragma once

// The project's publisher as the portal's commands use it: the publisher
// window's upload list, which of its rows go now, and the project's folders
// on the web server. The window it works on is the program's auxiliary
// publisher form.

#include "foundation/auxiliaryforms_ui.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace tavo {

class TFormInfo;
class TFormTavoFTP;
class TUploadList;

class TPortalPublisher : public QObject
{
    Q_OBJECT
public:
    explicit TPortalPublisher(TAuxiliaryForms forms, QObject* parent = nullptr);

    // The publisher window (made when first asked for); null when the
    // program has none.
    TFormTavoFTP* Window() const;
    // Its upload list; null without a publisher window.
    TUploadList* UploadList() const;
    // The publishing progress window, when the program has one.
    TFormInfo* ProgressWindow() const;

    // Opens the publisher on the project with the rows to send selected:
    // the newer files by the server dates it knows, or every row. The
    // transfer is started by the user on that window. False when nothing
    // is to be sent (the window is closed then) or there is no window.
    bool ShowPublisher(bool onlyNewer);
    // Hands the filled upload list to the publisher of the project: the
    // newer files selected and, with "Automatisch publiceren", uploaded at
    // once; otherwise the publisher window waits for the user. True when
    // the list was uploaded or is waiting.
    bool UploadProject();
    // Makes the folders (paths below the project's server location, each
    // level in turn; one there already counts); the number made.
    int MakeServerFolders(const QStringList& folders);
    // Removes files (paths below the project folder) from the project's
    // server location; the number removed.
    int RemoveServerFiles(const QStringList& targets);
    // The upload list sent at once into the server folder below the FTP
    // root; true when it was sent.
    bool PublishToFolder(const QString& serverFolder);

signals:
    // A line for the window's status bar.
    void userInfo(const QString& text);

private:
    TAuxiliaryForms m_forms;
};

} // namespace tavo
