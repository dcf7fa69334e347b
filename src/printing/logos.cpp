/*
 * Checks, stores, reads and deletes the logo pictures. A new file is read into memory, its BMP
 * headers are tested field by field, and the PDF writer's decoder then makes a trial run before
 * the bytes are inserted. The header tests run in a fixed order, since later ones read or subtract
 * values that earlier ones have bounded. Deleting looks for uses of the logo in the documents and
 * the letterhead within the same transaction as the delete.
 */
#include "printing/logos.h"

#include "core/datachanges.h"
#include "core/globals.h"
#include "core/levelgate.h"
#include "core/messageboxes.h"
#include "core/query.h"
#include "core/transactionscope.h"
#include "pdf/bmpimage.h"
#include "platform/vb/error.h"

#include <QFile>
#include <QFileInfo>
#include <cstdint>

namespace printing {

namespace {

// The information header follows the file header directly, so its fields are read at 14 plus their
// place inside it.
constexpr int FileHeaderSize = 14;
constexpr int InfoHeaderSize = 40;
const QString SaveTitle = QStringLiteral("Salva logo");
const QString DeleteTitle = QStringLiteral("Elimina logo");

// Reads four bytes, lowest first: 36 00 00 00 in hexadecimal gives 54. Each byte is made unsigned
// first, since a negative char would spread its sign over the higher bits, and the top byte is
// widened before its shift so that it cannot overflow an int. The caller must ensure that at + 3
// lies inside the array.
std::uint32_t u32(const QByteArray& b, int at)
{
    return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8
           | static_cast<std::uint8_t>(b[at + 2]) << 16
           | static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}

std::uint16_t u16(const QByteArray& b, int at)
{
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8);
}

QString invalid(const QString& why)
{
    return QStringLiteral("L'immagine inserita non è valida: ") + why;
}

// Takes the first column of the first row. No row, or a value that is not binary such as Null,
// gives an empty array.
QByteArray bytesOf(const ado::Recordset& rs)
{
    if (rs.eof())
        return {};
    const vb::Variant value = rs.fields(0).value();
    return value.type() == vb::VarType::Binary ? value.bytesValue() : QByteArray();
}

} // namespace

std::optional<QString> logoFileProblem(const QByteArray& bytes)
{
    if (bytes.size() > MaxLogoBytes)
        return invalid(QStringLiteral("il file supera %1 MB.").arg(MaxLogoBytes / (1024 * 1024)));
    if (bytes.size() < 2 || !bytes.startsWith("BM"))
        return invalid(QStringLiteral("il file non è un'immagine bitmap (BMP)."));
    // Guards the header reads below: the last of them ends at byte 49, and at least 54 bytes are
    // present from here on.
    if (bytes.size() < FileHeaderSize + InfoHeaderSize)
        return invalid(QStringLiteral("il file è incompleto."));
    const std::uint32_t pixelOffset = u32(bytes, 10);
    const std::uint32_t infoSize = u32(bytes, 14);
    // Width and height are signed in a BMP. A negative height marks rows stored from the top down,
    // and the range test below refuses it.
    const auto width = static_cast<std::int32_t>(u32(bytes, 18));
    const auto height = static_cast<std::int32_t>(u32(bytes, 22));
    const std::uint16_t planes = u16(bytes, 26);
    const std::uint16_t bits = u16(bytes, 28);
    const std::uint32_t compression = u32(bytes, 30);
    const std::uint32_t coloursUsed = u32(bytes, 46);
    const QString kind = QStringLiteral("sono accettate solo immagini BMP non compresse a 1, 4, 8 o 24 bit.");
    if (infoSize != InfoHeaderSize || planes != 1 || compression != 0
        || (bits != 1 && bits != 4 && bits != 8 && bits != 24))
        return invalid(kind);
    // A palette has 2, 16 or 256 entries for 1, 4 or 8 bits; 24-bit pixels hold their colours
    // directly.
    const std::uint32_t paletteEntries = bits == 24 ? 0 : 1U << bits;
    // A count of 0 stands for the full palette. A shortened palette is refused, so the size
    // computed from the bit depth holds for the offset test below.
    if (bits != 24 && coloursUsed != 0 && coloursUsed != paletteEntries)
        return invalid(kind);
    if (width <= 0 || height <= 0 || width > MaxLogoSide || height > MaxLogoSide)
        return invalid(QStringLiteral("le dimensioni dell'immagine devono essere comprese tra 1 e %1 punti.")
                           .arg(MaxLogoSide));
    // Each row is padded to a multiple of four bytes. At 24 bits and a width of 10, (240 + 31) /
    // 32 * 4 gives 32: 30 bytes of pixels and 2 of padding.
    const std::uint64_t stride = (std::uint64_t{bits} * static_cast<std::uint64_t>(width) + 31) / 32 * 4;
    const std::uint64_t size = static_cast<std::uint64_t>(bytes.size());
    // Pixels may not start inside the headers or palette; with 8 bits the earliest start is 14 +
    // 40 + 4 * 256 = 1078. The offset is compared with the size before the subtraction, which is
    // unsigned and would otherwise wrap to a huge number.
    if (pixelOffset < FileHeaderSize + InfoHeaderSize + 4ULL * paletteEntries || pixelOffset > size
        || stride * static_cast<std::uint64_t>(height) > size - pixelOffset)
        return invalid(QStringLiteral("il file è incompleto o danneggiato."));
    // The document print reads the picture with the writer's own reader.
    try {
        // The decoded picture is thrown away; only the outcome counts. An error raised by the
        // reader becomes a refusal here instead of reaching the caller.
        pdf::DecodedImage image;
        if (pdf::decodeBmp(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), false, image)
            != pdf::BmpResult::Decoded)
            return invalid(kind);
    } catch (const vb::Error&) {
        return invalid(QStringLiteral("il file è incompleto o danneggiato."));
    }
    return std::nullopt;
}

