#pragma once

#include <QFile>
#include <QString>
#include <cstring>
#include <memory>
#include <string_view>

namespace pdf {

// The file a PDF is written to, one line at a time. Offsets and stream lengths
// are counted here from what has been written, so nothing is read back.
// Failures raise vb::Error.
class PdfOutput {
public:
    enum class OpenResult { Opened, NameTaken };

    PdfOutput() = default;
    PdfOutput(const PdfOutput&) = delete;
    PdfOutput& operator=(const PdfOutput&) = delete;
    ~PdfOutput();                               // keeps what was written, complete or not

    // CreateNew never touches an existing file: it answers NameTaken instead.
    OpenResult createNew(const QString& path);
    void replace(const QString& path);          // creates the file or empties it

    bool isOpen() const { return file_.isOpen(); }
    qint64 position() const { return flushed_ + static_cast<qint64>(size_); }

    void write(std::string_view bytes);
    void writeLine(std::string_view text);      // text and CR LF

    // A line made in place at the end of what waits to be written, through a
    // pointer into room set aside for it, which spares copying it there and
    // checking the room at every piece; dropped unless finished.
    class Line {
    public:
        // Room for `most` bytes, the line's end not counted.
        Line(PdfOutput& out, std::size_t most) : out_(out), start_(out.room(most + 2)) {}
        Line(const Line&) = delete;
        Line& operator=(const Line&) = delete;

        char* start() const { return start_; }
        void finish(char* end);                 // CR LF after what ends at end, as writeLine

    private:
        PdfOutput& out_;
        char* start_;
    };
    void close();

private:
    // At least n bytes of room after what waits to be written.
    char* room(std::size_t n)
    {
        if (capacity_ - size_ < n)
            grow(n);
        return buffer_.get() + size_;
    }
    void grow(std::size_t n);
    void flush();
    [[noreturn]] void raiseFileError(long number) const;

    QFile file_;
    std::unique_ptr<char[]> buffer_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    qint64 flushed_ = 0;
};

// Copies a text known when compiling to `at`; answers its end.
template <std::size_t N>
char* put(char* at, const char (&text)[N])
{
    std::memcpy(at, text, N - 1);
    return at + (N - 1);
}

inline char* put(char* at, std::string_view text)
{
    if (!text.empty())
        std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

} // namespace pdf
