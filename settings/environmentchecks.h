#pragma once

// Detection of the Tavodrive and the start-up problems of a run.

#include <QString>

#include <stdexcept>

namespace tavo {

struct TRunSwitches;

// Raised when the Appdata folder of the Tavodrive cannot be reached.
class ETavodriveNotReachable : public std::runtime_error
{
public:
    explicit ETavodriveNotReachable(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// The Tavodrive as configured, without checking that it is reachable: the
// environment variable tavodrive when set, else "k:" when "k:\Appdata"
// exists, else the expansion of "%TAVODRIVE%".
QString ConfiguredTavodrive();

// The Tavodrive (a drive letter with colon, or a folder). Raises
// ETavodriveNotReachable ("getTAVODRIVE (%s) niet bereikbaar !") when its
// Appdata folder does not exist.
QString getTAVODRIVE();

// True when the Tavodrive's root folder exists; raises as getTAVODRIVE does.
bool TavoDriveAvailable();

// Sets the Tavodrive bit of the switches' EnvironmentFlags when the Tavodrive's Appdata
// folder does not exist. Never raises.
void CheckTavoDriveAppdata(TRunSwitches& switches);

// The text that ShowEnvironmentErrors shows for the switches' EnvironmentFlags.
QString EnvironmentErrorsText(const TRunSwitches& switches);

// Shows the start-up problems in one information box with a Cancel button.
// Never raises.
void ShowEnvironmentErrors(const TRunSwitches& switches);

} // namespace tavo
