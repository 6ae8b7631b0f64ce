#pragma once

// List-box, check-list, value-list, keyboard-state and clipboard routines.
// A list box and a check-list box are QListWidgets (a check-list's items are
// checkable); a value-list editor is a two-column QTableWidget (key, value).

#include <QString>
#include <QStringList>

class QListWidget;
class QTableWidget;

namespace tavo {

void ListBoxMoveUp(QListWidget* list);
void ListBoxMoveDown(QListWidget* list);
void ListBoxSelectAll(QListWidget* list, bool selected);

void CheckListCheckAll(QListWidget* list);
void CheckListUncheckAll(QListWidget* list);
int CheckListCheckedCount(QListWidget* list);
// Item i is checked exactly when the letter "A" + i occurs (upper case only).
void CheckListFromLetters(QListWidget* list, const QString& text);
QString CheckListToLetters(QListWidget* list);
// Item i-1 checked when character i is on, for i up to the smaller of item
// count and text length; later items stay as they are.
void CheckListFromCaseMask(QListWidget* list, const QString& text);

// The value of the row with the key (ignoring case): true, value set; false
// and value "<value> niet gevonden in Drive:Nodrive" otherwise.
bool ValueListLookup(QTableWidget* editor, const QString& key, QString& value);

// Keyboard state of the current input.
bool CtrlDown();
bool ShiftDown();
bool AltDown();

void CopyTextToClipboard(const QString& text);
// Puts the files on the clipboard as a file list (names joined with the
// character 0, each quoted first when `quote` is set); an empty list puts
// nothing.
void CopyFilesToClipboard(const QStringList& files, bool quote);
// Puts a prepared zero-separated name list on the clipboard: as file URLs
// (text/uri-list, and the copied-files form file managers paste) and as text.
void SetClipboardFileList(const QString& nameList);

} // namespace tavo
