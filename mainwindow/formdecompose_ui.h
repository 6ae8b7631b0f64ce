#pragma once

// "Bestandsnaam onleding": on one sample file the user points out which
// parts of its path to ignore and which part holds the project number, the
// author and the date; the other parts between them make the theme, the
// file name the subject. The four part indexes are kept in the user's
// settings file (section [ImportIndex]).

#include "mainwindow/decompose.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace tavo {

class TUserSettings;

class TFormDecompose : public QDialog
{
    Q_OBJECT
public:
    // `user`: whose settings file keeps the indexes.
    explicit TFormDecompose(const TUserSettings& user, QWidget* parent = nullptr);

    TFileDecomposer& Decomposer() { return m_d; }
    // The ignored path chosen on the sample: the tree files must lie in.
    QString Tree() const;

    // Shows the file's parts and refills the boxes.
    void DecomposeFilename(const QString& file);
    void Calculate();
    // The indexes from the user's settings file (defaults when it is not
    // there, with the timed message of the settings).
    void IniRead();
    // Starting values from the record panel for the roles not set.
    void Preset(const QString& prnr, const QString& aut, const QString& thema);
    // "Alles Negeren", "Default", "Save".
    void BtnIgnoreAllClick();
    void BtnDefaultClick();
    void BtnSaveClick();

private:
    void refill();
    void roleChosen(QComboBox* box, int* index);

    const TUserSettings& m_user;
    TFileDecomposer m_d;
    bool m_filling = false;
    QLabel* m_fileLabel = nullptr;
    QListWidget* ListBoxPath = nullptr;
    QComboBox* ComboBoxNotInDir = nullptr;
    QComboBox* ComboBoxPrnr = nullptr;
    QComboBox* ComboBoxAut = nullptr;
    QComboBox* ComboBoxDate = nullptr;
    QLineEdit* EditThema = nullptr;
    QLineEdit* EditOnderwerp = nullptr;
    QLabel* m_indexes = nullptr;
};

} // namespace tavo
