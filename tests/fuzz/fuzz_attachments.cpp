// The attachments' names and places built from a document's stored values
// and from the name of the file attached. Input: type, account, supplier
// code, number, the attached file's name and a date serial, each up to a NUL.
// Whatever the values, the folder lies two names below the attachments
// folder, every name made from data is one plain file name (no separator,
// no "." or ".." or hidden name, no control character), a name looked up
// as attached never leads outside the folder, and a name made for one
// document is that document's and no other's: not that of a number that
// begins with this one, nor that of a second document with the same values;
// and with a type and a number no longer than their columns, the name made
// fits one file name of the file system with room for its copy's work file.
#include "fuzzinput.h"

#include "core/attachments.h"

#include <QDir>
#include <QFile>
#include <map>
#include <QTemporaryDir>

namespace {

bool plainName(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.contains(QLatin1Char('/'))
        || name.contains(QLatin1Char('\\')) || name.contains(QChar(0)))
        return false;
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control)
            return false;
    return true;
}

const QString& base()
{
    static QTemporaryDir dir;
    static const QString root = QDir::cleanPath(dir.path() + QStringLiteral("/allegati"));
    static const bool made = QDir().mkpath(root);
    (void)made;
    return root;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    incoming::AttachmentKey key;
    key.tipo = input.nextText();
    key.conto = input.nextText();
    key.alias = input.nextText();
    key.numero = input.nextText();
    const QString source = input.nextText();
    const QByteArray serial = input.rest();
    int days = 0;
    for (const char byte : serial.left(3))
        days = days * 256 + static_cast<unsigned char>(byte);
    key.data = vb::DateSerial(1900, 1, 1 + days % 80000);

    for (const QString& part : {key.tipo, key.conto, key.alias, key.numero, source})
        FUZZ_REQUIRE(plainName(incoming::safePathPart(part)));

    const std::optional<incoming::AttachmentPlace> place = incoming::placeOf(base(), key);
    FUZZ_REQUIRE(place.has_value());
    FUZZ_REQUIRE(place->folder.startsWith(base() + QLatin1Char('/')));
    FUZZ_REQUIRE(QDir::cleanPath(place->folder) == place->folder);
    const QStringList below = place->folder.mid(base().size() + 1).split(QLatin1Char('/'));
    FUZZ_REQUIRE(below.size() == 2);
    for (const QString& name : below)
        FUZZ_REQUIRE(plainName(name));
    FUZZ_REQUIRE(plainName(place->prefix));

    const QString next = incoming::nextAttachmentName(*place, source);
    FUZZ_REQUIRE(plainName(next));
    FUZZ_REQUIRE(next.startsWith(place->prefix));
    FUZZ_REQUIRE(QDir::cleanPath(place->folder + QLatin1Char('/') + next).startsWith(place->folder + QLatin1Char('/')));
    // 255 bytes a name, less the 8 of the hidden work file a copy is written to.
    if (key.tipo.size() <= 1 && key.numero.size() <= 50)
        FUZZ_REQUIRE(QFile::encodeName(next).size() <= 247);

    // The next name is the document's own, and no neighbour's.
    incoming::AttachmentKey longer = key;
    longer.numero = key.numero + QLatin1Char('-') + source;
    const std::map<long, incoming::AttachmentPlace> places =
        incoming::placesOf(base(), {{1, key}, {2, key}, {3, longer}});
    FUZZ_REQUIRE(places.size() == 3);
    FUZZ_REQUIRE(places.at(1).prefix == place->prefix);
    for (const auto& [id, own] : places) {
        const QString name = incoming::nextAttachmentName(own, source);
        FUZZ_REQUIRE(plainName(name));
        FUZZ_REQUIRE(incoming::isAttachmentName(own, name));
        for (const auto& [other, theirs] : places)
            FUZZ_REQUIRE(other == id || !incoming::isAttachmentName(theirs, name));
    }

    // Nothing is attached in the fuzzer's folders: no name, however built,
    // is found as an attachment.
    FUZZ_REQUIRE(!incoming::attachedPath(*place, source).has_value());
    FUZZ_REQUIRE(!incoming::attachedPath(*place, next).has_value());
    return 0;
}
