// Logo files checked before they are stored, and logos deleted only when
// nothing uses them.

#include "letterheadsandbox.h"

#include "printing/logos.h"

#include <functional>

class LogoTest : public LetterheadSandbox {};

// At width 13 a row takes 2, 7, 13 or 39 bytes at 1, 4, 8 or 24 bits, and BMP pads rows to
// multiples of four, so the rows stored are 4, 8, 16 and 40 bytes long.
TEST_F(LogoTest, AValidBitmapOfEachDepthIsStoredByteForByte)
{
    for (int bits : {1, 4, 8, 24}) {
        SCOPED_TRACE(bits);
        // Odd widths make rows that need padding.
        const QByteArray bytes = bmp::make(13, 5, bits);
        EXPECT_EQ(printing::logoFileProblem(bytes), std::nullopt);
        const long id = printing::addLogo(writeFile(QStringLiteral("logo%1.bmp").arg(bits), bytes));
        ASSERT_GT(id, 0);
        EXPECT_EQ(printing::logoBytes(id), bytes);
    }
    EXPECT_EQ(printing::logoIds().size(), 4u);
    // A logo is not the default until a letterhead is saved with it.
    EXPECT_TRUE(defaultLogos().isEmpty());
}

TEST_F(LogoTest, TheSameFileTwiceMakesTwoLogos)
{
    const QString file = writeFile(QStringLiteral("logo.bmp"), bmp::make(4, 4, 8));
    const long first = printing::addLogo(file);
    const long second = printing::addLogo(file);
    EXPECT_GT(first, 0);
    // Equal bytes are not merged: ids rise with each add, and logoIds lists them in that order.
    EXPECT_GT(second, first);
    EXPECT_EQ(printing::logoIds(), (std::vector<long>{first, second}));
}

// One file to refuse. bytes is a function, called in the test body, so the image is built there
// and not when the cases are registered; why is only the end of the message.
struct BrokenCase {
    const char* name;
    std::function<QByteArray()> bytes;
    const char* why;
};

class BrokenLogoTest : public LetterheadSandbox, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenLogoTest, IsRefusedWithItsReasonAndNothingIsStored)
{
    const QString expected = QStringLiteral("L'immagine inserita non è valida: ") + QString::fromUtf8(GetParam().why);
    const QByteArray bytes = GetParam().bytes();
    EXPECT_EQ(printing::logoFileProblem(bytes), expected);
    // The reply is queued before the call, since addLogo reports the refusal in a message box,
    // with the same text that logoFileProblem returned.
    ui.answerMessage(ui::vbOK);
    EXPECT_EQ(printing::addLogo(writeFile(QStringLiteral("rotto.bmp"), bytes)), 0);
    EXPECT_EQ(messages(), QStringList{expected});
    EXPECT_EQ(count(QStringLiteral("LOGHI")), 0);
}

// Starts from a well-formed 8 by 8 image and changes it in place, so the expected reason comes
// from the field the case overwrites.
QByteArray spoiled(int bits, const std::function<void(QByteArray&)>& spoil)
{
    QByteArray b = bmp::make(8, 8, bits);
    spoil(b);
    return b;
}

const char* const Kind = "sono accettate solo immagini BMP non compresse a 1, 4, 8 o 24 bit.";
const char* const Damaged = "il file è incompleto o danneggiato.";

