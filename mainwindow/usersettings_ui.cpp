// Loading the user's settings into the main window at creation, and saving
// them when the program closes.

#include "mainwindow/formpindex_ui.h"

#include "settings/globals.h"
#include "settings/loadsettings.h"
#include "settings/programlog.h"
#include "settings/settingsfiles.h"

#include "foundation/formplacement_ui.h"
#include "foundation/pathtemplates.h"
#include "foundation/vekcombobox_ui.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>

#include "database/recordpanel_ui.h"

namespace tavo {

void TFormPIndex::ThisUserIniReadAndProces(const QString& fileName)
{
    TSettingsGlobals& g = Globals();
    // The file read is logged first, so a failed read shows which one.
    LogLine(QStringLiteral("ThisUserIninOpen(Afilename)=") + fileName + QLatin1Char('<'));
    // The project box starts empty and the status box with its pick list.
    ComboBoxListPrnr->setEditText(QString());
    RecordPanel->SetStatusItems(StatusPickItems());
    // The user's settings from the file resolved at creation; the load
    // provisions the user's profile itself before it reads.
    LoadSettings(QStringLiteral("tavo"), QStringLiteral("tavo"), fileName);
    // The automatic trash of Tavoport mail and the program's own file name.
    ActionTrashAutoTavoport->setChecked(g.ThisUser.MyAutoTrashTavoport);
    g.ThisUser.ApplicationExename = QCoreApplication::applicationFilePath();
    // Publishing and the web menu lock only for users who may publish.
    const bool publish = g.ThisUser.PublishEnabled();
    ActionVTnavPublish->setEnabled(publish);
    ActionVTNavWebmenuLock->setEnabled(publish);
    // The Dropbox action only when the user has a Dropbox folder.
    ActionMyDropBox->setVisible(!g.ThisUser.MyDropbox.isEmpty());
    // The project is selected again at the first showing, once the
    // database is connected; here the box and label get their texts.
    LabelMenu->setText(g.ThisUser.MyLastTabStr);
    ComboBoxListPrnr->setEditText(g.ThisUser.MyLastProject);
    // The folder source the user had last, when it is still in the box.
    if (g.ThisUser.MyFolderindex >= 0 && g.ThisUser.MyFolderindex < CmbBoxFolderSource->count())
        CmbBoxFolderSource->setCurrentIndex(g.ThisUser.MyFolderindex);
}

void TFormPIndex::ThisUserIniClose()
{
    TSettingsGlobals& g = Globals();
    // The window layout goes to the roaming copy.
    writeLayout(g.ThisUser.RoamingIni);
    // The dark mode as the display menu has it now.
    g.ThisUser.MyDarkmode = ActionDisplayDarkmode->isChecked() ? 1 : 0;
    // The server copy; a failure there never stops the roaming copy.
    try {
        g.ThisUser.IniWrite(g.ThisUser.ServerIni);
    } catch (const std::exception&) {
        ShowTimedMessage(QStringLiteral("Usersettings could not be saved to ") + g.ThisUser.ServerIni);
    }
    // The roaming copy.
    try {
        g.ThisUser.IniWrite(g.ThisUser.RoamingIni);
    } catch (const std::exception&) {
        ShowTimedMessage(QStringLiteral("Usersettings could not be saved to ") + g.ThisUser.RoamingIni);
    }
}

void TFormPIndex::AllUsersIniClose()
{
    LogLine(QStringLiteral("AllUserIninClose=") + GetVekAllUserAppIni());
}

} // namespace tavo
