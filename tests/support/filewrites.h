#pragma once

// File writes as the kernel reports them (inotify), for tests of what a
// window saves and when.

#include <QFile>
#include <QString>
#include <QStringList>

#include <sys/inotify.h>
#include <unistd.h>

namespace tavotest {

// The writes of files in the watched folders (not below them): a write
// closed on a file or a finished file renamed onto it.
class FileWrites
{
public:
    FileWrites() : m_fd(inotify_init1(IN_NONBLOCK)) {}
    ~FileWrites() { ::close(m_fd); }
    void watch(const QString& folder)
    {
        inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_CLOSE_WRITE | IN_MOVED_TO);
    }
    // The writes since the last call, by folder-less file name.
    QStringList take()
    {
        QStringList names;
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            for (char* p = buffer; p < buffer + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                if (e->len > 0)
                    names << QString::fromLocal8Bit(e->name);
                p += sizeof(inotify_event) + e->len;
            }
        }
        return names;
    }

private:
    int m_fd;
};

} // namespace tavotest
