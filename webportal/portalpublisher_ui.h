#pragma once

// The project's publisher as the portal's commands use it: the publisher
// window's upload list, which of its rows go now, and the project's folders
// on the web server. The window it works on is the program's auxiliary
// publisher form, on the project it is handed. The main window owns one and
// hands it down; a feature that follows the list or the uploads connects to
// its signals.

#include "foundation/auxiliaryforms_ui.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace tavo {

class TCurrentProject;
class TFormInfo;
class TFormTavoFTP;
class TUploadList;

class TPortalPublisher : public QObject
{
    Q_OBJECT
public:
    TPortalPublisher(TAuxiliaryForms forms, const TCurrentProject& project, QObject* parent = nullptr);

    // The publisher window (made when first asked for); null when the
    // program has none.
    TFormTavoFTP* Window() const;
    // Its upload list, to read; null without a publisher window.
    const TUploadList* UploadList() const;

    // Changing the list: the edit holds the list (null without a publisher
    // window) and, when the outermost edit ends, `uploadListChanged` is sent
    // once if the rows it ends with differ from those it began with.
    class Edit
    {
    public:
        Edit(Edit&& other) noexcept;
        Edit& operator=(Edit&&) = delete;
        ~Edit();
        // The list, the publisher window made when first asked for: an edit
        // that never asks makes no window.
        TUploadList* get() const;
        TUploadList* operator->() const { return get(); }
        explicit operator bool() const { return get() != nullptr; }

    private:
        friend class TPortalPublisher;
        explicit Edit(TPortalPublisher* publisher);
        TPortalPublisher* m_publisher = nullptr;
    };
    Edit EditUploadList();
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
    // One file published at once: the upload list holds only it (as
    // `target`), the server folder is the project `prnr`'s; the run's summary
    // goes to the publisher's status line and the log. False without a
    // publisher window.
    bool PublishOneFile(const QString& file, const QString& target, const QString& prnr);
    // The file published at once under its bare name into the current
    // project's folder; "Finished publishing" when the publisher is set to
    // close when ready.
    void PublishFile(const QString& file);

signals:
    // A line for the window's status bar.
    void userInfo(const QString& text);
    // The upload list's rows (their files and targets) changed by an edit.
    void uploadListChanged();
    // The publisher window came up with `selected` rows to send.
    void publisherShown(int selected);
    // An upload run of the list ended; `sent` when it went through.
    void published(bool sent);

private:
    // The rows as they stand: file and target of each, in order.
    QStringList rowsNow() const;
    void endEdit();

    TAuxiliaryForms m_forms;
    const TCurrentProject& m_project;
    int m_editDepth = 0;
    QStringList m_rowsBefore;
};

} // namespace tavo
