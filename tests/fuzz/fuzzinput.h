#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

// The pieces of one fuzz input: texts separated by NUL bytes, read as UTF-8
// (invalid bytes become replacement characters, as text from a file would).
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size)
        : bytes_(reinterpret_cast<const char*>(data), qsizetype(size)) {}

    // The next text up to a NUL byte or the end; "" once every text is taken.
    QString nextText()
    {
        const QByteArray piece = nextBytes();
        return QString::fromUtf8(piece);
    }
    QByteArray nextBytes()
    {
        if (at_ >= bytes_.size())
            return {};
        qsizetype end = bytes_.indexOf('\0', at_);
        if (end < 0)
            end = bytes_.size();
        const QByteArray piece = bytes_.mid(at_, end - at_);
        at_ = end + 1;
        return piece;
    }
    QByteArray rest() const { return at_ < bytes_.size() ? bytes_.mid(at_) : QByteArray(); }

private:
    QByteArray bytes_;
    qsizetype at_ = 0;
};

// Stops the run when a property the code promises does not hold, so that the
// fuzzer keeps the input as a crash.
#define FUZZ_REQUIRE(condition)                                                                           \
    do {                                                                                                  \
        if (!(condition)) {                                                                               \
            fprintf(stderr, "%s:%d: requirement failed: %s\n", __FILE__, __LINE__, #condition);           \
            abort();                                                                                      \
        }                                                                                                 \
    } while (false)
