#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// What the program hands to the desktop to open: web pages, new mail messages
// and documents. Everything is checked here first, so that an address or a
// file name typed by a user or stored in the database can only ever open a
// page, a mail message or a document, and never run a program.
namespace os {

// The web page to open for an address. An empty address is "about:blank";
// an address without a scheme gets "http://" in front ("www.example.it",
// "example.it:8080/x"). Only http and https pages are opened: any other
// scheme ("javascript:", "file:", "mailto:" ...) or an address that is not a
// valid URL with a host gives nothing.
std::optional<QUrl> webUrl(const QString& address);

// The mailto: URL that starts a new message to address; the address is
// percent-encoded, so "?", "&" and the like cannot add headers or a body.
// Nothing for an empty address or one holding control characters.
std::optional<QUrl> mailUrl(const QString& address);

// The file: URL of a local file, made absolute; nothing for an empty path.
std::optional<QUrl> fileUrl(const QString& path);

// True when handing the file to the desktop would run it rather than open it
// in a viewer: a file with an execute bit, a script starting with "#!", an
// ELF or Windows program, a desktop launcher, or a name whose extension runs
// (.sh, .bin, .run, .AppImage, .desktop, .exe, .jar ...). False for a missing
// file and for folders.
bool wouldRunRatherThanOpen(const QString& path);

// Why a file cannot be opened, as the old shell numbered it.
enum class ShellError {
    None = 0,
    FileNotFound = 2,
    PathNotFound = 3,
    AccessDenied = 5,
    NoAssociation = 31,
};

// Checks a file before it is handed to the desktop: missing file or folder,
// a file that would run (refused as AccessDenied), or None.
ShellError checkFileToOpen(const QString& path);

// Hands url to the desktop (QDesktopServices; never a shell command line).
// Only about:blank and http, https, mailto and file URLs pass, and a file
// only when it would not run; false when refused or when the desktop
// reports a failure (no program for that kind of file, for instance).
bool openUrlWithDesktop(const QUrl& url);

} // namespace os
