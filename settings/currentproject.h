#pragma once

// The project a program works on: its number, the stream of the tab in use
// and the data location (cloud) the project's folders are read from.
//
// It follows the user's settings: a last project set anywhere (the project
// box, the settings dialog, a settings file read again) is told at once.
// The number is the first word of the user's last project (the text the
// project box shows, "1010 Omschrijving"), so the saved setting and the
// number never disagree. The location is the run's cloud in use
// (TMyclouds::CurrentCloudIndex).
//
// The program that has a current project (the main window, the publishing
// run) owns one and hands it down; a part that reacts to a project change
// connects to its signals. Each signal fires once per real change: setting
// the value a part already has says nothing.

#include <QObject>
#include <QString>

namespace tavo {

class TMyclouds;
class TUserSettings;

class TCurrentProject : public QObject
{
    Q_OBJECT
public:
    TCurrentProject(TUserSettings& user, TMyclouds& clouds, QObject* parent = nullptr);

    // The project text, "" when no project is chosen.
    QString ProjectText() const;
    // Its number: the first word, normalised (PrnrOfProjectText).
    QString Prnr() const;
    // The storage stream of the current tab ("Tekst" for "Uitgegaan").
    QString Stream() const { return m_stream; }
    // The index of the cloud in use.
    int Storage() const;
    // The clouds the project's folders are on.
    TMyclouds& Clouds() const { return m_clouds; }

    // Makes the text the project (and the user's last project).
    void SetProject(const QString& projectText);
    void SetStream(const QString& stream);
    // Makes cloud `index` (0..9) the one in use; an index out of range is
    // ignored.
    void SetStorage(int index);
    // The cloud on which the project's folder of the current stream is, when
    // the one in use lacks it (TMyclouds::SetBestCloud).
    void ChooseStorage(const QString& prnr);
    // The folder of a stream root for a project on the clouds with the
    // current stream (GetCloudStreamPath); it may move to another cloud.
    QString StreamPath(const QString& root, const QString& prnr);

    // Tells what changed since the last signals, after the cloud in use was
    // set elsewhere (the clouds read again).
    void Update();

signals:
    void projectChanged(const QString& projectText);
    void prnrChanged(const QString& prnr);
    void streamChanged(const QString& stream);
    void storageChanged(int index);
    // Once after any of the above.
    void changed();

private:
    TUserSettings& m_user;
    TMyclouds& m_clouds;
    QString m_stream;
    // As last told.
    QString m_text;
    QString m_prnr;
    int m_storage = 0;
    bool m_streamChanged = false;
};

} // namespace tavo
