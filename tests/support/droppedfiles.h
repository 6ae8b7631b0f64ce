#pragma once

// Files as a user brings them to a window: real PDFs made as a scanner, a
// plotter or a mail gives them, dropped from the desktop (the drag enters,
// then drops), and compared byte for byte by their hash.

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMimeData>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

namespace tavotest {

// A PDF of one page with the text at `path` (folders made as needed).
inline QString WritePdf(const QString& path, const QString& text, QPageSize::PageSizeId size = QPageSize::A4)
{
    EXPECT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    {
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(size));
        writer.setTitle(text);
        QPainter painter(&writer);
        painter.drawText(QRect(0, 0, 4000, 400), text);
    }
    EXPECT_GT(QFileInfo(path).size(), 100) << path.toStdString();
    return path;
}

// The file's content hash, or a text naming it when it cannot be read.
inline QByteArray Md5(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<unreadable " + path.toUtf8() + ">";
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5).toHex();
}

// The files dropped on the widget; whether it took the drag.
inline bool DropFiles(QWidget* target, const QStringList& files)
{
    QList<QUrl> urls;
    for (const QString& f : files)
        urls << QUrl::fromLocalFile(f);
    QMimeData mime;
    mime.setUrls(urls);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent event(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
    return true;
}

} // namespace tavotest
