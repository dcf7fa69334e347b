/*
 * Collects the bytes of a PDF in one growing buffer and hands them to an unbuffered file in
 * blocks, as soon as at least 65536 wait. createNew or replace must open the file before the first
 * block goes out. close writes the remainder and raises vb::Error when that fails.
 */
#include "pdf/pdfoutput.h"

#include "platform/vb/error.h"

#include <algorithm>

namespace pdf {
namespace {
// Large enough that a page costs a handful of system calls.
constexpr std::size_t FlushSize = 1 << 16;
// Room for the line that crosses FlushSize, so the buffer seldom grows.
constexpr std::size_t FirstCapacity = FlushSize + (1 << 14);
} // namespace

// A destructor must not throw, so a failed last write goes unnoticed here; call close to learn of
// it.
PdfOutput::~PdfOutput()
{
    if (file_.isOpen()) {
        if (size_ != 0)
            file_.write(buffer_.get(), static_cast<qint64>(size_));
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
    // With the name taken the caller can try another; other failures are raised.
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
    size_ = static_cast<std::size_t>(put(room(bytes.size()), bytes) - buffer_.get());
    if (size_ >= FlushSize)
        flush();
}

void PdfOutput::writeLine(std::string_view text)
{
    Line line(*this, text.size());
    line.finish(put(line.start(), text));
}

// Nothing else may be written between start and finish, as that could move or overwrite the line.
void PdfOutput::Line::finish(char* end)
{
    out_.size_ = static_cast<std::size_t>(put(end, "\r\n") - out_.buffer_.get());
    if (out_.size_ >= FlushSize)
        out_.flush();
}

void PdfOutput::close()
{
    flush();
    file_.close();
}

void PdfOutput::grow(std::size_t n)
{
    // 81920 bytes at first, then double, or more when one piece needs it.
    const std::size_t capacity = std::max({FirstCapacity, 2 * capacity_, size_ + n});
    std::unique_ptr<char[]> larger(new char[capacity]);
    if (size_ != 0)
        std::memcpy(larger.get(), buffer_.get(), size_);
    buffer_ = std::move(larger);
    capacity_ = capacity;
}

void PdfOutput::flush()
{
    if (size_ == 0)
        return;
    const qint64 size = static_cast<qint64>(size_);
    // A short write counts as a failure too; size_ and flushed_ then stay unchanged.
    if (file_.write(buffer_.get(), size) != size)
        raiseFileError(vb::ErrNo::PathFileAccess);
    flushed_ += size;
    size_ = 0;
}

void PdfOutput::raiseFileError(long number) const
{
    throw vb::Error(number, vb::errorText(number) + QStringLiteral(": ") + file_.fileName());
}

} // namespace pdf
