/*
 * Wraps the os calls for temporary files, so that a failure leaves an empty text or is skipped.
 */
#include "core/tempfiles.h"

#include "core/errorreport.h"
#include "platform/os/files.h"
#include "platform/os/tempfiles.h"

#include <system_error>

namespace ModFileRes {

QString TempDir()
{
    QString folder;
    core::guarded(QStringLiteral("ModFileRes_TempDir"), [&] {
        folder = os::tempDir() + QLatin1Char('/');
    }, core::TailForm::B);
    return folder;
}

QString TempFileName(const QString& prefix, const QString& folder)
{
    QString path;
    core::guarded(QStringLiteral("ModFileRes_TempFileName"), [&] {
        // When the call raises, the assignment is not reached and path stays empty.
        path = os::tempFileName(prefix, folder);
    }, core::TailForm::B);
    return path;
}

void DeleteTempFile(const QString& path)
{
    core::skipFailure([&] { os::kill(path); });
}

QString WinAPIError(long code)
{
    const std::string text = std::generic_category().message(int(code));
    // An unknown code can come back as a filler such as "Unknown error 9999"; the prefix test
    // turns that into an empty text.
    if (text.rfind("Unknown error", 0) == 0)
        return {};
    return QString::fromStdString(text);
}

} // namespace ModFileRes
