/*
 * Shows the version data of the program at Updater.ProgramPath, looks for newer versions and runs
 * the update, and adds the help commands that open this window. There are two ways to update: the
 * first tab goes through TryUpdate, where a second press can force the installation, and the
 * second tab logs its steps in a memo and can restart the program. Both end in forceUpdate, which
 * leaves the work to Updater. Events are still handled during downloads, so the handlers lock the
 * three buttons while they run. FormAppInfoOf reuses one window per main window, so its state
 * carries over from one opening to the next.
 */
#include "settings/appinfo_ui.h"

#include "settings/appinfo.h"
#include "settings/pathgetters.h"
#include "settings/settingsobjects.h"
#include "settings/webtemplates.h"

#include "foundation/shell.h"

#include "foundation/versioninfo.h"
#include "platform/userinteraction.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace tavo {

namespace {

constexpr const char* kForceUpdate = "Forceer Update ";

// A copy the user installed (in a folder the user may write) updates
// itself; one installed for the whole machine is updated by its installation.
bool IsServerInstallation(const QString& programPath)
{
    // The test is on the folder, not on the program file: true means that this user may write
    // there, and that is what makes the update button visible.
    const QFileInfo info(programPath);
    return QFileInfo(info.absolutePath()).isWritable();
}

// Qt keeps override cursors on a stack, so nested uses, as when a handler calls forceUpdate, each
// take back their own. The destructor covers early returns as well.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Downloads keep the window alive; meanwhile its buttons cannot start a
// second check or update. Each gets its own state back afterwards.
class ButtonsLocked
{
public:
    explicit ButtonsLocked(std::initializer_list<QPushButton*> buttons)
    {
        for (QPushButton* b : buttons) {
            // The state is noted before the button is disabled, which makes nesting work. When
            // TryUpdate calls forceUpdate, the inner lock finds the buttons disabled and restores
            // them to disabled, so they stay locked until the outer one ends.
            m_buttons.append({b, b->isEnabled()});
            b->setEnabled(false);
        }
    }
    ~ButtonsLocked()
    {
        for (const auto& [button, enabled] : m_buttons)
            button->setEnabled(enabled);
    }

private:
    QList<QPair<QPointer<QPushButton>, bool>> m_buttons;
};

} // namespace

TFormAppInfo::TFormAppInfo(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormAppInfo"));
    setWindowTitle(QStringLiteral("Versie"));
    resize(560, 440);
    auto* layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1, 1);

    auto* info = new QWidget(PageControl1);
    info->setObjectName(QStringLiteral("TabSheet1"));
    auto* infoLayout = new QVBoxLayout(info);
    // The listing: label and value, as two columns.
    ListBox1 = new QTableWidget(0, 2, info);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->horizontalHeader()->hide();
    ListBox1->verticalHeader()->hide();
    ListBox1->horizontalHeader()->setStretchLastSection(true);
    ListBox1->setShowGrid(false);
    ListBox1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListBox1->setSelectionBehavior(QAbstractItemView::SelectRows);
    infoLayout->addWidget(ListBox1, 1);
    auto* buttons = new QHBoxLayout;
    BitBtnHasUpdate = new QPushButton(QStringLiteral("Zijn er updates"), info);
    BitBtnHasUpdate->setObjectName(QStringLiteral("BitBtnHasUpdate"));
    BitBtnHasUpdate->setToolTip(QStringLiteral("Toont de nieuwste gepubliceerde versie"));
    ButtonUpdateElevationRequired = new QPushButton(QStringLiteral("Do Update"), info);
    ButtonUpdateElevationRequired->setObjectName(QStringLiteral("ButtonUpdateElevationRequired"));
    ButtonUpdateElevationRequired->setToolTip(
        QStringLiteral("Installeert de nieuwste versie van dit programma"));
    BitBtn1 = new QPushButton(QStringLiteral("OK"), info);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    // Push buttons in a QDialog are auto-default, and a focused one would take over the Enter key.
    // With that off, Enter keeps going to OK and does not start a check or an update.
    for (QPushButton* b : {BitBtnHasUpdate, ButtonUpdateElevationRequired})
        b->setAutoDefault(false);
    buttons->addWidget(BitBtnHasUpdate);
    buttons->addWidget(ButtonUpdateElevationRequired);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    infoLayout->addLayout(buttons);
    PageControl1->addTab(info, QStringLiteral("Update Info"));

    auto* update = new QWidget(PageControl1);
    update->setObjectName(QStringLiteral("TabSheet3"));
    auto* updateLayout = new QVBoxLayout(update);
    Memo1 = new QPlainTextEdit(update);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setPlainText(QStringLiteral("Press Check for updates"));
    ProgressBar1 = new QProgressBar(update);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // A range of 0 to 1 at value 0 draws an empty bar; 0 to 0 would show it as busy.
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
    BtnCheckUpdates = new QPushButton(QStringLiteral("Check updates"), update);
    BtnCheckUpdates->setObjectName(QStringLiteral("BtnCheckUpdates"));
    BtnCheckUpdates->setAutoDefault(false);
    updateLayout->addWidget(Memo1, 1);
    updateLayout->addWidget(ProgressBar1);
    auto* checkRow = new QHBoxLayout;
    checkRow->addWidget(BtnCheckUpdates);
    checkRow->addStretch(1);
    updateLayout->addLayout(checkRow);
    PageControl1->addTab(update, QStringLiteral("Update"));

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    layout->addWidget(StatusBar1);

    // Connected for the life of the window, unlike the progress signals, which
    // BtnFNCCheckUpdatesClick connects for one check.
    connect(&Updater, &TSelfUpdate::statusText, this, [this](const QString& text) { userinfo(text); });
    ButtonUpdateElevationRequired->setVisible(IsServerInstallation(Updater.ProgramPath));
    connect(BitBtnHasUpdate, &QPushButton::clicked, this, [this] { BitBtnHasUpdateClick(); });
    connect(ButtonUpdateElevationRequired, &QPushButton::clicked, this,
            [this] { ButtonUpdateElevationRequiredClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCheckUpdates, &QPushButton::clicked, this, [this] { BtnFNCCheckUpdatesClick(); });
}

