#pragma once

// General, file, path-template and shell routines of the older programs.
// Most are the newer library's own; what the older programs do differently
// or alone is declared below the re-exports.

#include "foundation/dates.h"
#include "foundation/files.h"
#include "foundation/lists.h"
#include "foundation/pathtemplates.h"
#include "foundation/shell.h"
#include "foundation/strings.h"
#include "foundation/userlog.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

namespace legacy {

using tavo::BitsToMaskLetters;
using tavo::CleanFileName;
using tavo::CopyFileOverwrite;
using tavo::CutField;
using tavo::CutWord;
using tavo::Date1900;
using tavo::DebugTrace;
using tavo::DeleteFileWarn;
using tavo::DmyShortStrToDate;
using tavo::DmyStrToDate;
using tavo::ElapsedSinceLabel;
using tavo::EnsureTrailingChar;
using tavo::ExtractFileNameNoExt;
using tavo::FileInUse;
using tavo::FileSyncNewest;
using tavo::FirstMatchInDir;
using tavo::FirstWord;
using tavo::FloatToStrEmpty;
using tavo::GetAssociatedProgram;
using tavo::GetEnvVar;
using tavo::GetHomeFolder;
using tavo::GetTempDir;
using tavo::GetVekAllUsersAppDataPath;
using tavo::GetWindowsUserName;
using tavo::IncTrailingNumber;
using tavo::IsUpperAt;
using tavo::LowerStr;
using tavo::MergeOptionLetters;
using tavo::PhoneChars;
using tavo::PosText;
using tavo::PrintableAscii;
using tavo::SelectFolder;
using tavo::ShellOpenHidden;
using tavo::ShellOpenMaximized;
using tavo::SplitAtText;
using tavo::StringsAddArray;
using tavo::StrToFloatZero;
using tavo::TextAfter;
using tavo::TextBefore;
using tavo::TextBetween;
using tavo::TextBetweenWithMarks;
using tavo::TrimLeadingChar;
using tavo::TrimLeadingSpaces;
using tavo::TrimTrailingChar;
using tavo::TwoDigits;
using tavo::UpperStr;
using tavo::YmdStrToDate;

// The older names of newer routines.
inline QString CopyFromPos(const QString& AText, int APosition)
{
    return tavo::CopyToEnd(AText, APosition);
}
inline void StartTimeReset()
{
    tavo::StopwatchStart();
}
inline QString StripPathDelimiters(const QString& APath)
{
    return tavo::TrimPathDelimiters(APath);
}
inline QString CopyFileLogged(const QString& ASource, const QString& ATarget, bool AFailIfExists)
{
    return tavo::CopyFileForced(ASource, ATarget, AFailIfExists);
}

// ---- texts ----

// The last token of the text: the part after the last separator, a trailing
// double-quoted part taken whole (separators inside it do not count). The
// text keeps the part before that separator. Without a separator the token
// is the whole text and the text becomes empty. Leading blanks are removed
// first.
QString SplitLastToken(QString& AText, QChar ASeparator);

// The time since StartTimeReset as "hh:nn:ss:zzz".
QString ElapsedTimeStr();

// ---- rectangles ----

// Moves the rectangle by the point.
void OffsetRectByPoint(QRect& ARect, const QPoint& APoint);
// Every side multiplied by the factor, truncated toward zero.
void ScaleRectBy(QRect& ARect, double AFactor);

// ---- path templates ----

// The older programs' placeholders: the newer fifteen, with
// %ApplicationFirstname% (the program file's name) after
// %ApplicationNameIni%, and %AppDataLocalRV% and %AppDatalocal% in place of
// %LocalAppDataRV% and %LocalAppData%.
const std::vector<tavo::PathPlaceholder>& PathPlaceholders();
void EnvironmentVariablesExpand(QString& AText);
// Expands the one placeholder of that name (ignoring case) in the text.
void ExpandVariable(const QString& AName, QString& AText);
QString ExpandVariables(const QString& ATemplate);

// The program file's name without folder and extension, as it is written.
QString GetApplicationFirstname();
// "%appdata%\%publisher%\%ApplicationFirstname%\%ApplicationFirstname%.ini"
// expanded.
QString GetAppUserIniName();

// ---- files ----

// The files under the folder (and its sub-folders when ARecurse), as
// ListFilesRecursive of the newer library; a missing folder shows "Niets te
// vinden (mask) in directory folder" and adds nothing.
void ListFilesRecursive(const QString& AFolder, const QString& AMask, QStringList& AList, bool ARecurse);
// The number of files ListFilesRecursive finds with recursion.
int CountFilesRecursive(const QString& AFolder, const QString& AMask);

// ---- shell ----

// The text of a shell error code, in the older programs' Dutch and German;
// "Er is een onbekende fout opgetreden (n)" for other codes.
QString ShellExecuteErrorText(int ACode);

// Asks for the folder behind the Tavodrive (K:) while K:\AppData is
// missing, as the newer routine does; a cancelled choice returns false.
using tavo::SubstTavoDrive;

} // namespace legacy