// The numbers are offsets in the BMP headers, 14 + 40 = 54 bytes long: 10 holds the pixel offset,
// 14 the header size, 18 and 22 the width and height, 28 the depth, 30 the compression, 46 the
// colours used. A full 8-bit palette takes 256 x 4 = 1024 bytes more, so pixel offset 60 falls
// inside it. Height 0xFFFFFFF8 is -8 when signed, the mark of a top-down image. TooLarge has no
// valid header either, so its reason holds only if the size is checked first.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenLogoTest,
    ::testing::Values(
        BrokenCase{"Empty", [] { return QByteArray(); }, "il file non è un'immagine bitmap (BMP)."},
        BrokenCase{"Png", [] { return QByteArray("\x89PNG\r\n\x1a\n0000000000000000000000000000000000000000000000000000"); },
                   "il file non è un'immagine bitmap (BMP)."},
        BrokenCase{"HeaderCutShort", [] { return bmp::make(8, 8, 24).left(40); }, "il file è incompleto."},
        BrokenCase{"RowsCutShort", [] { return bmp::make(8, 8, 24).chopped(1); }, Damaged},
        BrokenCase{"PaletteCutShort", [] { return bmp::make(8, 8, 8).left(54 + 100); }, Damaged},
        BrokenCase{"OffsetPastTheEnd", [] { return spoiled(24, [](QByteArray& b) { bmp::put32(b, 10, 1u << 30); }); },
                   Damaged},
        BrokenCase{"OffsetInsideThePalette",
                   [] { return spoiled(8, [](QByteArray& b) { bmp::put32(b, 10, 60); }); }, Damaged},
        BrokenCase{"OtherHeaderSize", [] { return spoiled(24, [](QByteArray& b) { bmp::put32(b, 14, 124); }); }, Kind},
        BrokenCase{"Compressed", [] { return spoiled(8, [](QByteArray& b) { bmp::put32(b, 30, 1); }); }, Kind},
        BrokenCase{"ThirtyTwoBits", [] { return spoiled(24, [](QByteArray& b) { bmp::put16(b, 28, 32); }); }, Kind},
        BrokenCase{"OddPaletteCount", [] { return spoiled(8, [](QByteArray& b) { bmp::put32(b, 46, 7); }); }, Kind},
        BrokenCase{"TopDown", [] { return spoiled(24, [](QByteArray& b) { bmp::put32(b, 22, 0xFFFFFFF8u); }); },
                   "le dimensioni dell'immagine devono essere comprese tra 1 e 5000 punti."},
        BrokenCase{"HugeDimensions",
                   [] { return spoiled(1, [](QByteArray& b) { bmp::put32(b, 18, 100000); bmp::put32(b, 22, 100000); }); },
                   "le dimensioni dell'immagine devono essere comprese tra 1 e 5000 punti."},
        BrokenCase{"TooLarge", [] { return QByteArray("BM") + QByteArray(printing::MaxLogoBytes, '\0'); },
                   "il file supera 8 MB."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LogoTest, AMissingFileIsRefused)
{
    // One reply for each refusal: the missing path, then the folder whose name ends in .bmp.
    // Neither yields bytes to judge, so the message gives no further reason.
    ui.answerMessage(ui::vbOK);
    ui.answerMessage(ui::vbOK);
    EXPECT_EQ(printing::addLogo(path(QStringLiteral("nessuno.bmp"))), 0);
    EXPECT_EQ(printing::addLogo(makeFolder(QStringLiteral("cartella.bmp"))), 0);
    EXPECT_EQ(messages(), QStringList(2, QStringLiteral("L'immagine inserita non è valida.")));
    EXPECT_EQ(count(QStringLiteral("LOGHI")), 0);
}

TEST_F(LogoTest, ALetterheadWhoseLogoIsGoneShowsTheDefault)
{
    const QByteArray plain = bmp::make(2, 2, 24);
    const QByteArray flagged = bmp::make(3, 3, 24);
    // The two images differ in size, so the bytes returned tell which logo was chosen. No logo has
    // the id own + 100, which leads to the flagged one, and to empty bytes once no row is flagged.
    const long own = storeLogo(plain);
    storeLogo(flagged, true);
    EXPECT_EQ(printing::letterheadLogoBytes(own), plain);
    EXPECT_EQ(printing::letterheadLogoBytes(own + 100), flagged);
    execute(QStringLiteral("UPDATE LOGHI SET [DEFAULT]=0"));
    EXPECT_TRUE(printing::letterheadLogoBytes(own + 100).isEmpty());
}

// One use of a logo and the refusal it causes. An empty refusal means that the deletion succeeds;
// the test derives the result, the row count and the expected message from it.
struct UseCase {
    const char* name;
    const char* use;   // a statement that makes logo 1 used, or nothing
    const char* refusal;
};

class LogoDeletionTest : public LetterheadSandbox, public ::testing::WithParamInterface<UseCase> {};

TEST_P(LogoDeletionTest, AUsedLogoStays)
{
    const long id = storeLogo(bmp::make(2, 2, 24));
    // The statements name logo 1 literally, so with any other id the logo would stay unused.
    ASSERT_EQ(id, 1);
    if (*GetParam().use)
        execute(QString::fromUtf8(GetParam().use));
    if (*GetParam().refusal)
        ui.answerMessage(ui::vbOK);
    EXPECT_EQ(printing::deleteLogo(id), !*GetParam().refusal);
    EXPECT_EQ(count(QStringLiteral("LOGHI")), *GetParam().refusal ? 1 : 0);
    if (*GetParam().refusal) {
        EXPECT_EQ(messages(), QStringList{QString::fromUtf8(GetParam().refusal)});
    }
}

// Documents 2 and 3 are updated, not inserted, so they must already be in FATTURE. A document in
// the bin holds its logo as any other does.
INSTANTIATE_TEST_SUITE_P(
    Uses, LogoDeletionTest,
    ::testing::Values(
        UseCase{"Unused", "", ""},
        UseCase{"ByADocument", "UPDATE FATTURE SET LOGO_ID=1 WHERE FATT_ID=2",
                "Impossibile eliminare il logo corrente, poichè viene utilizzato in uno o più documenti."},
        UseCase{"ByADocumentInTheBin", "UPDATE FATTURE SET LOGO_ID=1 WHERE FATT_ID=3",
                "Impossibile eliminare il logo corrente, poichè viene utilizzato in uno o più documenti."},
        UseCase{"ByTheLetterhead", "INSERT INTO INTESTAZIONE (SOCIETA, LOGO_ID) VALUES ('Rossi', 1)",
                "Impossibile eliminare il logo corrente, poichè viene utilizzato nell'intestazione dei documenti."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LogoTest, AUserWhoViewsOnlyAddsAndDeletesNothing)
{
    const long id = storeLogo(bmp::make(2, 2, 24));
    // Lowered only after the logo is stored, so that there is a row for the refused deletion to
    // leave; the count of 1 covers the refused add too.
    ModGlobali::LivelloUtente = 1;
    ui.answerMessage(ui::vbOK);
    ui.answerMessage(ui::vbOK);
    EXPECT_EQ(printing::addLogo(writeFile(QStringLiteral("logo.bmp"), bmp::make(2, 2, 24))), 0);
    EXPECT_FALSE(printing::deleteLogo(id));
    EXPECT_EQ(messages(), QStringList(2, QStringLiteral("Utente non autorizzato")));
    EXPECT_EQ(count(QStringLiteral("LOGHI")), 1);
}
