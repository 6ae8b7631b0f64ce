/*
 * Seals whole settings files with AES-256-GCM through libcrypto, opens them again, and puts an ini
 * class on top. The key text comes from the environment or the key file and is checked before use.
 * A sealed file is one byte array, which the encrypting and decrypting functions address with the
 * same size constants, so a change to one must be made in the other. The ini class deciphers in
 * its constructor and enciphers again in UpdateFile, with the key it keeps. Failures travel as
 * EncryptedIniError, which UpdateFile alone turns into a false result.
 */
#include "settings/encryptedini.h"

#include "platform/libcrypto.h"
#include "platform/localpath.h"
#include "platform/winenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace tavo {

namespace {

// The array holds a fifth byte, the closing zero that startsWith needs; kMagicSize counts only the
// four that go into the file.
constexpr char kMagic[] = "TVX1";
constexpr int kMagicSize = 4;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;
constexpr int kKeySize = 32;

// Lets the unique_ptr release the context on every way out, also when an error is thrown halfway.
struct CipherCtxFree
{
    void operator()(EVP_CIPHER_CTX* ctx) const { libcrypto::EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

CipherCtx newContext()
{
    CipherCtx ctx(libcrypto::EVP_CIPHER_CTX_new());
    if (!ctx)
        throw EncryptedIniError("cannot create a cipher context");
    return ctx;
}

// libcrypto gets the key as a bare pointer without a length, so a shorter array would be read past
// its end.
void requireKey(const QByteArray& key)
{
    if (key.size() != kKeySize)
        throw EncryptedIniError("the settings package key must be 32 characters");
}

const unsigned char* bytes(const QByteArray& a)
{
    return reinterpret_cast<const unsigned char*>(a.constData());
}

// data() detaches a shared array first, so writing through this pointer changes no other copy. The
// pointer holds until the array is resized.
unsigned char* bytes(QByteArray& a)
{
    return reinterpret_cast<unsigned char*>(a.data());
}

// A usable key text: exactly 32 printable ASCII characters without blanks.
QByteArray checkedKeyText(QByteArray text, const QString& source)
{
    // Drops the line end an editor leaves behind the key, which would otherwise make it 33
    // characters.
    text = text.trimmed();
    bool printable = true;
    for (char c : text)
        printable = printable && c > ' ' && c < 127;
    if (text.size() != kKeySize || !printable)
        throw EncryptedIniError(QStringLiteral("the settings package key in %1 must be 32 letters and digits")
                                    .arg(source)
                                    .toStdString());
    return text;
}

} // namespace

QString SettingsPackageKeyFile()
{
    return QDir(VendorConfigFolder()).filePath(QString::fromLatin1(kSettingsPackageKeyFileName));
}

QByteArray SettingsPackageKey()
{
    // A blank variable counts as not set. One that holds an unusable key raises an error and does
    // not fall back to the key file.
    const QByteArray fromEnv = qgetenv(kSettingsPackageKeyVariable);
    if (!fromEnv.trimmed().isEmpty())
        return checkedKeyText(fromEnv, QString::fromLatin1(kSettingsPackageKeyVariable));

    const QString path = SettingsPackageKeyFile();
    QFileInfo info(path);
    if (!info.exists())
        throw EncryptedIniError(QStringLiteral("no settings package key: set %1 or create %2")
                                    .arg(QString::fromLatin1(kSettingsPackageKeyVariable), path)
                                    .toStdString());
    // Tested before the file is opened: mode 0640 or 0644 is refused, 0600 passes.
    if (info.permissions() & (QFile::ReadGroup | QFile::ReadOther))
        throw EncryptedIniError(
            QStringLiteral("the key file %1 may be read by others; allow only its owner (chmod 600)")
                .arg(path)
                .toStdString());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EncryptedIniError(QStringLiteral("cannot read the key file %1").arg(path).toStdString());
    return checkedKeyText(file.readAll(), path);
}

QByteArray EncryptSettingsData(const QByteArray& plain, const QByteArray& key)
{
    requireKey(key);
    // Made at its final size at once, because the pointers below point into it. 100 bytes of
    // content give 132: magic at 0, nonce at 4, ciphertext at 16, tag at 116.
    QByteArray out(kMagicSize + kNonceSize + plain.size() + kTagSize, Qt::Uninitialized);
    memcpy(out.data(), kMagic, kMagicSize);
    unsigned char* nonce = bytes(out) + kMagicSize;
    // GCM must not see the same nonce twice under one key, so each call draws a new one; equal
    // contents therefore give different files.
    if (libcrypto::RAND_bytes(nonce, kNonceSize) != 1)
        throw EncryptedIniError("no random nonce available");

    CipherCtx ctx = newContext();
    int len = 0;
    unsigned char* cipher = nonce + kNonceSize;
    // The order counts: cipher, nonce length, then key and nonce. The update without an output
    // buffer enciphers nothing and only adds the magic to what the tag covers.
    bool ok = libcrypto::EVP_EncryptInit_ex(ctx.get(), libcrypto::EVP_aes_256_gcm(), nullptr, nullptr,
                                            nullptr) == 1 &&
              libcrypto::EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
              libcrypto::EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, bytes(key), nonce) == 1 &&
              libcrypto::EVP_EncryptUpdate(ctx.get(), nullptr, &len, bytes(out), kMagicSize) == 1;
    int written = 0;
    // For empty content `written` must stay 0, since `len` still holds the count from the magic.
    if (ok && !plain.isEmpty()) {
        ok = libcrypto::EVP_EncryptUpdate(ctx.get(), cipher, &len, bytes(plain), int(plain.size())) == 1;
        written = len;
    }
    ok = ok && libcrypto::EVP_EncryptFinal_ex(ctx.get(), cipher + written, &len) == 1;
    written += len;
    // The tag can be fetched only after the final step, and it lands directly behind the
    // ciphertext only if that is as long as the content.
    ok = ok && written == plain.size() &&
         libcrypto::EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, cipher + written) == 1;
    if (!ok)
        throw EncryptedIniError("encryption failed");
    return out;
}

