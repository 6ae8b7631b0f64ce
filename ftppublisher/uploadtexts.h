#pragma once

// The fixed texts of the upload list and the "Laatste update" page of the
// publisher window, kept in one place for the widgets that show them.

namespace tavo::uploadtexts {

// Popup menu of the upload list.
inline constexpr const char* kDeleteSelected = "&Wis uit verzendlijst";
inline constexpr const char* kDeleteAll = "Lijst Legen";
inline constexpr const char* kFilesImport = "Bestanden import";
inline constexpr const char* kFilesExport = "Bestanden export";
inline constexpr const char* kSelectToUpdate = "Selecteer te updaten";
// The window's "&Files" menu.
inline constexpr const char* kCalculateFilesizes = "&Bereken bestandsgrootte";
inline constexpr const char* kConvertToDT = "&ActionConvertToDT";
inline constexpr const char* kConvertToDTHint = "Translate ISODT to DT";
// The export folder dialog.
inline constexpr const char* kExportDialogTitle = "FileExport";
inline constexpr const char* kExportDialogFolder = "c:\\temp";
// The "Laatste update" page.
inline constexpr const char* kLastUpdatePage = "Laatste update";
inline constexpr const char* kDocsColumnDocument = "Document";
inline constexpr const char* kDocsColumnServerDate = "Date on server";
inline constexpr const char* kDocsSaveToPubl = "Save to Publ";
inline constexpr const char* kDocsLoadFromPubl = "Load from Publ";

} // namespace tavo::uploadtexts
