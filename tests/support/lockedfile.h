#pragma once

// A file that can be neither moved nor deleted while the guard lives, for
// tests of what a window says about a file it cannot throw away. For root,
// who may do anything a folder's rights forbid, the file is made immutable
// (the kernel's flag that `chattr +i` sets); for any other user its folder
// is made read-only. Both are undone when the guard ends, so that the
// sandbox can be removed.

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavotest {

class LockedFile
{
public:
    explicit LockedFile(const QString& file) : m_file(file), m_folder(QFileInfo(file).absolutePath())
    {
        if (::geteuid() == 0) {
            m_immutable = setImmutable(true);
        } else {
            struct stat st
            {
            };
            if (::stat(QFile::encodeName(m_folder).constData(), &st) == 0) {
                m_mode = st.st_mode & 07777;
                m_readOnlyFolder = ::chmod(QFile::encodeName(m_folder).constData(), 0555) == 0;
            }
            if (!m_readOnlyFolder)
                m_error = std::strerror(errno);
        }
    }
    ~LockedFile()
    {
        if (m_immutable)
            setImmutable(false);
        if (m_readOnlyFolder)
            ::chmod(QFile::encodeName(m_folder).constData(), m_mode);
    }
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    bool locked() const { return m_immutable || m_readOnlyFolder; }
    // Why the file could not be locked (root needs CAP_LINUX_IMMUTABLE and
    // a file system with the flag).
    QString error() const { return m_error; }

private:
    bool setImmutable(bool on)
    {
        const int fd = ::open(QFile::encodeName(m_file).constData(), O_RDONLY | O_NONBLOCK);
        if (fd < 0) {
            m_error = std::strerror(errno);
            return false;
        }
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (!done)
            m_error = std::strerror(errno);
        ::close(fd);
        return done;
    }

    QString m_file;
    QString m_folder;
    QString m_error;
    mode_t m_mode = 0755;
    bool m_immutable = false;
    bool m_readOnlyFolder = false;
};

} // namespace tavotest
