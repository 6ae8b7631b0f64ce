#include "platform/winenv.h"
#include "platform/pathdelimiters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <algorithm>
#include <cstring>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavo {

namespace {

// Looks the name up exactly, then ignoring case. `found` tells whether set.
// Among several names that differ only in case the smallest (as sorted)
// wins, so the answer does not depend on the environment's order. The
// environment is read in place: this runs for every path and log line.
QString lookup(const QString& name, bool* found)
{
    *found = false;
    if (name.isEmpty())
        return {};
    const QByteArray exact = name.toLocal8Bit();
    if (qEnvironmentVariableIsSet(exact.constData())) {
        *found = true;
        return qEnvironmentVariable(exact.constData());
    }
    // A plain ASCII name can only equal a plain ASCII key of its own length
    // whose bytes match ignoring ASCII case: other ASCII keys are passed
    // over without making a string of them.
    const auto isAscii = [](const char* begin, const char* end) {
        return std::all_of(begin, end, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    };
    const bool ascii = isAscii(exact.cbegin(), exact.cend());
    QString bestKey;
    QString bestValue;
    for (char** entry = environ; entry && *entry; ++entry) {
        const char* equals = std::strchr(*entry, '=');
        if (!equals || equals == *entry)
            continue;
        const auto length = static_cast<qsizetype>(equals - *entry);
        if (ascii && (length != exact.size() || qstrnicmp(*entry, exact.constData(), length) != 0) &&
            isAscii(*entry, equals))
            continue;
        const QString key = QString::fromLocal8Bit(*entry, length);
        if (key.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (!*found || key < bestKey) {
            bestKey = key;
            bestValue = QString::fromLocal8Bit(equals + 1);
            *found = true;
        }
    }
    return bestValue;
}

// Whether the environment is as it was at the last call on this thread: the
// C library's array of "name=value" strings holds the same strings. Setting,
// changing or removing a variable puts another string in its place (or
// changes the array), so answers kept from before are dropped then.
bool environmentUnchanged()
{
    thread_local std::vector<const char*> seen;
    std::size_t n = 0;
    bool same = true;
    for (char** entry = environ; entry && *entry; ++entry, ++n) {
        if (same && (n >= seen.size() || seen[n] != *entry))
            same = false;
    }
    same = same && n == seen.size();
    if (!same) {
        seen.clear();
        for (char** entry = environ; entry && *entry; ++entry)
            seen.push_back(*entry);
    }
    return same;
}

QString setOrEmpty(const char* name)
{
    return qEnvironmentVariable(name);
}

// The account's name from the password database, looked up once: it does
// not change while the program runs, and the look-up reads /etc/passwd.
QString accountName()
{
    static const QString name = [] {
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name)
            return QString::fromLocal8Bit(pw->pw_name);
        return QString();
    }();
    return name;
}

// The user's own folder for temporary files in `base`. A folder that only
// its owner may write is taken as it is (a TMPDIR of the user's own). In a
// folder others may write too (the shared /tmp) a file of a fixed name could
// be planted or read by another account, so the files go into "tavo-<uid>"
// there: made for the user alone, and used only while it is a real folder
// (no link) of this account that no one else may enter. When another account
// holds that name, a new folder of a unique name serves this run.
QString privateTempFolder(const QString& base)
{
    const QByteArray local = QFile::encodeName(base);
    struct stat st;
    if (::stat(local.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || !(st.st_mode & (S_IWGRP | S_IWOTH)))
        return base;
    static QMutex mutex;
    static QHash<QString, QString> chosen;
    const QMutexLocker lock(&mutex);
    if (const auto known = chosen.constFind(base); known != chosen.constEnd()) {
        struct stat own;
        if (::lstat(QFile::encodeName(*known).constData(), &own) == 0 && S_ISDIR(own.st_mode) &&
            own.st_uid == ::geteuid() && !(own.st_mode & 077))
            return *known;
    }
    const QString mine = base + QStringLiteral("/tavo-") + QString::number(::geteuid());
    const QByteArray mineLocal = QFile::encodeName(mine);
    ::mkdir(mineLocal.constData(), 0700);
    struct stat own;
    if (::lstat(mineLocal.constData(), &own) == 0 && S_ISDIR(own.st_mode) && own.st_uid == ::geteuid()) {
        if ((own.st_mode & 077) && ::chmod(mineLocal.constData(), 0700) != 0)
            return base;
        chosen.insert(base, mine);
        return mine;
    }
    QByteArray unique = mineLocal + "-XXXXXX";
    if (!::mkdtemp(unique.data()))
        return base;
    chosen.insert(base, QFile::decodeName(unique));
    return chosen.value(base);
}

} // namespace

QString HomeFolder()
{
    QString home = setOrEmpty("HOME");
    if (home.isEmpty())
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
            home = QString::fromLocal8Bit(pw->pw_dir);
    return WithoutTrailingSlash(home);
}

QString UserConfigFolder()
{
    const QString xdg = setOrEmpty("XDG_CONFIG_HOME");
    return WithoutTrailingSlash(xdg.isEmpty() ? HomeFolder() + QStringLiteral("/.config") : xdg);
}

QString VendorConfigFolder()
{
    return UserConfigFolder() + QStringLiteral("/Velkaro");
}

QString EnvironmentValueIgnoringCase(const QString& name)
{
    bool found = false;
    return lookup(name, &found);
}

bool WindowsEnvironmentIsSet(const QString& name)
{
    bool found = false;
    lookup(name, &found);
    return found;
}

namespace {

QString derivedEnvironmentValue(const QString& name)
{
    bool found = false;
    const QString value = lookup(name, &found);
    if (found)
        return value;

    const QString n = name.toLower();
    if (n == QLatin1String("appdata"))
        return UserConfigFolder();
    if (n == QLatin1String("localappdata")) {
        const QString xdg = setOrEmpty("XDG_DATA_HOME");
        return WithoutTrailingSlash(xdg.isEmpty() ? HomeFolder() + QStringLiteral("/.local/share") : xdg);
    }
    if (n == QLatin1String("programdata")) {
        const QString dirs = setOrEmpty("XDG_DATA_DIRS");
        const QString first = dirs.section(QLatin1Char(':'), 0, 0);
        return WithoutTrailingSlash(first.isEmpty() ? QStringLiteral("/usr/local/share") : first);
    }
    if (n == QLatin1String("userprofile") || n == QLatin1String("homepath"))
        return HomeFolder();
    if (n == QLatin1String("homedrive"))
        return {};
    if (n == QLatin1String("username")) {
        for (const char* v : {"USER", "LOGNAME"})
            if (const QString s = setOrEmpty(v); !s.isEmpty())
                return s;
        return accountName();
    }
    if (n == QLatin1String("temp") || n == QLatin1String("tmp")) {
        const QString t = setOrEmpty("TMPDIR");
        return privateTempFolder(WithoutTrailingSlash(t.isEmpty() ? QStringLiteral("/tmp") : t));
    }
    return {};
}

} // namespace

QString WindowsEnvironmentValue(const QString& name)
{
    // The same few names are asked again and again (the user name on every
    // log line): while the environment is unchanged the answer is the one
    // found before, instead of a walk through every variable.
    thread_local QHash<QString, QString> answers;
    if (!environmentUnchanged())
        answers.clear();
    if (const auto known = answers.constFind(name); known != answers.constEnd())
        return *known;
    const QString value = derivedEnvironmentValue(name);
    if (answers.size() > 256)
        answers.clear();
    answers.insert(name, value);
    return value;
}

} // namespace tavo

namespace tavo {

void ReadLocalTimeZoneOnce()
{
    if (!qEnvironmentVariableIsSet("TZ") && QFileInfo::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
}

} // namespace tavo
