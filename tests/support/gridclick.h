#pragma once

// A user's click on a row of a grid, found by the text of one of its columns.

#include <QAbstractItemModel>
#include <QApplication>
#include <QMouseEvent>
#include <QTableView>

#include <gtest/gtest.h>

namespace tavotest {

inline void SendMouse(QWidget* target, QEvent::Type type, QPoint pos,
                      Qt::MouseButtons buttons = Qt::LeftButton)
{
    QMouseEvent e(type, pos, target->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &e);
}

// A left click in the middle of the cell, scrolled into view first.
inline void ClickIndex(QTableView* grid, const QModelIndex& index)
{
    grid->scrollTo(index);
    const QPoint at = grid->visualRect(index).center();
    SendMouse(grid->viewport(), QEvent::MouseButtonPress, at);
    SendMouse(grid->viewport(), QEvent::MouseButtonRelease, at, Qt::NoButton);
}

// Clicks the row whose `field` column (by its header) holds `value`.
inline void ClickRow(QTableView* grid, const QString& field, const QString& value)
{
    ASSERT_NE(grid, nullptr);
    QAbstractItemModel* model = grid->model();
    int column = -1;
    for (int c = 0; c < model->columnCount() && column < 0; ++c)
        if (model->headerData(c, Qt::Horizontal).toString().compare(field, Qt::CaseInsensitive) == 0)
            column = c;
    ASSERT_GE(column, 0) << field.toStdString();
    for (int r = 0; r < model->rowCount(); ++r) {
        const QModelIndex index = model->index(r, column);
        if (model->data(index).toString() != value)
            continue;
        ClickIndex(grid, index);
        return;
    }
    FAIL() << "no row " << value.toStdString() << " in " << grid->objectName().toStdString();
}

// Clicks the first cell that shows `value` (a grid whose headers are
// captions, not field names).
inline void ClickCell(QTableView* grid, const QString& value)
{
    ASSERT_NE(grid, nullptr);
    QAbstractItemModel* model = grid->model();
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex index = model->index(r, c);
            if (model->data(index).toString() != value)
                continue;
            ClickIndex(grid, index);
            return;
        }
    FAIL() << "no cell " << value.toStdString() << " in " << grid->objectName().toStdString();
}

} // namespace tavotest
