#pragma once

// "PDF verzamelen": one PDF made of the PDF files the selected collection
// items link to, joined by the external PDF toolkit (pdftk, "cat output").
// The toolkit runs as a process with an argument list and is waited for; it
// writes beside the output under a temporary name, which becomes the output
// only when the run succeeded, so a failed join leaves nothing under the
// final name (an older result stays as it was).

#include <QString>
#include <QStringList>

namespace tavo {

struct TPdfJoinResult
{
    bool ok = false;
    int added = 0;
    QStringList lines; // "ok:<description>|<link>" or "niet toegevoegd: <link>", then the command
    QString error;     // why the join failed
};

// One input: the item's description and its link (a path as the programs
// store it).
struct TPdfJoinItem
{
    QString description;
    QString link;
};

// The toolkit: "pdftk" from the program's folder when it lies there, else
// from the search path.
QString PdfToolkitProgram();

// Joins the items whose link is an existing ".pdf" (any case) into `output`
// (a local path); others are listed as not added. Nothing to join is a
// failure. `timeoutMs` bounds the wait for the toolkit.
TPdfJoinResult JoinPdfFiles(const QList<TPdfJoinItem>& items, const QString& output,
                            const QString& program = PdfToolkitProgram(), int timeoutMs = 60000);

} // namespace tavo
