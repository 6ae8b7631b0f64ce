#pragma once

#include <QByteArray>

namespace tavotest {

// The start of an ELF program file, enough for the desktop to call it a program.
inline QByteArray elfHeader()
{
    QByteArray h("\x7f"
                 "ELF\x02\x01\x01",
                 7);
    h.append(9, '\0');
    h.append("\x02\x00\x3e\x00", 4);
    h.append(200, '\0');
    return h;
}

} // namespace tavotest
