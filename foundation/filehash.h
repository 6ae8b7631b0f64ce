#pragma once

#include <QString>
#include <stdexcept>

namespace tavo {

// Raised when a file exists but cannot be opened or read to the end.
class EFileReadError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The MD5 digest of the file's bytes as 32 upper-case hexadecimal digits; ""
// when the file does not exist. Opening or reading errors raise EFileReadError.
QString FileMD5Hex(const QString& file);

} // namespace tavo
