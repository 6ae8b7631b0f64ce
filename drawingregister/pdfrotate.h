#pragma once

// Turning every page of a PDF file by quarter turns with the external PDF
// tool (pdftk). The file is renamed to its "~" copy, the tool writes the
// turned pages under the file's own name, and the "~" copy is deleted only
// when the tool ended well and its output is a whole PDF; otherwise the
// original comes back under its own name.

#include <QString>
#include <QStringList>

#include <functional>

namespace tavo {

// The quarter turns: 1 right (clockwise), 2 half, 3 left.
struct TPdfRotateSettings
{
    // The tool; a bare name is looked up on the PATH.
    QString Tool = QStringLiteral("pdftk");
    QString ParamRotateRight = QStringLiteral("\"%1\" cat 1-endright output \"%2\"");
    QString ParamRotateBottom = QStringLiteral("\"%1\" cat 1-enddown output \"%2\"");
    QString ParamRotateLeft = QStringLiteral("\"%1\" cat 1-endleft output \"%2\"");
    // How long the tool may run, and how long a file in use is waited for.
    int TimeoutMs = 60000;
    int InUseWaitMs = 5000;
};

// Folder + "~" + name.
QString TildeName(const QString& AFile);

// The tool's arguments: the template split like a command line (quotes keep
// blanks together), then the first "%1" (any case) replaced by `ATilde` and
// the first "%2" by `AFile`, each inside its own argument, so a file name is
// always one argument whatever characters it holds.
QStringList RotateArguments(const QString& ATemplate, const QString& ATilde, const QString& AFile);

// The full path of the tool, "" when it cannot be found.
QString PdfToolPath(const TPdfRotateSettings& ASettings);

// What is missing to turn pages: "" when the tool is found, otherwise the
// tool's name followed by " not found".
QString PdfToolsMissingText(const TPdfRotateSettings& ASettings);

// Turns the pages. False with the reason in `AError`; the original file is
// then in place, unchanged. `AStatus` gets the waiting texts.
bool RotatePdfFile(const QString& AFile, int ACode, const TPdfRotateSettings& ASettings,
                   QString* AError = nullptr, const std::function<void(const QString&)>& AStatus = {});

// Whether the file looks like a whole PDF: the header at the start and the
// end-of-file mark near the end.
bool LooksLikeCompletePdf(const QString& ALocalFile);

} // namespace tavo