QByteArray DecryptSettingsData(const QByteArray& data, const QByteArray& key)
{
    requireKey(key);
    // The shortest valid file is 32 bytes, sealed from empty content. This test also keeps
    // cipherSize below from becoming negative.
    if (data.size() < kMagicSize + kNonceSize + kTagSize || !data.startsWith(kMagic))
        throw EncryptedIniError("not an encrypted settings file (or the file is damaged)");

    const unsigned char* nonce = bytes(data) + kMagicSize;
    const unsigned char* cipher = nonce + kNonceSize;
    const int cipherSize = int(data.size()) - kMagicSize - kNonceSize - kTagSize;
    QByteArray tag = data.right(kTagSize);
    QByteArray plain(cipherSize, Qt::Uninitialized);

    CipherCtx ctx = newContext();
    int len = 0;
    bool ok = libcrypto::EVP_DecryptInit_ex(ctx.get(), libcrypto::EVP_aes_256_gcm(), nullptr, nullptr,
                                            nullptr) == 1 &&
              libcrypto::EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
              libcrypto::EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, bytes(key), nonce) == 1 &&
              libcrypto::EVP_DecryptUpdate(ctx.get(), nullptr, &len, bytes(data), kMagicSize) == 1;
    int written = 0;
    if (ok && cipherSize > 0) {
        // What this writes is not yet verified; it may leave the function only after the final
        // step has accepted the tag.
        ok = libcrypto::EVP_DecryptUpdate(ctx.get(), bytes(plain), &len, cipher, cipherSize) == 1;
        written = len;
    }
    ok = ok && libcrypto::EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, bytes(tag)) == 1;
    // The tag check: fails for a wrong key and for any changed byte.
    ok = ok && libcrypto::EVP_DecryptFinal_ex(ctx.get(), bytes(plain) + written, &len) == 1;
    if (!ok)
        throw EncryptedIniError("wrong settings package key or damaged file");
    return plain;
}

TEncryptedIniFile::TEncryptedIniFile(const QString& fileName, const QByteArray& key)
    : TMemIniFile(fileName), m_key(key)
{
    // Checked here so that a key of the wrong length fails on opening, even when there is no file
    // yet, and not at the first save.
    requireKey(m_key);
    // The base class has read the enciphered bytes as text; start over.
    Clear();
    const QString local = LocalPath(fileName);
    // Only a missing file starts empty. An existing file of 0 bytes goes on to DecryptSettingsData
    // and is refused as too short.
    if (!QFileInfo(local).isFile()) {
        SetEncoding(IniEncoding::Utf8Bom);
        return;
    }
    QFile file(local);
    if (!file.open(QIODevice::ReadOnly))
        throw EncryptedIniError(
            QStringLiteral("cannot read %1: %2").arg(fileName, file.errorString()).toStdString());
    SetBytes(DecryptSettingsData(file.readAll(), m_key));
}

bool TEncryptedIniFile::UpdateFile()
{
    try {
        // Enciphering is complete before the disk is touched, so a failure here leaves the
        // existing file as it was.
        const QByteArray sealed = EncryptSettingsData(GetBytes(), m_key);
        QString reason;
        if (!SaveLocalFile(LocalPath(FileName()), sealed, &reason)) {
            setError(QStringLiteral("cannot write %1: %2").arg(FileName(), reason));
            return false;
        }
    } catch (const EncryptedIniError& e) {
        setError(QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

} // namespace tavo