// The window is reused, so the version data is read again whenever it is shown, not once at
// construction.
void TFormAppInfo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

QString TFormAppInfo::GetThisversion() const
{
    // For the running program the version kept in memory is used, for another path the file is
    // read. The paths are compared as text. The `tavo::` is needed: without it the name would find
    // this method and call itself without end.
    return Updater.ProgramPath == QCoreApplication::applicationFilePath()
               ? tavo::GetThisversion()
               : GetFileversionOf(Updater.ProgramPath);
}

void TFormAppInfo::FormShow()
{
    raise();
    // Decided again here because the program path or the rights on its folder may have changed
    // since construction.
    ButtonUpdateElevationRequired->setVisible(IsServerInstallation(Updater.ProgramPath));
    TFileVersionInfo v;
    ReadFileVersionInfo(Updater.ProgramPath, v);
    ListBox1->clearContents();
    auto yesNo = [](bool on) { return on ? QStringLiteral("Yes") : QStringLiteral("No"); };
    const QList<QPair<const char*, QString>> lines = {
        {"FileType:", v.FileType},
        {"CompanyName:", v.CompanyName},
        {"FileDescription:", v.FileDescription},
        {"FileVersion:", v.Fileversion},
        {"InternalName:", v.InternalName},
        {"LegalCopyRight:", v.LegalCopyRight},
        {"LegalTradeMarks:", v.LegalTradeMarks},
        {"OriginalFileName:", v.OriginalFileName},
        {"ProductName:", v.ProductName},
        {"ProductVersion:", v.ProductVersion},
        {"SpecialBuildStr:", v.SpecialBuildStr},
        {"PrivateBuildStr:", v.PrivateBuildStr},
        {"FileFunction:", v.FileFunction},
        {"DebugBuild:", yesNo(v.DebugBuild)},
        {"PreRelease:", yesNo(v.PreRelease)},
        {"PrivateBuild:", yesNo(v.PrivateBuild)},
        {"SpecialBuild:", yesNo(v.SpecialBuild)},
    };
    // The rows must exist before setItem can fill them. The count comes from the list, so a line
    // added there needs no other change. The table owns the items it is given.
    ListBox1->setRowCount(int(lines.size()));
    int row = 0;
    for (const auto& [label, value] : lines) {
        ListBox1->setItem(row, 0, new QTableWidgetItem(QString::fromLatin1(label)));
        ListBox1->setItem(row, 1, new QTableWidgetItem(value));
        ++row;
    }
    ListBox1->resizeColumnToContents(0);
    ListBox1->resizeRowsToContents();
    setWindowTitle(IsServerInstallation(Updater.ProgramPath)
                       ? QStringLiteral("Update serverinstallatie (%1)").arg(v.Fileversion)
                       : v.ProductName + QStringLiteral(",Versie:") + v.Fileversion);
}

void TFormAppInfo::userinfo(const QString& text)
{
    // No timeout is given, so the text stays until the next message; an empty text clears the bar.
    StatusBar1->showMessage(text);
}

