#pragma once

// The small windows of the drawing register: the search window over all
// drawings, the file-pick window, the check-list dialog and the author
// dialog (the log and information windows are the shared ones). Each is
// created once by the main window and shown on demand.

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace legacy {
class TVekComboboxList;
}

namespace tavo {

class TDBGrid;
class TDataModLodraDAC;

// "Zoekformulier": every drawing of every project, filtered while typing.
class TFormZoek : public QDialog
{
    Q_OBJECT
public:
    explicit TFormZoek(TDataModLodraDAC* ADM, QWidget* parent = nullptr);
    // Opens Table1 (all drawings) and shows it.
    void FormCreate();
    // The filter applied again with the three boxes' texts.
    void zoek();
    // Remembers the project of the current row and closes.
    void DBGrid1DblClick();
    QString RememberedPrnr() const { return m_prnr; }

    QLineEdit* EditPrnr = nullptr;
    QLineEdit* EditTnr = nullptr;
    QLineEdit* EditOndw = nullptr;
    TDBGrid* DBGrid1 = nullptr;

private:
    TDataModLodraDAC* m_dm;
    QString m_prnr;
};

// "Kies bestand": one of several files of one name.
class TFormFPick : public QDialog
{
    Q_OBJECT
public:
    explicit TFormFPick(QWidget* parent = nullptr);
    // The current item's text; "" when nothing is current.
    QString PickedList() const;
    QListWidget* ListBox1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

// A check list with a check-all box.
class TFormDlgListbox : public QDialog
{
    Q_OBJECT
public:
    explicit TFormDlgListbox(QWidget* parent = nullptr);
    // The caption; with `checkfor` the check-all box shows that caption,
    // without it the box is hidden. Does not show the window.
    void ShowAs(const QString& titel, const QString& checkfor);
    // The items, each with its tick.
    void SetItems(const QStringList& AItems, const QList<bool>& ATicked);
    QList<bool> Ticked() const;
    void CheckBoxAllClick();

    QListWidget* CheckListBox1 = nullptr;
    QCheckBox* CheckBoxAll = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

// "Wijziging": the date and initials of a change over several drawings.
// OK closes only with a date in the program's format (d-M-yyyy).
class TFormWijz : public QDialog
{
    Q_OBJECT
public:
    explicit TFormWijz(QWidget* parent = nullptr);
    QDate Date() const;
    void accept() override;
    QLineEdit* EditDatum = nullptr;
    QLineEdit* EditInit = nullptr;
};

// "Afdrukken": the heading of the printed drawing list and of the HTML
// export, a description ("Tekeningenlijst") and a date.
class TFormPrint : public QDialog
{
    Q_OBJECT
public:
    explicit TFormPrint(QWidget* parent = nullptr);
    QString Description() const;
    // The date as the headings show it ("dd MMMM yyyy", Dutch month names).
    QString DateText() const;
    QLineEdit* EditOmschrijving = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;
};

// "Nieuwe Auteur": a code and description, or empty for the list.
class TFormLodraAuteur : public QDialog
{
    Q_OBJECT
public:
    explicit TFormLodraAuteur(QWidget* parent = nullptr);
    QString Text() const;
    void SetAuthors(const QStringList& ALines);
    void reject() override; // Cancel empties the text first
    legacy::TVekComboboxList* ComboBoxListAut = nullptr;
};

} // namespace tavo
