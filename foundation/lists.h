#pragma once

// String-list searches and option strings. Option strings keep a set of
// switches in one field: one letter per option ("A" + index), upper case when
// on, lower case (or absent) when off. Positions count from 1.

#include <QString>
#include <QStringList>

namespace tavo {

// String lists.
int IndexOfContaining(const QStringList& list, const QString& text);  // ignoring case; -1 when none
QString LineContaining(const QStringList& list, const QString& text); // "" when none
int IndexOfText(const QString& text, const QStringList& list);        // -1 also for an empty text
int IndexOfFirstWord(const QString& text, const QStringList& list);
// From the last line down to line 1, the first that starts with the text;
// 0 when none does (line 0 is not looked at), -1 for an empty list.
int LastIndexStartingWith(const QString& text, const QStringList& list);
// All lines, each preceded by a CR, in one message box with an OK button.
void ShowStrings(const QStringList& list);
// The lines, each followed by the character 0.
QString StringsToNullList(const QStringList& list);

// Option letters (ASCII case throughout).
bool IsUpperAt(const QString& text, int position);
bool HasUpperLetter(const QString& text, QChar letter);
void MergeOptionLetters(QString& options, const QString& letters);
void ToggleOptionLetters(QString& options, const QString& text);
QString InvertCase(const QString& text);
QString OrderOptionLetters(const QString& options, const QString& pattern);
QString BitsToMaskLetters(int number, const QString& mask);
QString ByteToBinaryStr(int number);
QString BitsToLetters(int number);

// A double quote in front and at the end unless already there.
QString EnsureQuoted(const QString& text);

} // namespace tavo
