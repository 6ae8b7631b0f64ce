#pragma once

// Letters from Word templates without Word: a .dotx or .dotm template (or a
// .docx model) is opened as the zip package it is, its bookmarks and
// "#...#" placeholders are filled in the main document, headers and
// footers, and the result is written as a new .docx. A placeholder is
// found also when Word split it over several runs of a paragraph. Macros
// are never run: a macro template gives a document without its macros. A
// binary .dot is no package: it is converted with LibreOffice when that is
// installed, else refused with a message that says why. Any other file (no
// Word package, no binary Word file) is refused with a message, before any
// converter sees it. The filling is the module
// "tavoword.so", loaded when the first template is filled.

#include <QList>
#include <QPair>
#include <QString>

namespace tavo {

// One value: keys beginning "#blw" fill the bookmark of that name without
// the "#"s (or its alias); other keys are replaced as text everywhere. A
// vertical tab (character 11) or a line break in a value is a line break in
// the document.
using TWordValues = QList<QPair<QString, QString>>;

struct TWordFillResult
{
    bool ok = false;
    QString file;  // the document written
    QString error; // what went wrong, for the user
};

// Fills `templateFile` (local path) into `targetBase` + ".docx"; an existing
// file is never replaced (the result then fails). `aliases` maps bookmark
// names to the names the template uses ([BookmarkAlias]).
TWordFillResult WordFillTemplate(const QString& templateFile, const QString& targetBase,
                                 const TWordValues& values,
                                 const QList<QPair<QString, QString>>& aliases = {});

// The values of the memo form: lines "key=value"; a line without "=" is
// skipped.
TWordValues WordValuesFromLines(const QStringList& lines);

// The filling module and its entry point: the template filled into the
// package file `partFile` (`result.file` the document it is meant to become,
// `result.ok` when the part was written); the caller names the part.
inline constexpr const char* kWordModule = "tavoword.so";
inline constexpr const char* kWordFillSymbol = "tavoWordFill";
using WordFillFn = void (*)(const QString& templateFile, const QString& targetBase, const TWordValues& values,
                            const QList<QPair<QString, QString>>& aliases, const QString& partFile,
                            TWordFillResult& result);

} // namespace tavo
