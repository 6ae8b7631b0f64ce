#pragma once

// "FormLogo": the project logo shown and edited. A picture is opened from a
// file, pasted from the clipboard or saved under a name of the user's
// choice, always in the format that the name's extension gives (a ".png"
// holds PNG data, a ".jpg" JPEG). The subtitle and the customer's website
// of the project site are edited beside it.

#include <QDialog>
#include <QImage>

class QAction;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;

namespace tavo {

class TFormLogo : public QDialog
{
    Q_OBJECT
public:
    explicit TFormLogo(QWidget* parent = nullptr);

    // The logo shown; SetLogo shows a picture (an empty one clears it).
    const QImage& Logo() const { return m_logo; }
    void SetLogo(const QImage& image);
    // True once the logo was opened or pasted and not saved since.
    bool LogoChanged() const { return m_changed; }

    // Loads the file into the logo; a message (and false) when it cannot be
    // read, the logo then unchanged.
    bool FileOpen1Accept(const QString& file);
    // Takes over a picture on the clipboard; false (nothing changed) when the
    // clipboard holds none, text for instance.
    bool ActionImagePasteExecute();
    // Saves the logo in the format of the file's extension; a message (and
    // false) when that fails.
    bool FileSaveAs1Accept(const QString& file);

    // Where the open dialog starts ("" : the dialog's own choice).
    QString OpenFolder;

    QLabel* Image1 = nullptr;
    QLabel* Panel1 = nullptr; // the project
    QLineEdit* EditSubtitle = nullptr;
    QLineEdit* EditCustomerWebsite = nullptr;
    QPushButton* BitBtn1 = nullptr; // OK
    QPushButton* BitBtn2 = nullptr; // Annuleren
    QMenuBar* MainMenu1 = nullptr;
    QAction* FileOpen1 = nullptr;
    QAction* ActionImagePaste = nullptr;
    QAction* FileSaveAs1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void openFile();
    void saveFile();
    void showLogo();

    QImage m_logo;
    bool m_changed = false;
};

} // namespace tavo
