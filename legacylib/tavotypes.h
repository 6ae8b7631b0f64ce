#pragma once

// The settings records of the older programs (the drawing register and the
// hours registration). They read and write the same files as the newer
// records and share their code; what differs is written here:
//
// - TTavoSystem: no work root and no chart folders in its listing and check;
//   Historyroot wins over Historieroot; reading does not change the run's
//   database driver.
// - TTavoCompany: a file without CompanyDataPath keeps the current network
//   settings file (the newer record falls back to k:\Appdata\netwtavo.ini).
// - TTavoUser: no search engine, display mode, auto-trash or leave time; the
//   writer adds no [Lastwrite], [MyLeaveTime] or [Displaymode]; the import
//   index has three columns; no notice about unset file locations.
//
// The work root, chart folders and the newer user fields are still members
// (they come with the shared record) but the older records never read,
// write, list or check them.
//
// The records add no fields: the run's own values are the settings objects
// (tavo::TProgramSettings), and an older record is made over one of them
// only to read, write or list it with the older rules (ReadWithOlderRules).

#include "settings/settingsobjects.h"
#include "settings/tavocompany.h"
#include "settings/tavosystem.h"
#include "settings/tavouser.h"

#include <QString>
#include <QStringList>

namespace legacy {

using tavo::CheckSettingValue;
using tavo::TCustomIniFile;

class TTavoSystem : public tavo::TTavoSystem
{
public:
    TTavoSystem() = default;
    // The shared record's values, seen with the older rules.
    explicit TTavoSystem(const tavo::TTavoSystem& record) : tavo::TTavoSystem(record) {}

    using tavo::TTavoSystem::IniReadVars;
    // The run's database is never handed on: its driver stays as it was.
    void IniReadVars(TCustomIniFile* Ini, tavo::TDatabaseRun* database) override;
    void Tell(QStringList& Astrings) const;
    void Test(QStringList& Astrings) const;
};

class TTavoCompany : public tavo::TTavoCompany
{
public:
    TTavoCompany() = default;
    // The shared record's values, seen with the older rules.
    explicit TTavoCompany(const tavo::TTavoCompany& record) : tavo::TTavoCompany(record) {}

    void IniReadVars(TCustomIniFile* Ini) override;
};

class TTavoUser : public tavo::TTavoUser
{
public:
    TTavoUser() = default;
    // The shared record's values, seen with the older rules.
    explicit TTavoUser(const tavo::TTavoUser& record) : tavo::TTavoUser(record) {}

    void IniReadVars(TCustomIniFile* Ini) override;
    void IniWriteVars(TCustomIniFile* Ini) const override;

    // [ImportIndex] IndexIgnore, IndexPrnr, IndexAut. Reading a missing file
    // gives 0, -1, -1 without a notice; writing leaves a missing file alone.
    void IniReadImportIndex(const QString& Afilename, qint32& IndexNotInDir, qint32& IndexPrnr,
                            qint32& IndexAut) const;
    void IniWriteImportIndex(const QString& Afilename, qint32 IndexNotInDir, qint32 IndexPrnr,
                             qint32 IndexAut) const;

    // The listing lines; the password lines carry no value. Tell marks its
    // first line with ";".
    void Tell(QStringList& Astrings) const;
    void Test(QStringList& Astrings) const;
};

// Reads into a settings object with the older record's rules: the read
// starts from the object's values, so that reading several files in turn
// lets the later file win key by key, and the object tells one change.
template <typename Older, typename Object, typename Read> void ReadWithOlderRules(Object& object, Read&& read)
{
    Older record(object.Get());
    read(record);
    object.Set(record);
}

// The import folder: %HomeDrive%%Homepath%\Documents\Tavoport when that
// folder exists, else MyTavoPort stays as it is.
void MyTavoPortInit(TTavoUser& AUser);
// MyTavoPort expanded. When that folder does not exist the user picks one,
// starting in the Documents folder; a confirmed choice is kept in
// MyTavoPort. A cancelled choice returns the start folder and keeps nothing.
QString GetMyTavoPort(tavo::TTavoUser& AUser);
// The same for the run's user; the choice is written after the dialog, so
// a change made while it was open is kept (tavo::AskMyTavoPort).
QString GetMyTavoPort(tavo::TUserSettings& AUser);

} // namespace legacy
