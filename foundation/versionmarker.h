#pragma once

// Version information of our own programs. Linux program files have no version
// resource, so each program carries a marker of recognisable bytes that
// ReadFileVersionInfo finds in any program file, also in one that is not
// running (the update check compares the program on the file server with the
// one installed):
//
//   \x01 "TAVOVERSIONINFO" \x02 key=value \n key=value \n ... \x03
//
// Keys are the version string names of TFileVersionInfo (FileVersion,
// ProductVersion, ProductName, CompanyName, ...) and, for the fixed part,
// FileType, FileSubtype, FileFlags and FileFlagsMask as numbers. Values hold no
// line break and no \x01 to \x03 bytes.
//
// Declare the marker once per program, in its main source file, with the
// version the build gives it, for example
//
//   TAVO_DECLARE_VERSION_MARKER(TAVO_PROGRAM_VERSION);
//   TAVO_DECLARE_VERSION_MARKER_WITH(TAVO_PROGRAM_VERSION, "ProductName=Tavo\nCompanyName=Velkaro\n");
//
// where the program's CMake target defines TAVO_PROGRAM_VERSION from the project
// version ("1.0.0.0"). The array is kept by the compiler and the linker even
// though nothing refers to it.

#define TAVO_VERSION_MARKER_BEGIN                                                                            \
    "\x01"                                                                                                   \
    "TAVOVERSIONINFO"                                                                                        \
    "\x02"
#define TAVO_VERSION_MARKER_END "\x03"

#define TAVO_VERSION_MARKER_TEXT(version, extra)                                                             \
    TAVO_VERSION_MARKER_BEGIN "FileVersion=" version "\n"                                                    \
                              "ProductVersion=" version "\n" extra TAVO_VERSION_MARKER_END

// The marker is also handed to RegisterRunningVersionMarker, so that the
// running program knows its own version without reading its program file.
#define TAVO_DECLARE_VERSION_MARKER_WITH(version, extra)                                                     \
    [[gnu::used]] static const char tavo_version_marker[] = TAVO_VERSION_MARKER_TEXT(version, extra);        \
    [[maybe_unused]] static const bool tavo_version_marker_registered =                                      \
        ::tavo::RegisterRunningVersionMarker(tavo_version_marker)

#define TAVO_DECLARE_VERSION_MARKER(version) TAVO_DECLARE_VERSION_MARKER_WITH(version, "")

// A program of the suite: its name (the program file's), the product and
// what it does, with the maker and the rights line of the about box, as the
// version window lists them.
#define TAVO_DECLARE_PROGRAM_VERSION_MARKER(version, file, product, description)                             \
    TAVO_DECLARE_VERSION_MARKER_WITH(version, "ProductName=" product "\n"                                    \
                                              "FileDescription=" description "\n"                            \
                                              "InternalName=" file "\n"                                      \
                                              "OriginalFileName=" file "\n"                                  \
                                              "CompanyName=Velkaro\n"                                        \
                                              "LegalCopyRight=\xC2\xA9"                                      \
                                              " Velkaro - alle rechten voorbehouden\n")

namespace tavo {
// Remembers the running program's own marker (TAVO_DECLARE_VERSION_MARKER
// calls it); RunningProgramVersion (foundation/versioninfo.h) reads it.
bool RegisterRunningVersionMarker(const char* marker);
} // namespace tavo
