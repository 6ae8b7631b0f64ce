#pragma once

// Streams: the document categories of a project, one tab of the main window
// each, and the names of their folders. The names are compared
// case-sensitively unless said.

#include <QString>

namespace tavo {

inline constexpr const char* kStreamProjecten = "Projecten";
inline constexpr const char* kStreamContacten = "Contacten";
inline constexpr const char* kStreamActies = "Acties";
inline constexpr const char* kStreamIngekomen = "Ingekomen";
inline constexpr const char* kStreamUitgegaan = "Uitgegaan";
inline constexpr const char* kStreamCorrespondentie = "Correspondentie";
inline constexpr const char* kStreamTekeningen = "Tekeningen";

// Whether the stream is the incoming documents ("Ingekomen"). The stream
// label compares exactly; the filing folders take the tab's name in any case.
inline bool IsIncomingStream(const QString& stream, Qt::CaseSensitivity cs = Qt::CaseSensitive)
{
    return stream.compare(QLatin1String(kStreamIngekomen), cs) == 0;
}

} // namespace tavo
