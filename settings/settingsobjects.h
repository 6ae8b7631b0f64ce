#pragma once

// The settings records of a run as objects: the office's system settings
// (ThisSystem), the company's (ThisCompany) and the user's (ThisUser). A
// program makes one TProgramSettings and hands it, or the one record object a
// part needs, down to the parts that read them. Each object tells through
// `changed` when a change really altered its record, so that a feature that
// shows a setting follows it without polling. Beside them it holds the
// run's plain records (the data locations, the publication settings of the
// project's site and those of settings/runsettings.h).

#include "settings/clouds.h"
#include "settings/runsettings.h"
#include "settings/tavocompany.h"
#include "settings/tavopubl.h"
#include "settings/tavosystem.h"
#include "settings/tavouser.h"

#include <QObject>

namespace tavo {

// What the three record objects share: the signal.
class TSettingsObject : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    // Once for every edit or assignment that left the record different; an
    // edit that wrote the values already there says nothing.
    void changed();
};

// One settings record behind read access and change-telling edits.
template <typename Record> class TSettingsRecordObject : public TSettingsObject
{
public:
    // A change in progress: the record is written through it, and when it
    // ends (at the end of the statement for a temporary) `changed` is sent
    // if the record differs from what it was when the edit began.
    class TEdit
    {
    public:
        explicit TEdit(TSettingsRecordObject& owner) : m_owner(owner), m_before(owner.m_record) {}
        ~TEdit()
        {
            if (!(m_owner.m_record == m_before))
                emit m_owner.changed();
        }
        TEdit(const TEdit&) = delete;
        TEdit& operator=(const TEdit&) = delete;

        Record* operator->() const { return &m_owner.m_record; }
        Record& operator*() const { return m_owner.m_record; }

    private:
        TSettingsRecordObject& m_owner;
        const Record m_before;
    };

    using TSettingsObject::TSettingsObject;

    const Record& Get() const { return m_record; }

    // The whole record at once (after a settings file was read into a copy,
    // for example).
    void Set(const Record& record)
    {
        if (m_record == record)
            return;
        m_record = record;
        emit changed();
    }

    // `Edit()->Field = value;` or, for several fields at once,
    // `{ auto edit = object.Edit(); edit->A = a; edit->B = b; }`.
    TEdit Edit() { return TEdit(*this); }

private:
    Record m_record;
};

// The settings that are the same for every user of the office.
class TSystemSettings : public TSettingsRecordObject<TTavoSystem>
{
public:
    using TSettingsRecordObject::TSettingsRecordObject;
};

// The company's identity and addresses.
class TCompanySettings : public TSettingsRecordObject<TTavoCompany>
{
public:
    using TSettingsRecordObject::TSettingsRecordObject;
};

// The settings of the user of the run.
class TUserSettings : public TSettingsRecordObject<TTavoUser>
{
public:
    using TSettingsRecordObject::TSettingsRecordObject;
};

// The three record objects of a run. While one lives it is the run's own:
// ProgramSettings() answers it, and the one made before it comes back when
// it goes. A program makes one in main and hands it to its start-up; a test
// makes one to start from the values a program has at start.
class TProgramSettings : public QObject
{
    Q_OBJECT

public:
    explicit TProgramSettings(QObject* parent = nullptr);
    ~TProgramSettings() override;
    TProgramSettings(const TProgramSettings&) = delete;
    TProgramSettings& operator=(const TProgramSettings&) = delete;

    TSystemSettings ThisSystem;
    TCompanySettings ThisCompany;
    TUserSettings ThisUser;

    // The data locations; the cloud in use is MyClouds.CurrentCloudIndex and
    // the number of indexed clouds MyClouds.IndexedCloudCount.
    TMyclouds MyClouds;
    // The publication settings of the current project's site.
    TTavoPubl ThisPubl;
    TRunSwitches Switches;
    TRunFiles Files;
    TDatabaseRun Database;
    TThemeColours Colours;
    TDocumentSettings Documents;
    TPublicationSettings Publication;
    TLegacySettings Legacy;
    TOutsideAddresses Addresses;

private:
    TProgramSettings* m_previous = nullptr;
};

// The run's settings objects for code that is not handed them yet: the
// youngest TProgramSettings alive, else one that lives for the whole run.
TProgramSettings& ProgramSettings();

} // namespace tavo
