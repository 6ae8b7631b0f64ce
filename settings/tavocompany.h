#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace tavo {

class TCustomIniFile;

// The company's identity, addresses and contact data, its newsgroup options
// and the location of the network settings file; the same for every user.
class TTavoCompany
{
public:
    QString CompanyInifilename;
    QString CompanyID;
    QString CompanyName;
    QString CompanyDescription;
    QString CompanyBtnLogo;
    QString CompanyWebsite;
    QString CompanyStreetAddress;
    QString CompanyStreetPostalCode;
    QString CompanyPostAddress;
    QString CompanyPostPostalCode;
    QString CompanyCity;
    QString CompanyCountry;
    QString CompanyRole;
    QString CompanyProjectNewsMail;
    QString CompanyEMail;
    QString CompanyTel;
    QString CompanyFax;
    QString CompanyCell;
    QString CompanyCCToNewsGroup;
    QString CompanyNewsgroupExt;
    QString CompanySaveWithDescr;
    QString CompanySettings;
    QString FilenameIni;

    bool operator==(const TTavoCompany&) const = default;

    void Init();

    // The keys, on an open ini file (nothing happens for a null ini). The
    // older generation of keys is read first, so a current key wins.
    // Virtual so that a record of the older settings generation reads its
    // own way through the same file operations below.
    virtual void IniReadVars(TCustomIniFile* Ini);
    virtual void IniWriteVars(TCustomIniFile* Ini) const;

    // The same on a named file; the name is a path template
    // ("%TAVODRIVE%\Appdata\netwtavo.ini"). A missing file is reported to the
    // user and changes nothing.
    void IniRead(const QString& Afilename);
    void IniWrite(const QString& Afilename) const;

    // The same on an encrypted settings file. A read never writes the file.
    // False (with the reason in *error) when the file is missing, the key is
    // wrong or the file is damaged; the record is then unchanged.
    bool IniEncryptedRead(const QString& Afilename, QString* error = nullptr);
    bool IniEncryptedWrite(const QString& Afilename, QString* error = nullptr) const;

    void Tell(QStringList& Astrings) const;
    void Test(QStringList& Astrings) const;

private:
    // The fields that Tell and Test list, with their labels, in listing order.
    QList<std::pair<QString, const QString*>> listed() const;
};

} // namespace tavo