void TFormAppInfo::BitBtnHasUpdateClick()
{
    WaitCursor wait;
    const ButtonsLocked locked{BitBtnHasUpdate, ButtonUpdateElevationRequired, BtnCheckUpdates};
    QString error;
    // This handler looks and reports but installs nothing. The error text is kept for the last
    // message, which shows it when the apps folder has no answer either.
    const QString latest = Updater.PeekLatestVersionFromWeb(&error);
    if (!latest.isEmpty()) {
        userinfo(QStringLiteral("Nieuwste gepubliceerde versie:") + latest);
        return;
    }
    // Without the update server, the office's own apps folder may tell.
    const QString apps = Updater.GetlatestversionFromAppsRoot(GetAppsRoot());
    userinfo(apps.isEmpty() ? QStringLiteral("Nieuwste gepubliceerde versie: onbekend (%1)").arg(error)
                            : QStringLiteral("Nieuwste versie in de appsmap:") + apps);
}

void TFormAppInfo::TryUpdate()
{
    const ButtonsLocked locked{BitBtnHasUpdate, ButtonUpdateElevationRequired, BtnCheckUpdates};
    const QString current = GetThisversion();
    // Shows the file name while the update runs; FormShow writes the usual title at the next show.
    setWindowTitle(QFileInfo(Updater.ProgramPath).fileName().toLower() + QStringLiteral("..."));
    const QString latest = Updater.GetLatestVersionFromWeb();
    const bool forced = ButtonUpdateElevationRequired->text().contains(QLatin1String(kForceUpdate).trimmed(),
                                                                       Qt::CaseInsensitive);
    // An unknown published version is never installed, forced or not.
    if (!latest.isEmpty() && (IsNewerVersion(latest, current) || forced)) {
        forceUpdate(latest);
        return;
    }
    // The caption changes even when the version is unknown. The next press then counts as forced,
    // but still installs nothing until the server names a version.
    ButtonUpdateElevationRequired->setText(QLatin1String(kForceUpdate) + latest);
    if (!latest.isEmpty())
        MessageDlg(QStringLiteral("No new version available"), MsgDlgType::mtConfirmation, mbOK);
}

// Compares no versions: the caller decides that `newVersion` is known and wanted. The lock is
// repeated because the method can also be called on its own.
bool TFormAppInfo::forceUpdate(const QString& newVersion)
{
    WaitCursor wait;
    const ButtonsLocked locked{BitBtnHasUpdate, ButtonUpdateElevationRequired, BtnCheckUpdates};
    return Updater.forceUpdate(newVersion);
}

void TFormAppInfo::ButtonUpdateElevationRequiredClick()
{
    TryUpdate();
}

void TFormAppInfo::BtnFNCCheckUpdatesClick()
{
    const ButtonsLocked locked{BitBtnHasUpdate, ButtonUpdateElevationRequired, BtnCheckUpdates};
    // The downloads are reported only while this check runs.
    struct Listening
    {
        // The destructor disconnects on each way out of the handler, so repeated checks do not
        // stack connections and log lines twice. On an early return the connections are still
        // empty, and disconnecting an empty one does nothing.
        QMetaObject::Connection progress, downloaded;
        ~Listening()
        {
            QObject::disconnect(progress);
            QObject::disconnect(downloaded);
        }
    } listening;
    Memo1->appendPlainText(QStringLiteral("Starting update"));
    // Forgets the file of an earlier check, so the first report of this one starts a new line and
    // resets the bar even when the name is the same.
    FLastFile.clear();
    QString error;
    long statusCode = 0;
    const QString latest = Updater.GetLatestVersionFromWeb(true, &error, &statusCode);
    // Zero is the starting value and means that no status was received, so no line is written for
    // it.
    if (statusCode != 0)
        Memo1->appendPlainText(QStringLiteral("Finished downloading control file - Status code: ") +
                               QString::number(statusCode));
    if (latest.isEmpty()) {
        Memo1->appendPlainText(QStringLiteral("No new version info available ") + error);
        return;
    }
    if (!IsNewerVersion(latest, GetThisversion())) {
        Memo1->appendPlainText(QStringLiteral("No new version available ") + latest);
        return;
    }
    Memo1->appendPlainText(QStringLiteral("New version available :") + latest);
    Memo1->appendPlainText(QStringLiteral("Proceeding with update"));
    ProgressBar1->setValue(0);
    // Connected after the version was fetched, so the download of the control file does not move
    // the bar; just the update's own files do.
    listening.progress = connect(&Updater, &TSelfUpdate::fileProgress, this, &TFormAppInfo::OnFileProgress);
    listening.downloaded =
        connect(&Updater, &TSelfUpdate::fileDownloaded, this, &TFormAppInfo::OnFileDownloaded);
    const bool ok = forceUpdate(latest);
    if (!ok)
        Memo1->appendPlainText(QStringLiteral("Update failed"));
    // The question is put only after a successful update, as a failure ends the test before the
    // dialog is reached.
    if (!ok || MessageDlg(QStringLiteral("Update complete. Would you like to restart the application?"),
                          MsgDlgType::mtConfirmation, mbYesNo) != mrYes)
        return;
    Memo1->appendPlainText(QStringLiteral("Restarting application"));
    // The default restarter is static, so it outlives this call; a restarter set in m_restart
    // takes its place.
    static ProgramRestart restart;
    (m_restart ? m_restart : &restart)->Restart(Updater.ProgramPath);
}

