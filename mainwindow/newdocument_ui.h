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
class TRecordFileList;
class TRecordPanel;

class TNewDocument : public QObject
{
    Q_OBJECT
public:
    // `files`: the current record's files, shown again after a new document.
    TNewDocument(ImportWindowParts& window, TRecordFileList& files, TDocumentNames& names,
                 TRecordPanel& panel, TDocumentList& docs, QWidget* parent);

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

signals:
    // What a new document asks of the window; the window connects them.
    void userInfo(const QString& text);
    // The stream's query run again (after the new record was made).
    void streamRefreshRequested();
    // The outgoing register shown in the grid.
    void outgoingStreamRequested();

private:
    void status(const QString& text);

    ImportWindowParts& m_window;
    TRecordFileList& m_files;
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
