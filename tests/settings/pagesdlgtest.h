#pragma once

#include "settings/pagesdlg_ui.h"
#include "settings/pathgetters.h"

#include "foundation/pathtemplates.h"
#include "settingstest.h"

#include "platform/localpath.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <functional>
#include <stdexcept>

namespace tavotest {

// The text of a table cell ("" for no item).
inline QString tableCell(const QTableWidget* table, int row, int col)
{
    const QTableWidgetItem* item = table->item(row, col);
    return item ? item->text() : QString();
}

// Files named by Windows-form or local paths.
inline QByteArray readLocalFile(const QString& path)
{
    QFile f(tavo::LocalPath(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeLocalFile(const QString& path, const QByteArray& content)
{
    const QString local = tavo::LocalPath(path);
    QDir().mkpath(QFileInfo(local).path());
    QFile f(local);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + local.toStdString());
    f.write(content);
}

// A user on a sandboxed Tavodrive with an afzender.txt, and the dialog run
// modally as the user runs it.
class PagesDlgTest : public tavotest::SettingsTest
{
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        const auto uEdit = tavo::ProgramSettings().ThisUser.Edit();
        tavo::TTavoUser& u = *uEdit;
        u.Username = "testuser";
        u.MyFirstname = "Jan";
        u.MyEmail = "jan@velkaro.nl";
        u.MenuOptions = "ABCDEFGHIJ";
        u.Userlevel = 4;
        writeLocalFile(afzenderFile(), "Jan de Bouw\r\nArchitect\r\n");
    }

    // The user's afzender.txt where the dialog looks for it.
    static QString afzenderFile()
    {
        return tavo::PathJoin(tavo::GetVekUserAppDataPath(), QString::fromLatin1(tavo::kAfzenderFileName));
    }

    // Shows the dialog modally, runs `inside` from its event loop and closes
    // it with OK or Cancel; a watchdog ends the run should that not come.
    int run(tavo::TPagesDlg& dlg, const std::function<void()>& inside, bool ok = true)
    {
        QTimer::singleShot(0, &dlg, [&dlg, inside, ok] {
            inside();
            if (dlg.isVisible())
                (ok ? dlg.OKBtn : dlg.CancelBtn)->click();
        });
        QTimer::singleShot(20000, &dlg, [&dlg] { dlg.done(-1); });
        return dlg.exec();
    }

    static QList<int> visiblePages(const tavo::TPagesDlg& dlg)
    {
        QList<int> pages;
        for (int i = 0; i < dlg.PageControl1->count(); ++i)
            if (dlg.PageControl1->isTabVisible(i))
                pages << i;
        return pages;
    }

    static void doubleClick(QWidget* widget)
    {
        QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
};

} // namespace tavotest
