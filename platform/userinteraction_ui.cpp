/*
 * Carries out the requests with modal Qt dialogs, so a QApplication must exist before the first
 * one opens. Each call blocks in the dialog's own event loop and then turns the outcome into the
 * result the interface promises. Start folders pass through LocalPath() and filters through
 * QtFileFilter() on their way to the pickers. InstallQtUserInteraction() puts one static instance
 * behind the free functions.
 */
#include "platform/userinteraction_ui.h"

#include "platform/localpath.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace tavo {

namespace {

// Null when none of the program's windows is active; the dialog then opens without a parent.
QWidget* parentWidget()
{
    return QApplication::activeWindow();
}

QString title(const QString& caption)
{
    return caption.isEmpty() ? QApplication::applicationDisplayName() : caption;
}

// An empty folder stays empty, which leaves the starting place to Qt.
QString localStart(const QString& folder)
{
    return folder.isEmpty() ? QString() : LocalPath(folder);
}

QMessageBox::Icon iconOf(MsgDlgType type)
{
    switch (type) {
    case MsgDlgType::mtWarning:
        return QMessageBox::Warning;
    case MsgDlgType::mtError:
        return QMessageBox::Critical;
    case MsgDlgType::mtInformation:
        return QMessageBox::Information;
    case MsgDlgType::mtConfirmation:
        return QMessageBox::Question;
    case MsgDlgType::mtCustom:
        return QMessageBox::NoIcon;
    }
    return QMessageBox::NoIcon;
}

// One row per button. Message() adds them in table order, but the role lets Qt place them in the
// platform's layout. The "&" marks the access key.
struct ButtonText
{
    MsgDlgBtn button;
    const char* text;
    QMessageBox::ButtonRole role;
};

// Dutch captions, as the office's Windows shows them.
constexpr ButtonText kButtons[] = {
    {mbYes, "&Ja", QMessageBox::YesRole},
    {mbNo, "&Nee", QMessageBox::NoRole},
    {mbOK, "OK", QMessageBox::AcceptRole},
    {mbCancel, "Annuleren", QMessageBox::RejectRole},
    {mbAbort, "&Afbreken", QMessageBox::RejectRole},
    {mbRetry, "&Opnieuw", QMessageBox::AcceptRole},
    {mbIgnore, "&Negeren", QMessageBox::AcceptRole},
    {mbAll, "&Alles", QMessageBox::AcceptRole},
    {mbNoToAll, "N&ee op alles", QMessageBox::NoRole},
    {mbYesToAll, "J&a op alles", QMessageBox::YesRole},
    {mbHelp, "&Help", QMessageBox::HelpRole},
    {mbClose, "&Sluiten", QMessageBox::RejectRole},
};

// Adds the extension only to a name without a suffix: "rapport" with "txt" becomes "rapport.txt",
// while "rapport.v2" stays as it is. An empty path must stay empty, or a cancelled dialog would
// return ".txt".
QString withDefaultExt(const QString& path, const QString& ext)
{
    if (path.isEmpty() || ext.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + (ext.startsWith(QLatin1Char('.')) ? ext : QLatin1Char('.') + ext);
}

} // namespace

QString QtFileFilter(const QString& filter)
{
    if (!filter.contains(QLatin1Char('|')))
        return filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Steps through name and pattern pairs; a last name without a pattern is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts.at(i + 1);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // In Qt's matching "*.*" requires a dot in the name, so it would hide files without an
        // extension.
        patterns.replace(QLatin1String("*.*"), QLatin1String("*"));
        QString name = parts.at(i);
        // Cuts a pattern already shown in the name: "Tekst (*.txt)" with "*.txt" would otherwise
        // become "Tekst (*.txt) (*.txt)".
        const qsizetype paren = name.indexOf(QLatin1String(" ("));
        if (paren >= 0)
            name = name.left(paren);
        out << QStringLiteral("%1 (%2)").arg(name, patterns.trimmed());
    }
    return out.join(QLatin1String(";;"));
}

