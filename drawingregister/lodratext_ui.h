#pragma once

// Two text windows of the drawing register: the location template
// ("Tavoversie - Locatiesjabloon vullen"), in which every placeholder of a
// selected drawing is replaced by a link to its published PDF, and the text
// window of the drawing list's text export.

#include <QDialog>
#include <QMainWindow>

class QLineEdit;
class QPlainTextEdit;
class QStatusBar;
class QTableWidget;

namespace tavo {

class TFormReplaceDrawing : public QDialog
{
    Q_OBJECT
public:
    explicit TFormReplaceDrawing(QWidget* parent = nullptr);

    // A row of the key list: placeholder and PDF name.
    void AddDoc(const QString& AKey, const QString& AValue);
    // "Invullen": every key replaced, ignoring case, by the document
    // location + value + parameters.
    void replacedrawings();
    // "&Open Html sjabloon...": the chosen file into the text.
    bool FileOpen1Accept(const QString& AFile = {});
    // "Opslaan &Als...": the text saved to the chosen file.
    bool FileSaveAs1Accept(const QString& AFile = {});
    void Userinfo(const QString& AText);

    QTableWidget* ValueListEditor1 = nullptr;
    QLineEdit* EditDocLoc = nullptr;
    QLineEdit* EditParam = nullptr;
    QPlainTextEdit* MemoHtml = nullptr;
    QStatusBar* StatusBar1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

class TFormText : public QMainWindow
{
    Q_OBJECT
public:
    explicit TFormText(QWidget* parent = nullptr);

    void FileNew();
    bool FileOpen(const QString& AFile = {});
    bool FileSave();
    bool FileSaveAs(const QString& AFile = {});
    QString FileName() const { return m_file; }
    // Every occurrence replaced ("&Replace ..."); the number replaced.
    int ReplaceAll(const QString& AWanted, const QString& ABy);

    QPlainTextEdit* Memo = nullptr;

private:
    void setFileName(const QString& AFile);
    QString m_file;
};

} // namespace tavo
