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
    void IniReadVars(TCustomIniFile* Ini) override;
    void Tell(QStringList& Astrings) const;
    void Test(QStringList& Astrings) const;
};

class TTavoCompany : public tavo::TTavoCompany
{
public:
    void IniReadVars(TCustomIniFile* Ini) override;
};

class TTavoUser : public tavo::TTavoUser
{
public:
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

// The import folder: %HomeDrive%%Homepath%\Documents\Tavoport when that
// folder exists, else MyTavoPort stays as it is.
void MyTavoPortInit(TTavoUser& AUser);
// MyTavoPort expanded. When that folder does not exist the user picks one,
// starting in the Documents folder; a confirmed choice is kept in
// MyTavoPort. A cancelled choice returns the start folder and keeps nothing.
QString GetMyTavoPort(TTavoUser& AUser);

} // namespace legacy
