#include "pdf/pdfoutput.h"

#include "platform/vb/error.h"

namespace pdf {
namespace {
// Large enough that a page costs a handful of system calls.
constexpr std::size_t FlushSize = 1 << 16;
} // namespace

PdfOutput::~PdfOutput()
{
    if (file_.isOpen()) {
        file_.write(buffer_.data(), static_cast<qint64>(buffer_.size()));
        file_.close();
    }
}

PdfOutput::OpenResult PdfOutput::createNew(const QString& path)
{
    file_.setFileName(path);
    // A new file is its owner's alone from the moment it exists.
    if (file_.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return OpenResult::Opened;
    if (QFile::exists(path))
        return OpenResult::NameTaken;
    raiseFileError(vb::ErrNo::PathNotFound);
}

void PdfOutput::replace(const QString& path)
{
    file_.setFileName(path);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        raiseFileError(QFile::exists(path) ? vb::ErrNo::PermissionDenied : vb::ErrNo::PathNotFound);
}

void PdfOutput::write(std::string_view bytes)
{
    buffer_.append(bytes);
    if (buffer_.size() >= FlushSize)
        flush();
}

void PdfOutput::writeLine(std::string_view text)
{
    buffer_.append(text);
    buffer_.append("\r\n", 2);
    if (buffer_.size() >= FlushSize)
        flush();
}

void PdfOutput::Line::finish()
{
    finished_ = true;
    out_.writeLine({});
}

void PdfOutput::close()
{
    flush();
    file_.close();
}

void PdfOutput::flush()
{
    if (buffer_.empty())
        return;
    const qint64 size = static_cast<qint64>(buffer_.size());
    if (file_.write(buffer_.data(), size) != size)
        raiseFileError(vb::ErrNo::PathFileAccess);
    flushed_ += size;
    buffer_.clear();
}

void PdfOutput::raiseFileError(long number) const
{
    throw vb::Error(number, vb::errorText(number) + QStringLiteral(": ") + file_.fileName());
}

} // namespace pdf
