#pragma once

#include <QFile>
#include <QString>
#include <string>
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
    qint64 position() const { return flushed_ + static_cast<qint64>(buffer_.size()); }

    void write(std::string_view bytes);
    void writeLine(std::string_view text);      // text and CR LF

    // A line made in place at the end of what waits to be written, which
    // spares copying it there; dropped unless finished.
    class Line {
    public:
        explicit Line(PdfOutput& out) : out_(out), start_(out.buffer_.size()) {}
        Line(const Line&) = delete;
        Line& operator=(const Line&) = delete;
        ~Line()
        {
            if (!finished_)
                out_.buffer_.resize(start_);
        }
        std::string& text() { return out_.buffer_; }
        void finish();                          // CR LF, as writeLine

    private:
        PdfOutput& out_;
        std::size_t start_;
        bool finished_ = false;
    };
    void close();

private:
    void flush();
    [[noreturn]] void raiseFileError(long number) const;

    QFile file_;
    std::string buffer_;
    qint64 flushed_ = 0;
};

} // namespace pdf
