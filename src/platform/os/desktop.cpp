/*
 * Turns typed addresses and file paths into URLs and hands a URL to the desktop once its scheme,
 * and for a local file the file itself, has passed the checks. The builders webUrl, mailUrl and
 * fileUrl open nothing; they return a URL or no value. openUrlWithDesktop tests the scheme again,
 * so it does not depend on where its URL came from. For files it goes through checkFileToOpen to
 * wouldRunRatherThanOpen, which looks at name, permissions and first bytes. No result is kept
 * between calls.
 */
#include "platform/os/desktop.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace os {

namespace {

const QString AboutBlank = QStringLiteral("about:blank");

bool hasControlCharacter(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

// "name:" in front of the address, unless what follows the colon is a port
// number ("example.it:8080").
bool startsWithScheme(const QString& address)
{
    // Dots are allowed in a scheme, so the host in "example.it:8080" fits the pattern too; only
    // the lookahead for a digit tells the two apart.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(?!\\d)"));
    return scheme.match(address).hasMatch();
}

bool isWebScheme(const QString& scheme)
{
    return scheme == QStringLiteral("http") || scheme == QStringLiteral("https");
}

bool hasRunnableExtension(const QFileInfo& file)
{
    static const QSet<QString> runnable = {
        QStringLiteral("desktop"), QStringLiteral("sh"),   QStringLiteral("bash"), QStringLiteral("zsh"),
        QStringLiteral("csh"),     QStringLiteral("ksh"),  QStringLiteral("fish"), QStringLiteral("command"),
        QStringLiteral("bin"),     QStringLiteral("run"),  QStringLiteral("appimage"), QStringLiteral("out"),
        QStringLiteral("elf"),     QStringLiteral("so"),   QStringLiteral("py"),   QStringLiteral("pl"),
        QStringLiteral("rb"),      QStringLiteral("php"),  QStringLiteral("jar"),  QStringLiteral("exe"),
        QStringLiteral("com"),     QStringLiteral("bat"),  QStringLiteral("cmd"),  QStringLiteral("msi"),
        QStringLiteral("scr"),     QStringLiteral("vbs"),  QStringLiteral("ps1"),  QStringLiteral("lnk"),
    };
    // Only the part after the last dot counts, in lower case: "Setup.EXE" gives "exe" and is
    // found, "notes.sh.txt" gives "txt" and is not.
    return runnable.contains(file.suffix().toLower());
}

bool startsLikeProgram(const QString& path)
{
    QFile file(path);
    // A file that cannot be read counts as no program here; checkFileToOpen refuses unreadable
    // files before it asks.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(16);
    // Sixteen bytes cover the longest mark, "[Desktop Entry]" with 15. The ELF literal is split
    // because "E" would otherwise be read as another digit of the hex escape.
    return head.startsWith("#!") || head.startsWith("\x7f" "ELF") || head.startsWith("MZ")
        || head.startsWith("[Desktop Entry]");
}

bool hasExecuteBit(const QFileInfo& file)
{
    return file.permissions() & (QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther);
}

} // namespace

std::optional<QUrl> webUrl(const QString& address)
{
    const QString text = address.trimmed();
    if (text.isEmpty() || text.compare(AboutBlank, Qt::CaseInsensitive) == 0)
        return QUrl(AboutBlank);
    if (hasControlCharacter(text))
        return std::nullopt;
    // Strict parsing makes a malformed address invalid instead of letting QUrl repair it into
    // something the user did not type.
    const QUrl url(startsWithScheme(text) ? text : QStringLiteral("http://") + text, QUrl::StrictMode);
    if (!url.isValid() || !isWebScheme(url.scheme().toLower()) || url.host().isEmpty())
        return std::nullopt;
    return url;
}

std::optional<QUrl> mailUrl(const QString& address)
{
    const QString text = address.trimmed();
    if (text.isEmpty() || hasControlCharacter(text))
        return std::nullopt;
    const QByteArray encoded = QUrl::toPercentEncoding(text, "@");
    const QUrl url = QUrl::fromEncoded("mailto:" + encoded, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

std::optional<QUrl> fileUrl(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
}

bool wouldRunRatherThanOpen(const QString& path)
{
    const QFileInfo file(path);
    if (!file.exists() || file.isDir())
        return false;
    return hasRunnableExtension(file) || hasExecuteBit(file) || startsLikeProgram(path);
}

ShellError checkFileToOpen(const QString& path)
{
    const QFileInfo file(path);
    // The folder is tested before the file, so a missing folder reports PathNotFound (3) and
    // FileNotFound (2) is left for a name missing from an existing folder.
    if (path.isEmpty() || !QFileInfo(file.absolutePath()).isDir())
        return ShellError::PathNotFound;
    if (!file.exists())
        return ShellError::FileNotFound;
    if (!file.isReadable() || wouldRunRatherThanOpen(path))
        return ShellError::AccessDenied;
    return ShellError::None;
}

bool openUrlWithDesktop(const QUrl& url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QStringLiteral("file")) {
        // The file is checked at this point even if the caller did so earlier, since it may have
        // changed in between.
        if (!url.isLocalFile() || checkFileToOpen(url.toLocalFile()) != ShellError::None)
            return false;
    } else if (url != QUrl(AboutBlank) && !isWebScheme(scheme) && scheme != QStringLiteral("mailto")) {
        return false;
    }
    return QDesktopServices::openUrl(url);
}

} // namespace os