std::vector<long> logoIds()
{
    std::vector<long> ids;
    for (ado::Recordset rs = core::queryBound(QStringLiteral("SELECT LOGO_ID FROM LOGHI ORDER BY LOGO_ID"), {});
         !rs.eof(); rs.moveNext())
        ids.push_back(rs.fields(0).value().toLong());
    return ids;
}

QByteArray logoBytes(long id)
{
    return bytesOf(core::queryBound(QStringLiteral("SELECT LOGO FROM LOGHI WHERE LOGO_ID=?"), {id}));
}

QByteArray letterheadLogoBytes(long id)
{
    // A row that exists but holds no picture gives empty bytes and does not fall back to the
    // default logo.
    if (logoExists(id))
        return logoBytes(id);
    // Should several rows carry the flag, the lowest id wins.
    return bytesOf(
        core::queryBound(QStringLiteral("SELECT TOP 1 LOGO FROM LOGHI WHERE [DEFAULT] ORDER BY LOGO_ID"), {}));
}

bool logoExists(long id)
{
    // Selects the id and not the picture, so a row without a picture still counts as existing and
    // no image is loaded for the test.
    return !core::valueBound(QStringLiteral("SELECT LOGO_ID FROM LOGHI WHERE LOGO_ID=?"), {id}).isEmpty();
}

long addLogo(const QString& path)
{
    if (!levelgate::allowChange())
        return 0;
    if (path.isEmpty()) {
        ModDocumenti::MsgErrore(QStringLiteral("Inserire un'immagine."), SaveTitle);
        return 0;
    }
    QFile file(path);
    // The isFile test turns away folders as well as missing paths.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        ModDocumenti::MsgErrore(QStringLiteral("L'immagine inserita non è valida."), SaveTitle);
        return 0;
    }
    // One byte past the limit is enough to know a file is too large.
    const QByteArray bytes = file.read(MaxLogoBytes + 1);
    // A file of exactly 8388608 bytes passes the size test, while a larger one arrives here as
    // 8388609 bytes and fails it. An empty file fails at the BM signature.
    if (const auto problem = logoFileProblem(bytes)) {
        ModDocumenti::MsgErrore(*problem, SaveTitle);
        return 0;
    }
    const core::RunningChange running(
        core::DataChange::writes(QStringLiteral("Salva logo"), {QStringLiteral("LOGHI")}));
    core::TransactionScope transaction(ModGlobali::Connessione);
    // A new logo starts without the default flag; saving a letterhead that uses it sets the flag.
    core::executeBound(QStringLiteral("INSERT INTO LOGHI (LOGO, [DEFAULT]) VALUES (?, FALSE)"),
                       std::vector<vb::Variant>{bytes});
    // Read before the commit, in the transaction of the insert. It relies on a new row getting the
    // highest id.
    const long id = core::valueBound(QStringLiteral("SELECT MAX(LOGO_ID) FROM LOGHI"), {}).toLong();
    transaction.commit();
    return id;
}

bool deleteLogo(long id)
{
    if (!levelgate::allowChange())
        return false;
    const core::RunningChange running(
        core::DataChange::writes(QStringLiteral("Elimina logo"), {QStringLiteral("LOGHI")}));
    core::TransactionScope transaction(ModGlobali::Connessione);
    // Documents carry their own logo id, so they are searched apart from the letterhead. Either
    // refusal returns before anything is written.
    if (!core::valueBound(QStringLiteral("SELECT TOP 1 FATT_ID FROM FATTURE WHERE LOGO_ID=?"), {id}).isEmpty()) {
        ModDocumenti::MsgErrore(
            QStringLiteral("Impossibile eliminare il logo corrente, poichè viene utilizzato in uno o più documenti."),
            DeleteTitle);
        return false;
    }
    if (!core::valueBound(QStringLiteral("SELECT TOP 1 LOGO_ID FROM INTESTAZIONE WHERE LOGO_ID=?"), {id}).isEmpty()) {
        ModDocumenti::MsgErrore(QStringLiteral("Impossibile eliminare il logo corrente, poichè viene utilizzato "
                                               "nell'intestazione dei documenti."),
                                DeleteTitle);
        return false;
    }
    const long deleted = core::executeBound(QStringLiteral("DELETE FROM LOGHI WHERE LOGO_ID=?"),
                                            std::vector<vb::Variant>{id});
    transaction.commit();
    // An id that has no row and is used nowhere passes both tests, deletes nothing and gives false
    // without a message.
    return deleted > 0;
}

} // namespace printing
