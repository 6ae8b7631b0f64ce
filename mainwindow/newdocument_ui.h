#pragma once

// "Nieuw Document" beside the grid: a new outgoing record with the next
// number and the defaults, completed in the record panel; the document type
// chosen in PanelDocCreate; "Create" posts the record and makes its file
// from the type's model (a Word template filled, another model copied) and
// opens it with the desktop's program; "Annuleren" drops the record.

#include "mainwindow/importlist_ui.h"
#include "mainwindow/newdocument.h"

#include <QObject>
#include <QSqlDatabase>

#include <functional>

class QComboBox;
class QPushButton;
class QWidget;

namespace tavo {

class Dataset;
class TDocumentList;
class TDocumentNames;
class TRecordPanel;

// The import list's services and what a new document needs besides.
struct TNewDocumentServices : TImportServices
{
    std::function<void()> ShowOutgoing; // the outgoing register in the grid
    // The current contact of the contacts pane by column name; empty: none.
    std::function<QVariantMap()> Contact;
    // The search label LabelZoek: the selected project ("1001 Woonhuis").
    std::function<QString()> LabelZoek;
};

class TNewDocument : public QObject
{
    Q_OBJECT
public:
    TNewDocument(TNewDocumentServices services, TDocumentNames& names, TRecordPanel& panel,
                 TDocumentList& docs, QWidget* parent);

    QPushButton* NewButton() const { return m_new; }
    QWidget* PanelDocCreate() const { return m_panel; }

    // `letter` chosen beforehand ("b" letter, "v" report); none: "o"
    // (other). Other than "b" or "v" the user picks the type next; else the
    // subject is next.
    void ActionNewDocumentExecute(const QString& letter = QString());
    void BitBtnCreateDocClick();
    void BitBtnCancelCreateDocClick();
    // The caption of the create button ("Create" on a new stream).
    void SetCreateCaption(const QString& caption);

private:
    void status(const QString& text);

    TNewDocumentServices m_services;
    TDocumentNames& m_names;
    TRecordPanel& m_record;
    TDocumentList& m_docs;
    QPushButton* m_new = nullptr;
    QWidget* m_panel = nullptr;
    QComboBox* m_types = nullptr;
    QPushButton* m_create = nullptr;
    QList<TDocumentType> m_typeList;
};

} // namespace tavo
