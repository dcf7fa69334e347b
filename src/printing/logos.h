#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

// The logo pictures of table LOGHI, each the bytes of a BMP file. A file
// from the user is checked before it is stored, so that every stored logo
// is a picture the document print can draw; logos are read into memory and
// never pass through a file.
namespace printing {

// The largest logo file taken, and the largest side of its picture in pixels.
constexpr qint64 MaxLogoBytes = 8 * 1024 * 1024;
constexpr int MaxLogoSide = 5000;

// Why bytes are no logo the program takes (an uncompressed, bottom-up BMP
// with the 40-byte information header and 1, 4, 8 or 24 bits per pixel,
// whose palette and rows lie inside the file, within the limits above), as
// the message that refuses it; nothing when they are one.
std::optional<QString> logoFileProblem(const QByteArray& bytes);

// The stored logos' ids in browse order (the order they were added).
std::vector<long> logoIds();

// The picture of logo id; empty when there is no such logo or it has none.
QByteArray logoBytes(long id);

// The picture a letterhead or a document with logo id shows: that logo's,
// or the default logo's when no logo has the id; empty when neither exists.
QByteArray letterheadLogoBytes(long id);

// The logo row exists.
bool logoExists(long id);

// Reads the BMP file at path, checks it and stores it as a new logo; its id,
// or 0 when refused (a user who may not change data, a missing, unreadable
// or invalid file), after telling the user. A failure to store reaches the
// caller with nothing stored.
long addLogo(const QString& path);

// Deletes logo id unless a document (recycle bin included) or the stored
// letterhead uses it; true when deleted. A refusal tells the user why.
bool deleteLogo(long id);

} // namespace printing
