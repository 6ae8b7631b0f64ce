#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace tavo {

// Results of ShellOpenHidden, as the Windows shell numbers them: a value above
// 32 means the file was handed over, a smaller one is an error that
// ShellExecuteErrorText describes.
enum : int {
    SE_ERR_OOM = 0,
    SE_ERR_FNF = 2,
    SE_ERR_PNF = 3,
    SE_ERR_ACCESSDENIED = 5,
    SE_ERR_NOASSOC = 31,
    ShellExecuteOk = 42,
};

// Files, folders and addresses are handed to the desktop with `xdg-open`,
// started with an argument list (no shell in between, whatever characters a
// name holds); programs are started with their arguments as a list. Paths may
// be in Windows form ("K:\Projecten\x.pdf"). Each returns false (or an error
// code) when nothing could be started; what the started program then does is
// not waited for.

// Opens a file, folder or address with the desktop's program for it. Addresses
// are limited to the schemes the programs use (http, https, ftp, ftps, mailto,
// tel, sip, file, and bimvision for the BIM viewer); other schemes are refused.
bool ShellOpen(const QString& fileOrUrl);
// As ShellOpen: the window state of another program cannot be asked for here.
bool ShellOpenMaximized(QWidget* owner, const QString& file);
// A program file is started with the parameters and the folder of the file as
// working folder, its output discarded; any other file is opened as ShellOpen
// does. Returns ShellExecuteOk or an SE_ERR_ code.
int ShellOpenHidden(const QString& file, const QStringList& parameters = {});
// Starts a program detached with its arguments as a list (no shell in
// between) and, when given, a working folder. Returns ShellExecuteOk, or the
// cause as ShellOpenHidden numbers it: SE_ERR_FNF for a program that is not
// there (an empty name, a name not on the search path), SE_ERR_PNF when
// its folder is missing too, SE_ERR_ACCESSDENIED for one that exists but
// cannot be run (no execute right, not a program, a folder).
int ShellStartProgram(const QString& program, const QStringList& arguments = {},
                      const QString& workingFolder = {});
// Lets the user choose the program to open the file with (a file picker
// through the user-interaction layer, as the desktop offers no common
// chooser), then starts it with the file as its one argument. False when the
// file is missing, the choice is cancelled or the program cannot start.
bool ShellOpenWith(const QString& file);
// Opens the folder in the desktop's file manager.
bool ShellExplore(const QString& folder);
QString ShellExecuteErrorText(int code);

// The program the desktop opens files with this extension ("pdf" or ".pdf")
// with: the first word of the Exec line of the default handler's .desktop
// entry, without quotes or arguments, as a full path when it is on PATH; ""
// when there is none.
QString GetAssociatedProgram(const QString& extension);

// Downloads the address into the file (http or https; redirects only to https;
// certificate and host name always verified, against `caFile` when given, else
// the system's certificate store). The file is replaced only by a complete
// download. False on any error, with the reason in `error` when asked for.
// `report`, when given, hears the progress and receives the server's answer.
struct TDownloadReport
{
    // Bytes received so far and the size (0 while the server has not told it).
    std::function<void(qint64 received, qint64 size)> Progress;
    // The HTTP status of the last answer (also of a failed download); 0 when
    // no answer came.
    long StatusCode = 0;
};
bool DownloadUrlToFile(const QString& url, const QString& file, const QString& caFile = {},
                       QString* error = nullptr, TDownloadReport* report = nullptr);

// The first IPv4 address of an interface that is up and not the loopback;
// "127.0.0.1" when there is none.
QString GetLocalIPAddress();

// Writes an internet shortcut file: section "InternetShortcut", key "URL".
void CreateInternetShortcut(const QString& file, const QString& url);

// A shortcut on Linux: a symbolic link named `linkFile` to the target when
// there are no arguments (every file manager and file routine follows it), or
// a freedesktop desktop entry in `linkFile` that starts the target with the
// arguments. ReadShellLink reads either form. Returns 0 on success, else the
// system error number.
int CreateShellLink(const QString& target, const QString& linkFile, const QString& description,
                    const QString& arguments);

struct TShellLink
{
    QString target; // local path
    QStringList arguments;
    QString description;
};
bool ReadShellLink(const QString& linkFile, TShellLink& link);

// One shortcut of a project's link set; "%1" of the target is filled with the
// project number (the first word of `parameter`). The link path on success,
// otherwise "CreateLinkFile(name,target,folder,parameter" (sic).
QString CreateLinkFile(const QString& name, const QString& target, const QString& folder,
                       const QString& parameter);

// Registering the rendering level of the embedded browser was a registry
// setting of the Windows browser control; the embedded browser here needs
// none, so this does nothing.
void SetBrowserEmulation();

} // namespace tavo
