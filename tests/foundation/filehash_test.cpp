/*
 * Hashes files written into a sandbox folder and compares the text from tavo::FileMD5Hex with
 * known digests in upper-case hex. A path with no file behind it, or one that names a folder, has
 * to give an empty string, while a file that exists but cannot be opened has to raise
 * EFileReadError.
 */
#include "foundation/filehash.h"

#include "support/sandbox.h"

#include <QCryptographicHash>
#include <QFile>
#include <gtest/gtest.h>

using tavotest::SandboxTest;

namespace {

class FileHashTest : public SandboxTest
{
};

TEST_F(FileHashTest, DigestsAsUpperCaseHex)
{
    struct Case
    {
        QByteArray content;
        const char* md5;
    };
    const Case cases[] = {
        {QByteArray(), "D41D8CD98F00B204E9800998ECF8427E"},
        {QByteArray("abc"), "900150983CD24FB0D6963F7D28E17F72"},
        {QByteArray("The quick brown fox jumps over the lazy dog"), "9E107D9D372BB6826BD81D3542A419D6"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString path = sandbox.writeFile(QStringLiteral("hash/%1.bin").arg(n++), c.content);
        EXPECT_EQ(tavo::FileMD5Hex(path), QString::fromLatin1(c.md5));
    }
    // Larger than one read block.
    QByteArray big(3 * 1024 * 1024 + 17, 'z');
    // 3 MiB plus 17 bytes is 3145745, an odd number, so the last read is a partial block for an
    // even block size.
    const QString path = sandbox.writeFile(QStringLiteral("hash/big.bin"), big);
    EXPECT_EQ(tavo::FileMD5Hex(path),
              QString::fromLatin1("%1").arg(QString::fromLatin1(
                  QCryptographicHash::hash(big, QCryptographicHash::Md5).toHex().toUpper())));
}

TEST_F(FileHashTest, MissingFileGivesEmptyUnreadableFileRaises)
{
    EXPECT_EQ(tavo::FileMD5Hex(sandbox.root() + "/nergens.bin"), QString());
    EXPECT_EQ(tavo::FileMD5Hex(sandbox.root()), QString());

    const QString path = sandbox.writeFile(QStringLiteral("hash/locked.bin"), "x");
    QFile::setPermissions(path, QFileDevice::Permissions());
    // Root ignores mode bits, so a trial open decides whether the error can occur.
    if (QFile(path).open(QIODevice::ReadOnly))
        GTEST_SKIP() << "running with rights that ignore file permissions";
    EXPECT_THROW(tavo::FileMD5Hex(path), tavo::EFileReadError);
}

} // namespace
