#pragma once

#include <QString>

namespace tavo::detail {

// The local path of a path text in Windows form ("K:\Appdata\x"), for the file
// routines of this library. Kept in one place so every routine maps alike.
QString localFile(const QString& path);

} // namespace tavo::detail
