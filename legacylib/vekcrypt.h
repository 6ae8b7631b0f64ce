#pragma once

// Password encoding, GUIDs and version information of the older programs:
// the newer routines. The older encoding's quirks (a last character that is
// not looked at, undefined tags) are not kept: values written by the older
// programs, "0001" with hexadecimal pairs or plain text, read the same.

#include "foundation/guid.h"
#include "foundation/tcrypt.h"
#include "foundation/versioninfo.h"

namespace legacy {

using tavo::ReadFileVersionInfo;
using tavo::TCrypt;
using tavo::TFileVersionInfo;
using tavo::TGuidEx;

} // namespace legacy
