#pragma once

// TFormVcard: the contacts of any vCard files, listed by full name, shown
// field by field with their photo, added from the edits, and saved as one
// file per contact or all together. The edit of the left panel hands its
// text to the main window's search (double click).

#include "communication/vcardreader.h"

#include <QDialog>
#include <QList>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace tavo {

using TCompareContactCallback = std::function<void(const QString& Asearchtext)>;

class TFormVcard : public QDialog
{
    Q_OBJECT
public:
    explicit TFormVcard(QWidget* parent = nullptr);

    // The contacts of the window's own list.
    QList<TVcardContact> vContacts;
    TCompareContactCallback FCompareContactCallback;

    // "Import": the file's contacts appended; false with a message when the
    // file cannot be read or holds no contact.
    bool ImportFile(const QString& fileName);
    // "Export": the selected contact as "<full name>.vcf" in the folder
    // (characters a file name cannot hold are left out); the file written or
    // "" after a message.
    QString ExportSelected(const QString& folder);
    // "Export All": every contact in "contacts.vcf" in the folder.
    QString ExportAll(const QString& folder);
    // "Toevoegen": a version 3.0 contact from the edits.
    void AddFromEdits();
    // "Preset": sample values in the edits.
    void Preset();
    // Shows the contact in the edits, the details memo and the photo.
    void ShowContact(int index);
    // The edit of the left panel double-clicked.
    void CompareEditDoubleClick();
    // Loads a picture file into the photo.
    bool LoadPhoto(const QString& fileName);
    void RefreshList();
    // A file name from a contact's full name.
    static QString SafeFileName(const QString& fullName);

    QListWidget* lbContacts = nullptr;
    QPlainTextEdit* MemoDetails = nullptr;
    QLabel* ImagePhoto = nullptr;
    QLineEdit* EditCompare = nullptr;
    QLineEdit* EditPhoto = nullptr;
    QLineEdit *EditFullName = nullptr, *EditFirstName = nullptr, *EditLastName = nullptr;
    QLineEdit *EditJobTitle = nullptr, *EditCompany = nullptr, *EditNickName = nullptr;
    QLineEdit *EditProfession = nullptr, *EditWebsite = nullptr, *EditBirthday = nullptr;
    QLineEdit *EditEmailHome = nullptr, *EditEmailWork = nullptr;
    QLineEdit *EditPhoneMobile = nullptr, *EditPhoneWork = nullptr;
    QLineEdit *EditWorkStreet = nullptr, *EditWorkCity = nullptr, *EditWorkZip = nullptr,
              *EditWorkCountry = nullptr;
    QLineEdit *EditHomeStreet = nullptr, *EditHomeCity = nullptr, *EditHomeZip = nullptr,
              *EditHomeCountry = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPhoto(const QByteArray& bytes);
    QString chooseFolder();
    QByteArray m_photo;
    QString m_folder;
};

} // namespace tavo
