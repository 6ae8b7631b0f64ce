#pragma once

// The server targets on the publisher's upload list of the running program.

#include "ftppublisher/formtavoftp_ui.h"
#include "mainwindow/startup_ui.h"

#include <QStringList>

namespace tavotest {

inline QStringList uploadTargets(tavo::TTavoStartup& startup)
{
    QStringList targets;
    if (auto* ftp = startup.AuxiliaryForm<tavo::TFormTavoFTP>())
        for (const tavo::TUploadRow& row : ftp->list.view.rows)
            targets << row.target;
    return targets;
}

} // namespace tavotest
