#include "settings/settingsobjects.h"

namespace tavo {

namespace {

TProgramSettings*& installed()
{
    static TProgramSettings* current = nullptr;
    return current;
}

} // namespace

TProgramSettings::TProgramSettings(QObject* parent) : QObject(parent), m_previous(installed())
{
    installed() = this;
}

TProgramSettings::~TProgramSettings()
{
    // Objects end in the reverse order of their making; one that ends out of
    // turn is taken out of the chain where it stands.
    if (installed() == this) {
        installed() = m_previous;
        return;
    }
    for (TProgramSettings* later = installed(); later; later = later->m_previous) {
        if (later->m_previous == this) {
            later->m_previous = m_previous;
            break;
        }
    }
}

TProgramSettings& ProgramSettings()
{
    if (TProgramSettings* current = installed())
        return *current;
    // Made on first use and never taken apart: the run's end leaves it to the
    // process, as it does the windows.
    static auto* whole = new TProgramSettings;
    return *whole;
}

} // namespace tavo
