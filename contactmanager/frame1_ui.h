#pragma once

// The contact frame: an unbound copy of the contact tab holding a contact
// that did not come from the database (a vCard file), marked where it
// differs from the current row, with the buttons that copy the row into the
// frame (">"), merge the frame into the row ("<") and compare again ("<>"),
// and the list of vCard files dropped or opened.

#include "settings/tavocontact.h"

#include <QColor>
#include <QDateTime>
#include <QMap>
#include <QTreeWidgetItem>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QTreeWidget;
class QToolButton;

namespace tavo {

// The marking of a frame value that differs from the row.
inline const QColor clMoneyGreen{0xC0, 0xDC, 0xC0};

// An item of a file drop list: the caption is the file name, the one
// sub-item the last change as "yyyyMMdd HH:mm:ss".
class TFilelistitem : public QTreeWidgetItem
{
public:
    // Reads size and last change from the file's directory entry.
    explicit TFilelistitem(const QString& file, QTreeWidget* list = nullptr);

    QString Filename; // the full path
    qint64 Size = 0;
    QDateTime Modified;
};

class TFrame1 : public QWidget
{
    Q_OBJECT
public:
    explicit TFrame1(QWidget* parent = nullptr);

    // Shows a copy of the contact, every field without trailing blanks.
    void ContactToFrame(const TTavoContact& ATavocontact);
    // The frame's values in the fields of `contact` (the others kept).
    TTavoContact FrameContact(const TTavoContact& contact) const;
    // The frame's values into the reference before a merge: each shown
    // field the frame holds a value for; an empty edit keeps the row's
    // value (a vCard lacks projects, postal address and fax, and merging
    // must not blank them in the database); the fields the frame does not
    // show keep theirs.
    void FrameToThisTavoContact(TTavoContact& ThisTavoContact) const;
    // Marks the non-empty edits whose text differs (case-sensitive) from the
    // reference in money green, the others in the button face.
    void DBCompare(const TTavoContact& reference);
    // The fields marked by the last compare.
    QStringList MarkedFields() const { return m_marked; }
    // The edit of a field (by table name) or of its edit name ("editNAAM").
    QLineEdit* Edit(const QString& field) const;

    QToolButton* BtnContactToFrame = nullptr;
    QToolButton* ButtonFrameToContact = nullptr;
    QToolButton* ButtonCompare = nullptr;
    QToolButton* VcardFrameclose = nullptr;
    // Report view with tick boxes; every item a TFilelistitem.
    QTreeWidget* ListViewDrop = nullptr;
    // Not bound to any field; kept hidden.
    QLineEdit* editCode = nullptr;
    QLineEdit* editRating = nullptr;
    QComboBox* ComboBoxRating = nullptr;

signals:
    // An edit was left: compare again.
    void editLeft();

private:
    QMap<QString, QLineEdit*> m_edits;
    QStringList m_marked;
};

} // namespace tavo
