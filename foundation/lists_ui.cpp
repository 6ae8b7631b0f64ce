/*
 * Moves, selects and checks list items, looks up table values, reads modifier keys and fills the
 * clipboard, keeping no state of its own between calls. Check marks pass through setChecked and
 * isChecked, which tolerate a missing row. The letter and case-mask routines translate between
 * check marks and option strings, row 0 standing for the first letter or character.
 * CopyFilesToClipboard builds a zero-separated name list and hands it to SetClipboardFileList,
 * which splits it again and offers it in several formats.
 */
#include "foundation/lists_ui.h"

#include "foundation/lists.h"
#include "platform/localpath.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListWidget>
#include <QMimeData>
#include <QTableWidget>
#include <QUrl>

namespace tavo {

namespace {

void setChecked(QListWidget* list, int row, bool checked)
{
    if (QListWidgetItem* item = list->item(row))
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

bool isChecked(QListWidget* list, int row)
{
    const QListWidgetItem* item = list->item(row);
    return item && item->checkState() == Qt::Checked;
}

void moveCurrent(QListWidget* list, int by)
{
    if (!list)
        return;
    const int row = list->currentRow();
    const int target = row + by;
    // The current row need not be selected, and then nothing moves. row < 0 is tested first
    // because item(row) is dereferenced next. Row 0 moved up gives target -1, the last row moved
    // down gives count(); both are refused.
    if (row < 0 || !list->item(row)->isSelected() || target < 0 || target >= list->count())
        return;
    // takeItem passes ownership to this function and insertItem gives it back. The target needs no
    // correction for the removed row: in a list of five, row 2 moved down is inserted at 3 among
    // the remaining four.
    QListWidgetItem* item = list->takeItem(row);
    list->insertItem(target, item);
    list->setCurrentRow(target);
    item->setSelected(true);
}

Qt::KeyboardModifiers modifiers()
{
    // The query asks the window system for the state now, the other call reports the state as of
    // the last event; a key seen by either counts as down.
    return QGuiApplication::queryKeyboardModifiers() | QGuiApplication::keyboardModifiers();
}

} // namespace

void ListBoxMoveUp(QListWidget* list)
{
    moveCurrent(list, -1);
}

void ListBoxMoveDown(QListWidget* list)
{
    moveCurrent(list, +1);
}

void ListBoxSelectAll(QListWidget* list, bool selected)
{
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setSelected(selected);
}

void CheckListCheckAll(QListWidget* list)
{
    for (int i = 0; i < list->count(); ++i)
        setChecked(list, i, true);
}

void CheckListUncheckAll(QListWidget* list)
{
    for (int i = 0; i < list->count(); ++i)
        setChecked(list, i, false);
}

int CheckListCheckedCount(QListWidget* list)
{
    int count = 0;
    for (int i = 0; i < list->count(); ++i)
        count += isChecked(list, i) ? 1 : 0;
    return count;
}

void CheckListFromLetters(QListWidget* list, const QString& text)
{
    // Rows past "Z" are unchecked without a search. With "AC" and four items, rows 0 and 2 become
    // checked, 1 and 3 unchecked.
    for (int i = 0; i < list->count(); ++i)
        setChecked(list, i, i < 26 && text.contains(QChar('A' + i)));
}

QString CheckListToLetters(QListWidget* list)
{
    QString out;
    for (int i = 0; i < list->count(); ++i)
        if (isChecked(list, i))
            out += QChar('A' + i);
    return out;
}

void CheckListFromCaseMask(QListWidget* list, const QString& text)
{
    // Positions count from 1, rows from 0: "aBC" on five items unchecks row 0, checks rows 1 and 2
    // and leaves 3 and 4.
    const int n = std::min(list->count(), static_cast<int>(text.size()));
    for (int i = 1; i <= n; ++i)
        setChecked(list, i - 1, IsUpperAt(text, i));
}

bool ValueListLookup(QTableWidget* editor, const QString& key, QString& value)
{
    for (int row = 0; editor && row < editor->rowCount(); ++row) {
        const QTableWidgetItem* k = editor->item(row, 0);
        if (k && k->text().compare(key, Qt::CaseInsensitive) == 0) {
            const QTableWidgetItem* v = editor->item(row, 1);
            // A matching key without a value cell still counts as found, with an empty value.
            value = v ? v->text() : QString();
            return true;
        }
    }
    value = QStringLiteral("<%1> niet gevonden in Drive:%2").arg(value, QStringLiteral("Nodrive"));
    return false;
}

bool CtrlDown()
{
    return modifiers().testFlag(Qt::ControlModifier);
}

bool ShiftDown()
{
    return modifiers().testFlag(Qt::ShiftModifier);
}

bool AltDown()
{
    return modifiers().testFlag(Qt::AltModifier);
}

void CopyTextToClipboard(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

void CopyFilesToClipboard(const QStringList& files, bool quote)
{
    if (files.isEmpty())
        return;
    QString list;
    for (const QString& file : files)
        list += (quote ? EnsureQuoted(file) : file) + QChar(0);
    list += QChar(0);
    list += QChar(0);
    SetClipboardFileList(list);
}

void SetClipboardFileList(const QString& nameList)
{
    QList<QUrl> urls;
    QStringList names;
    const QStringList parts = nameList.split(QChar(0), Qt::SkipEmptyParts);
    for (QString name : parts) {
        // The length test keeps a lone quote from being taken as both the opening and the closing
        // one.
        if (name.size() >= 2 && name.front() == QLatin1Char('"') && name.back() == QLatin1Char('"'))
            name = name.mid(1, name.size() - 2);
        names << name;
        urls << QUrl::fromLocalFile(QFileInfo(LocalPath(name)).absoluteFilePath());
    }
    auto* data = new QMimeData;
    data->setUrls(urls);
    QByteArray copied = "copy";
    // This format is the action word on the first line, then one encoded URL per line.
    for (const QUrl& url : std::as_const(urls))
        copied += '\n' + url.toEncoded();
    data->setData(QStringLiteral("x-special/gnome-copied-files"), copied);
    data->setText(names.join(QLatin1Char('\n')));
    // The clipboard takes ownership of data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

} // namespace tavo
