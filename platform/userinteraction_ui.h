#pragma once

#include "platform/userinteraction.h"

class QWidget;

namespace tavo {

// The programs' dialogs: QMessageBox, QInputDialog and QFileDialog, parented
// to the active window. Paths handed in may be in Windows form; they are
// turned into local paths before a picker opens.
class QtUserInteraction : public UserInteraction
{
public:
    int Message(const MessageRequest& request) override;
    void TimedMessage(const QString& text, int milliseconds) override;
    bool InputQuery(const QString& caption, const QString& prompt, QString& value, bool password) override;
    QString OpenFileName(const FileDialogRequest& request) override;
    QStringList OpenFileNames(const FileDialogRequest& request) override;
    QString SaveFileName(const FileDialogRequest& request) override;
    QString SelectFolder(const QString& title, const QString& startFolder) override;
};

// Installs the Qt dialogs as the program's user interaction (call once at start).
void InstallQtUserInteraction();

// Turns a filter in the "Name|*.a;*.b|Other|*.*" form into Qt's
// "Name (*.a *.b);;Other (*)" form; a Qt-form filter is returned unchanged.
QString QtFileFilter(const QString& filter);

} // namespace tavo
