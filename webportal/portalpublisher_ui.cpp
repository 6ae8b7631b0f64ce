/*
 * Works the publisher window on behalf of the portal's commands: fills and ticks its upload list,
 * opens it or sends at once, and makes or removes files and folders on the web server. Changes to
 * the list run inside an Edit, which compares the rows before and after and tells listeners about
 * a difference once. The sending methods first point the window at a project or server folder and
 * then select or send the rows. Without a publisher window they return false, 0 or null.
 */
#include "webportal/portalpublisher_ui.h"

#include "ftppublisher/forminfo_ui.h"
#include "ftppublisher/formtavoftp_ui.h"
#include "platform/hooks.h"
#include "platform/localpath.h"
#include "settings/currentproject.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>

#include <utility>

namespace tavo {

namespace {

QString filesToPublish(int selected, int count)
{
    return QStringLiteral("%1/%2 files publiceren").arg(selected).arg(count);
}

} // namespace

TPortalPublisher::TPortalPublisher(TAuxiliaryForms forms, const TCurrentProject& project, QObject* parent)
    : QObject(parent), m_forms(std::move(forms)), m_project(project)
{
}

TFormTavoFTP* TPortalPublisher::Window() const
{
    return m_forms.Get<TFormTavoFTP>();
}

const TUploadList* TPortalPublisher::UploadList() const
{
    TFormTavoFTP* ftp = Window();
    return ftp ? &ftp->list : nullptr;
}

TPortalPublisher::Edit::Edit(TPortalPublisher* publisher) : m_publisher(publisher) {}

// The source gives up its publisher, so its destructor does nothing. Without this a moved edit
// would lower the depth twice.
TPortalPublisher::Edit::Edit(Edit&& other) noexcept : m_publisher(std::exchange(other.m_publisher, nullptr))
{
}

TUploadList* TPortalPublisher::Edit::get() const
{
    TFormTavoFTP* ftp = m_publisher ? m_publisher->Window() : nullptr;
    return ftp ? &ftp->list : nullptr;
}

TPortalPublisher::Edit::~Edit()
{
    if (m_publisher)
        m_publisher->endEdit();
}

TPortalPublisher::Edit TPortalPublisher::EditUploadList()
{
    // Only the step from depth 0 to 1 takes the snapshot. An edit opened inside another one leaves
    // it alone, so the comparison covers the whole outer command.
    if (m_editDepth++ == 0)
        m_rowsBefore = rowsNow();
    return Edit(this);
}

QStringList TPortalPublisher::rowsNow() const
{
    // A publisher window not made yet has no rows; looking is no reason to
    // make it.
    QStringList rows;
    if (const TFormTavoFTP* ftp = m_forms.Made<TFormTavoFTP>()) {
        rows.reserve(ftp->list.Count() * 2);
        // Two texts a row, so three rows give six entries. Ticks are left out, and ticking rows
        // therefore does not count as a change of the list.
        for (const TUploadRow& row : ftp->list.view.rows)
            rows << row.source << row.target;
    }
    return rows;
}

void TPortalPublisher::endEdit()
{
    // With an outer and an inner edit the depth goes 2 to 1 here and returns; the outer one brings
    // it to 0 and compares.
    if (--m_editDepth > 0)
        return;
    const bool changed = rowsNow() != m_rowsBefore;
    m_rowsBefore.clear();
    if (changed)
        emit uploadListChanged();
}

TFormInfo* TPortalPublisher::ProgressWindow() const
{
    return m_forms.Get<TFormInfo>();
}

bool TPortalPublisher::ShowPublisher(bool onlyNewer)
{
    TFormTavoFTP* ftp = Window();
    if (!ftp)
        return false;
    int selected = 0;
    if (onlyNewer) {
        selected = ftp->ListViewFilenamesSelectNewer();
    } else {
        for (TUploadRow& row : ftp->list.view.rows)
            row.selected = row.checked = true;
        selected = ftp->list.Count();
        ftp->ListViewFilenamesRefresh();
    }
    ShowTimedMessage(filesToPublish(selected, ftp->list.Count()));
    // With nothing ticked, as when no file is newer, a window still open from an earlier command
    // is closed.
    if (selected == 0) {
        if (ftp->isVisible())
            ftp->close();
        return false;
    }
    ftp->FTPPrnrSetDefault(m_project.Prnr());
    ftp->show();
    ftp->raise();
    emit publisherShown(selected);
    return true;
}

bool TPortalPublisher::UploadProject()
{
    TFormTavoFTP* ftp = Window();
    if (!ftp)
        return false;
    ftp->ListViewFilenamesRefresh();
    // When the project cannot be set up on the server the window is shown, so the user can act
    // there, and nothing is sent.
    if (!ftp->FTPPrnrInit(m_project.Prnr())) {
        ftp->show();
        return false;
    }
    // The list keeps the rows of earlier publishes, ticked when they went;
    // what goes now is what is newer than the server's copy.
    for (TUploadRow& row : ftp->list.view.rows)
        row.checked = false;
    const int selected = ftp->ListViewFilenamesSelectNewer();
    emit userInfo(filesToPublish(selected, ftp->list.Count()));
    ShowTimedMessage(filesToPublish(selected, ftp->list.Count()));
    if (ftp->CheckBoxCloseWhenReady->isChecked()) {
        const bool sent = ftp->Publishupdate();
        emit published(sent);
        return sent;
    }
    ftp->show();
    ftp->raise();
    emit publisherShown(selected);
    return true;
}

int TPortalPublisher::MakeServerFolders(const QStringList& folders)
{
    TFormTavoFTP* ftp = Window();
    if (!ftp || !ftp->FTPPrnrInit(m_project.Prnr())) {
        ShowTimedMessage(QStringLiteral("Geen verbinding met de webserver"));
        return 0;
    }
    const QString location = ftp->EditFTPdir->text();
    int made = 0;
    for (const QString& folder : folders) {
        // Each level in turn; a folder that is there already counts.
        QString path = location;
        bool ok = true;
        // For the folder "a/b" this lists location/a and then location/a/b, making the level whose
        // listing fails.
        for (const QString& segment : folder.split(u'/', Qt::SkipEmptyParts)) {
            path += u'/' + segment;
            QList<FtpEntry> entries;
            // MakeDir stands left of `ok`, so a deeper level is still tried after an earlier one
            // failed; the folder then does not count as made.
            if (!ftp->IdFTP1.List(path, entries))
                ok = ftp->IdFTP1.MakeDir(path) && ok;
        }
        made += ok ? 1 : 0;
    }
    return made;
}

int TPortalPublisher::RemoveServerFiles(const QStringList& targets)
{
    TFormTavoFTP* ftp = Window();
    if (!ftp || !ftp->FTPPrnrInit(m_project.Prnr()))
        return 0;
    const QString location = ftp->EditFTPdir->text();
    int removed = 0;
    for (const QString& target : targets)
        removed += ftp->IdFTP1.DeleteFile(location + u'/' + target) ? 1 : 0;
    return removed;
}

bool TPortalPublisher::PublishToFolder(const QString& serverFolder)
{
    TFormTavoFTP* ftp = Window();
    if (!ftp)
        return false;
    ftp->ListViewFilenamesRefresh();
    ftp->FTPPrnrSetDefault(serverFolder);
    const bool sent = ftp->PublishAuto();
    emit published(sent);
    return sent;
}

bool TPortalPublisher::PublishOneFile(const QString& file, const QString& target, const QString& prnr)
{
    TFormTavoFTP* ftp = Window();
    if (!ftp)
        return false;
    ftp->list.UploadlistClear();
    ftp->list.UploadlistAdd(file, target);
    ftp->ListViewFilenamesRefresh();
    ftp->FtpPrnrSet(prnr);
    ftp->show();
    if (ftp->Tryconnect(ftp->EditFTPdir->text()))
        ftp->Publishupdate();
    // A reference to the run's own text: clearing it keeps the next run from reporting this
    // summary again. It is handled after a failed connection too.
    QString& summary = PublisherRunState().Loguploadstr;
    if (!summary.isEmpty()) {
        ftp->userinfo(summary);
        LogLine(summary);
        summary.clear();
    }
    return true;
}

void TPortalPublisher::PublishFile(const QString& file)
{
    if (!PublishOneFile(file, QFileInfo(LocalPath(file)).fileName(), m_project.Prnr()))
        return;
    // Window() is not null here, since PublishOneFile has just returned true.
    if (Window()->CheckBoxCloseWhenReady->isChecked())
        ShowTimedMessage(QStringLiteral("Finished publishing"));
}

} // namespace tavo