int QtUserInteraction::Message(const MessageRequest& request)
{
    QMessageBox box(parentWidget());
    box.setWindowTitle(title(request.caption));
    box.setIcon(iconOf(request.type));
    box.setText(request.text);
    // Remembers which result belongs to which button, because buttons added with their own text
    // have no standard button value to translate.
    QList<QPair<QAbstractButton*, int>> results;
    for (const ButtonText& b : kButtons) {
        if (!(request.buttons & b.button))
            continue;
        QPushButton* button = box.addButton(QString::fromUtf8(b.text), b.role);
        const int result = ModalResultOfButton(b.button);
        results << qMakePair(static_cast<QAbstractButton*>(button), result);
        // With mrNone no button matches and the default is left to Qt.
        if (result == request.defaultResult)
            box.setDefaultButton(button);
        // Escape and the window's close button count as Cancel, or as No when there is no Cancel.
        if (b.button == mbCancel || (b.button == mbNo && !(request.buttons & mbCancel)))
            box.setEscapeButton(button);
    }
    // A mask without known buttons still gets an OK, so the user can close the box.
    if (results.isEmpty())
        results << qMakePair(static_cast<QAbstractButton*>(box.addButton(QMessageBox::Ok)), int(mrOk));
    if (request.position != QPoint(-1, -1))
        box.move(request.position);
    box.exec();
    for (const auto& [button, result] : results)
        if (box.clickedButton() == button)
            return result;
    // Reached when the box ended without a click on one of the listed buttons.
    return SafeAnswer(request.buttons);
}

void QtUserInteraction::TimedMessage(const QString& text, int milliseconds)
{
    // Lets waiting events, such as repaints, be handled before the box blocks the caller.
    QApplication::processEvents();
    QMessageBox box(QMessageBox::Information, title({}), text, QMessageBox::Ok, parentWidget());
    // The box is the timer's context object: if the user closes it first, its destruction cancels
    // the pending call.
    if (milliseconds > 0)
        QTimer::singleShot(milliseconds, &box, &QMessageBox::accept);
    box.exec();
}

bool QtUserInteraction::InputQuery(const QString& caption, const QString& prompt, QString& value,
                                   bool password)
{
    QInputDialog dialog(parentWidget());
    dialog.setWindowTitle(title(caption));
    dialog.setLabelText(prompt);
    dialog.setTextEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
    dialog.setTextValue(value);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Annuleren"));
    // Returns before `value` is assigned, which keeps the promise that a cancel leaves it
    // unchanged.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value = dialog.textValue();
    return true;
}

QString QtUserInteraction::OpenFileName(const FileDialogRequest& request)
{
    // Folder and proposed name are joined into one start path, such as "/home/x/a.txt"; without a
    // folder the bare name is passed. Only the folder goes through LocalPath().
    QString start = localStart(request.initialDir);
    if (!request.fileName.isEmpty())
        start = start.isEmpty() ? request.fileName : start + QLatin1Char('/') + request.fileName;
    return QFileDialog::getOpenFileName(parentWidget(), request.caption, start, QtFileFilter(request.filter));
}

QStringList QtUserInteraction::OpenFileNames(const FileDialogRequest& request)
{
    // The request's fileName is not used here.
    return QFileDialog::getOpenFileNames(parentWidget(), request.caption, localStart(request.initialDir),
                                         QtFileFilter(request.filter));
}

QString QtUserInteraction::SaveFileName(const FileDialogRequest& request)
{
    QString start = localStart(request.initialDir);
    if (!request.fileName.isEmpty())
        start = start.isEmpty() ? request.fileName : start + QLatin1Char('/') + request.fileName;
    // The extension is added after the dialog has closed, so the returned path can differ from the
    // one chosen there.
    return withDefaultExt(
        QFileDialog::getSaveFileName(parentWidget(), request.caption, start, QtFileFilter(request.filter)),
        request.defaultExt);
}

// The parameter hides the title() helper, so an empty title is not replaced by the program's name.
QString QtUserInteraction::SelectFolder(const QString& title, const QString& startFolder)
{
    return QFileDialog::getExistingDirectory(parentWidget(), title, localStart(startFolder),
                                             QFileDialog::ShowDirsOnly);
}

void InstallQtUserInteraction()
{
    // Static because SetUserInteraction() keeps only the pointer; a second call installs the same
    // object again.
    static QtUserInteraction qtInteraction;
    SetUserInteraction(&qtInteraction);
}

} // namespace tavo
