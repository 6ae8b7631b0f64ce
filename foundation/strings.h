#pragma once

// Small text routines used all over the programs. Each one's exact rule
// (which side of a marker, which case comparison, what an empty input gives)
// is relied on by its callers; the comments state it.
//
// Conventions:
// - Character positions count from 1; "the text from position p" is the
//   characters p to the end; a position past the end gives "".
// - Ignoring case means both sides are first converted with UpperStr.
// - A search that finds nothing yields position 0; searching for an empty
//   text finds nothing.
// - Arguments taken by non-const reference are in/out texts of the caller.

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

namespace tavo {

// ---- case, search and pieces of text ----

// Unicode upper / lower case, one character for one character, so that a
// position in the converted text is the same position in the original.
QString UpperStr(const QString& text);
QString LowerStr(const QString& text);

// 1-based position of the first occurrence of substring in text, ignoring
// case; 0 when absent or when substring is empty.
int PosText(const QString& substring, const QString& text);

// The text after the first occurrence of marker (ignoring case); the default
// when the marker does not occur.
QString TextAfter(const QString& marker, const QString& text, const QString& defaultText);
// The text before the first occurrence of marker (ignoring case); the default
// when the marker does not occur.
QString TextBefore(const QString& marker, const QString& text, const QString& defaultText);
// The part after the last non-overlapping occurrence of marker (case
// sensitive); the whole text when absent; "" for an empty marker. The third
// argument has no effect (callers pass the text itself).
QString TextAfterLast(const QString& marker, const QString& text, const QString& unused = QString());
// The text with only the first occurrence of what (case sensitive) replaced.
QString ReplaceFirst(QString text, const QString& what, const QString& with);
// The text between the first start marker and the first end marker after it,
// compared in lower case; "" when either is missing.
QString TextBetween(const QString& text, const QString& startMarker, const QString& endMarker);
// startMarker + TextBetween(...) + endMarker, also when the inner part is "".
QString TextBetweenWithMarks(const QString& text, const QString& startMarker, const QString& endMarker);
// Case sensitive. Replaces StrStart ... StrEnd (both included) by SubstStr,
// StrEnd being sought from the last character of StrStart on; trailing blanks
// of the result are removed. The text unchanged when either marker is absent.
QString ReplaceBetween(const QString& text, const QString& strStart, const QString& strEnd,
                       const QString& substStr);
// Seeks UpperStr(key), case sensitive, in `before`. When found: rest := the
// text after it, key := the matched characters, before := the text before it.
// When not found nothing changes. Cuts a path template at "#PRNR#".
void SplitAtText(QString& before, QString& key, QString& rest);
// The text from the 1-based index (index below 1 counts as 1).
QString CopyToEnd(const QString& text, int index);
// The characters before the first blank; the whole text without a blank.
QString FirstWord(const QString& text);
// The characters after the last blank; the whole text without a blank.
QString LastWord(const QString& text);
// File name without folder ("\", "/" or a drive ":") and without extension.
QString ExtractFileNameNoExt(const QString& path);
// The part of a URL before its last "/"; "" without one.
QString UrlPath(const QString& url);
// The part after the last "/"; the whole URL without one.
QString UrlFileName(const QString& url);
// The extension (with its dot) of UrlFileName; "" without one.
QString UrlFileExt(const QString& url);
// The path up to and including its n-th separator ("\" or "/") when at least
// two characters follow it; otherwise the whole path. n <= 0 gives "" for a
// path of two or more characters.
QString PathHead(const QString& path, int n);

// ---- cutting fields ----

// Cuts the first field off `text` at `separator` (one character; a longer or
// empty separator never matches). Leading blanks of the text are dropped
// first. A field that starts with a double quote runs to the first separator
// after the closing quote; the quotes stay in the field. The text keeps what
// follows the separator, "" when there was none. A quote that is not closed
// takes the rest of the text as the field.
QString CutField(QString& text, const QString& separator);
// CutField with the blank as separator.
QString CutWord(QString& text);
// The number of CutField calls that empty a copy of the text ("" gives 0,
// blanks give 1, "a,b," gives 2).
int CountFields(const QString& text, const QString& separator);
// Splits a path list into `list` (appended). With "\\" in the text the
// parts are cut at "\" and a leading "\\" stays on its part
// ("\\server\share\dir" gives "\\server", "share", "dir"); otherwise ";" and
// "\" both separate lines.
void SplitPathList(const QString& text, QStringList& list);
// Replaces every "%1" by value, then renames "%2".."%9" to "%1".."%8", so
// repeated calls fill placeholders from left to right.
void FillNextParam(QString& text, const QString& value);
// For every line "#NAME=value" of the list (starting with "#", holding "="),
// in order, replaces every occurrence of "#NAME" in the text by value (case
// sensitive; later lines see earlier replacements).
QString ReplaceListVars(const QString& text, const QStringList& list);
// Each character of `chars`, in order, is replaced everywhere by replacement.
QString ReplaceCharsBy(const QString& text, const QString& chars, const QString& replacement);
// Every double quote becomes a single quote.
QString DoubleToSingleQuotes(const QString& text);
// prefix + text with every separator replaced by joiner + suffix:
// ("a,b", ",", "('", "','", "')") gives "('a','b')". A plain text join: only
// for values the program itself made (project numbers, status letters); user
// text reaches a database only as a bound parameter.
QString SqlInList(const QString& text, const QString& separator, const QString& prefix, const QString& joiner,
                  const QString& suffix);
// An empty text becomes value; otherwise text + separator + value.
void AddWithSeparator(QString& text, const QString& value, const QString& separator);
// Appends every text of the array in order.
void StringsAddArray(QStringList& list, const QStringList& array);

// ---- trimming and filtering ----

QString TrimLeadingChar(const QString& text, QChar ch);
QString TrimTrailingChar(const QString& text, QChar ch);
QString TrimLeadingSpaces(const QString& text);
QString TrimTrailingSpaces(const QString& text);
// Appends ch unless the text already ends with it ("" becomes ch).
QString EnsureTrailingChar(const QString& text, QChar ch);
// Removes one trailing "\" (or "/"), then every leading "\".
QString TrimPathDelimiters(const QString& text);
// Keeps the characters that occur in `allowed`.
QString KeepChars(const QString& text, const QString& allowed);
// Keeps the characters with codes 32 to 126.
QString PrintableAscii(const QString& text);
// Keeps the characters of "+-0123456789".
QString PhoneChars(const QString& text);
bool IsDigitChar(QChar ch);
// "A"/"a" gives 1 ... "Z"/"z" 26; any other character -1.
int LetterNumber(QChar ch);
// The number as an unsigned 16-bit value, its last two decimal digits,
// padded with "0" (2024 gives "24", 5 gives "05").
QString TwoDigits(int number);
// The next number of a numbered name, keeping the total length:
// "A007" -> "A008", "AB99" -> "A100", "A000" -> "A1", "ABC" -> "AB1", "" -> "1".
QString IncTrailingNumber(const QString& text);
// "" for exactly 0; otherwise the general format (15 significant digits) with
// the program-wide decimal separator.
QString FloatToStrEmpty(double value);
// 0 for ""; otherwise the text read with the program-wide decimal separator;
// EConvertError when it is no number.
double StrToFloatZero(const QString& text);
// The text in Windows-1252 with a leading length byte (characters without a
// code there become "?"); more than 255 characters raise
// EShortStringConvertError.
QByteArray StrToShortString(const QString& text);

} // namespace tavo
