/*
 * Holds the last told project text, number and storage index beside the live values in the user's
 * settings and the clouds, and turns the differences into signals. The setters write the live
 * value first, and Update then compares and tells, called directly or through the settings'
 * changed signal. The getters read the live values, so they can run ahead of the last signals.
 */
#include "settings/currentproject.h"

#include "settings/clouds.h"
#include "settings/projectfolders.h"
#include "settings/settingsobjects.h"

namespace tavo {

TCurrentProject::TCurrentProject(TUserSettings& user, TMyclouds& clouds, QObject* parent)
    : QObject(parent), m_user(user), m_clouds(clouds), m_text(user.Get().MyLastProject),
      m_prnr(PrnrOfProjectText(m_text)), m_storage(clouds.CurrentCloudIndex)
{
    // A last project written elsewhere (the settings dialog, a settings file
    // read again) is the project from then on, and told as such.
    connect(&m_user, &TUserSettings::changed, this, &TCurrentProject::Update);
}

QString TCurrentProject::ProjectText() const
{
    return m_user.Get().MyLastProject;
}

QString TCurrentProject::Prnr() const
{
    return PrnrOfProjectText(m_user.Get().MyLastProject);
}

int TCurrentProject::Storage() const
{
    return m_clouds.CurrentCloudIndex;
}

void TCurrentProject::SetProject(const QString& projectText)
{
    // The user's change tells it.
    m_user.Edit()->MyLastProject = projectText;
}

void TCurrentProject::SetStream(const QString& stream)
{
    if (stream == m_stream)
        return;
    m_stream = stream;
    // A flag, because m_stream is already overwritten here and Update has no old stream to compare
    // with.
    m_streamChanged = true;
    Update();
}

void TCurrentProject::SetStorage(int index)
{
    if (index < 0 || index >= kCloudCount)
        return;
    m_clouds.CurrentCloudIndex = index;
    Update();
}

void TCurrentProject::ChooseStorage(const QString& prnr)
{
    m_clouds.SetBestCloud(prnr, m_stream);
    Update();
}

QString TCurrentProject::StreamPath(const QString& root, const QString& prnr)
{
    const QString path = GetCloudStreamPath(m_clouds, m_stream, root, prnr);
    Update();
    return path;
}

void TCurrentProject::Update()
{
    const QString text = m_user.Get().MyLastProject;
    const QString prnr = PrnrOfProjectText(text);
    const int storage = m_clouds.CurrentCloudIndex;
    const bool textChanged = text != m_text;
    const bool prnrChanged = prnr != m_prnr;
    const bool storageChanged = storage != m_storage;
    const bool streamChanged = m_streamChanged;
    // The new values are stored and the flag cleared before the first signal, so a slot that calls
    // back into Update finds nothing left to tell.
    m_text = text;
    m_prnr = prnr;
    m_storage = storage;
    m_streamChanged = false;
    if (textChanged)
        emit projectChanged(text);
    // From "1010 A" to "1010 B" the text changes but the number does not.
    if (prnrChanged)
        emit this->prnrChanged(prnr);
    if (streamChanged)
        emit this->streamChanged(m_stream);
    if (storageChanged)
        emit this->storageChanged(storage);
    if (textChanged || prnrChanged || streamChanged || storageChanged)
        emit changed();
}

} // namespace tavo
