#pragma once

// New outgoing documents from the office's models: the document types (a
// letter and a model file name each), the model of a type (a project
// owner's own model first), the sender text of an author, the values a
// Word template is filled with, and the creation itself: number, record
// and file in one transaction, the file named by the register
// ("<prnr><lt><nummer>__<subject><ext>") and never over an existing file.

#include "communication/wordfill.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

namespace tavo {

struct TRunFiles;
class TTavoSystem;

// The types as "letter name" lines ("b brief"), from [ModelFiles] entries
// "b brief.dotx" (or "b=brief.dotx") when there are any, else the five
// standard types.
struct TDocumentType
{
    QString letter;
    QString caption; // "b brief"
    QString model;   // the model file name, "" for none
};
QList<TDocumentType> DocumentTypes(const QStringList& modelFileLines, const QString& templatesFolder);

// The settings file that holds the model files: the all-users settings file
// of the run's `files` when one is set and exists, else the network settings
// file.
QString ModelFilesIni(const TRunFiles& files);
// Its [ModelFiles] entries, "letter file" in letter order.
QStringList ModelFileEntries(const TRunFiles& files);

// The model file of a letter: the project owner's own model (owner + model
// name) in the templates folder first, else the model itself; "" when the
// letter has no type or the file is not there (`missing` gets its path).
QString ModelFileOfLetter(const QList<TDocumentType>& types, const QString& letter, const QString& owner,
                          const QString& templatesFolder, QString* missing = nullptr);

// The sender text of the author: "<first word of the author>afzender.txt"
// in the templates folder, else "afzender.txt" in the user's program data
// folder; each line followed by a vertical tab. "" when neither exists.
QString SenderText(const QString& author, const QString& templatesFolder, const QString& userFolder);

// What goes into a Word template for a new document.
struct TNewDocumentValues
{
    QString prnr, lt, nummer, aut, datum /* yyyyMMdd */, aan, aanhef, sender;
    QString promschr, prplaats, prtoel, opdrgev, projarch;
    QString referencePattern; // ReferenceStr: "<Prnr>", "<Lt>", "<Nummer>", "<Aut>"
    // The current contact's fields by column name (voorspan, naam1, naam2,
    // postbus, postcode, plaats, land, aanhef, straat, ...); empty: none.
    QVariantMap contact;
};
// The address block of a contact: voorspan naam1, naam2, postbus,
// postcode + two blanks + plaats, land, each line ended by a vertical tab.
QString ContactAddressBlock(const QVariantMap& contact);
// The addressee of a new letter: naam1, else naam2.
QString ContactAddressee(const QVariantMap& contact);
// The number shown as `system` shows document numbers.
TWordValues NewDocumentWordValues(const TNewDocumentValues& v, const TTavoSystem& system);

struct TNewDocumentResult
{
    bool ok = false;
    QString nummer;
    QString file; // "" when there was no model
    QString error;
};

// Posts the record (prnr, lt, betr and `values`) with the next number and,
// in the same transaction, makes its file in `folder` from the model: a
// .dotx, .dotm or .dot filled with `word` (the number filled in), any other
// model copied with its own extension. Without a model only the record.
// `reached`, when given, hears "Afterpost" once the row is in and
// "AfterBitBtnCreateDocClickDocChange" once its file is made.
TNewDocumentResult CreateNewDocument(QSqlDatabase db, const QString& table, const QString& folder,
                                     const QString& prnr, const QString& lt, const QString& betr,
                                     const QVariantMap& values, const QString& model, TNewDocumentValues word,
                                     const TTavoSystem& system,
                                     const std::function<void(const QString& step)>& reached = {});

} // namespace tavo
