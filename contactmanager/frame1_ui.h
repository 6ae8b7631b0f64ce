#pragma once

// The contact frame: an unbound copy of the contact tab holding a contact
// that did not come from the database (a vCard file), marked where it
// differs from the current row, with the buttons that copy the row into the
// frame (">"), merge the frame into the row ("<") and compare again ("<>"),
// and the list of vCard files dropped or opened.

#include "settings/tavocontact.h"

#include <QMap>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QToolButton;

namespace tavo {

class TFrame1 : public QWidget
{
    Q_OBJECT
public:
    explicit TFrame1(QWidget* parent = nullptr);

    // Shows a copy of the contact, every field without trailing blanks.
    void ContactToFrame(const TTavoContact& ATavocontact);
    // The frame's values in the fields of `contact` (the others kept).
    TTavoContact FrameContact(const TTavoContact& contact) const;
    // Marks the non-empty edits whose text differs from the reference.
    void DBCompare(const TTavoContact& reference);
    // The fields marked by the last compare.
    QStringList MarkedFields() const { return m_marked; }
    QLineEdit* Edit(const QString& field) const { return m_edits.value(field); }

    QToolButton* BtnContactToFrame = nullptr;
    QToolButton* ButtonFrameToContact = nullptr;
    QToolButton* ButtonCompare = nullptr;
    QToolButton* VcardFrameclose = nullptr;
    QListWidget* ListViewDrop = nullptr;

signals:
    // An edit was left: compare again.
    void editLeft();

private:
    QMap<QString, QLineEdit*> m_edits;
    QStringList m_marked;
};

} // namespace tavo