void ProgramRestart::Restart(const QString& program)
{
    // The first argument is the program's own name and is dropped; the rest is passed on, so the
    // new instance starts with the same options. If it cannot be started, this one stays open.
    if (!QProcess::startDetached(program, QCoreApplication::arguments().mid(1))) {
        ShowMessage(QStringLiteral("Het programma kon niet opnieuw worden gestart: ") + program);
        return;
    }
    // Closing waits for the event loop, so the click handler that led here can return and release
    // its locks first. Closing asks each window, and one that refuses keeps this instance running.
    QTimer::singleShot(0, qApp, [] { QApplication::closeAllWindows(); });
}

void TFormAppInfo::OnFileProgress(const QString& url, qint64 position, qint64 size)
{
    const QString file = QUrl(url).fileName();
    if (file != FLastFile) {
        Memo1->appendPlainText(QStringLiteral("Downloading ") + file);
        FLastFile = file;
        // No real size is -1, so the block below sets the range for a new file even when it is as
        // large as the previous one.
        FLastSize = -1;
        ProgressBar1->setValue(0);
    }
    if (size != FLastSize) {
        // An unknown size (0) shows the bar as busy until the server tells it.
        FLastSize = size;
        // The bar counts in int, so large files are shown in units of several bytes. For
        // 5,000,000,000 bytes the division gives 2, the unit is 3 and the range ends at
        // 1,666,666,666. A file below the int limit gets unit 1, and adding 1 also prevents a
        // division by zero.
        FBarUnit = size / std::numeric_limits<int>::max() + 1;
        ProgressBar1->setRange(0, int(size / FBarUnit));
    }
    // The position is held to the size, so the bar cannot run past its end. At 3,000,000,000 of
    // the 5,000,000,000 bytes above the value is 1,000,000,000.
    ProgressBar1->setValue(int(std::min(position, size) / FBarUnit));
}

void TFormAppInfo::OnFileDownloaded(const QString& url, long statusCode)
{
    // Logs the status code without judging it; whether the update succeeded is told by the result
    // of forceUpdate.
    Memo1->appendPlainText(QStringLiteral("Finished downloading ") + url +
                           QStringLiteral(" - Status code: ") + QString::number(statusCode));
}

// Searching direct children leaves out forms that belong to windows deeper down. A new form
// becomes a child of `mainWindow`, which must not be null and deletes the form with itself.
TFormAppInfo* FormAppInfoOf(QWidget* mainWindow)
{
    // One per window: the window's own child of the type.
    auto* form = mainWindow->findChild<TFormAppInfo*>(QString(), Qt::FindDirectChildrenOnly);
    return form ? form : new TFormAppInfo(mainWindow);
}

void AddHelpCommands(QMenu* menu, QWidget* mainWindow, const TUserSettings& user)
{
    QAction* manual = menu->addAction(QStringLiteral("Handleiding"));
    manual->setObjectName(QStringLiteral("ActionManual"));
    const bool hasManual = !GetManualPageUrl(user.Get()).isEmpty();
    // Decided once, when the menu is built; an address set later does not enable the command.
    manual->setEnabled(hasManual);
    manual->setToolTip(hasManual ? QStringLiteral("Opent de handleiding")
                                 : QStringLiteral("Geen adres van de handleiding ingesteld (%1)")
                                       .arg(QString::fromLatin1(kManualPageUrlVariable)));
    // The user settings are captured by reference and must outlive the main window's use of this
    // command. The address is asked for again at each click, so a changed one is followed.
    QObject::connect(manual, &QAction::triggered, mainWindow, [&user] {
        const QString page = GetManualPageUrl(user.Get());
        if (!ShellOpen(page))
            ShowMessage(QStringLiteral("De handleiding kan niet worden geopend: %1").arg(page));
    });
    // A QMenu does not show the tooltips of its actions by default, and without this the reason
    // for a disabled manual would stay hidden.
    menu->setToolTipsVisible(true);

    QAction* action = menu->addAction(QStringLiteral("Versie en updates"));
    action->setObjectName(QStringLiteral("ActionAppInfo"));
    action->setStatusTip(QStringLiteral("Versie van dit programma, nieuwste versie en update"));
    QObject::connect(action, &QAction::triggered, mainWindow, [mainWindow] {
        TFormAppInfo* form = FormAppInfoOf(mainWindow);
        // The reused window may still show the message of its last use, so the status bar is
        // cleared before it opens. `exec` then shows it, which runs FormShow, and returns once it
        // is closed.
        form->userinfo(QString());
        form->exec();
    });
}

} // namespace tavo
