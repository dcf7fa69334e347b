// What every printed page shares: the print file, page numbers and counts,
// footer lines, amounts and the logo's size.
#include "reports/printconventions.h"

#include "core/sqlliterals.h"
#include "pdf/clsPDF.h"
#include "platform/vb/date.h"
#include "platform/vb/format.h"
#include "platform/os/tempfiles.h"
#include "support/pdfcheck.h"
#include "support/programsandbox.h"
#include "core/amounts.h"
#include "core/italiannumbers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <array>
#include <cmath>
#include <limits>
#include <random>

namespace {

using reports::PageNumbering;
using reports::PrintFile;

class PrintConventions : public ProgramSandbox {
protected:
    void TearDown() override
    {
        for (const QString& path : made)
            QFile::remove(path);
        ProgramSandbox::TearDown();
    }

    // Runs a job the way the print jobs do; keeps its file for the teardown.
    template <class Body>
    QString job(Body&& body)
    {
        const QString path = reports::runPrintJob(QStringLiteral("Prova_Stampa"), std::forward<Body>(body));
        if (!path.isEmpty())
            made << path;
        return path;
    }

    QStringList made;
};

TEST_F(PrintConventions, PrintFileIsNewPrivateAndComplete)
{
    QString seen;
    const QString path = job([&] {
        PrintFile file(QStringLiteral("Prova"));
        seen = file.path();
        file.pdf().StartPage();
        file.pdf().EndPage();
        return file.finish();
    });
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(path, seen);
    EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(os::tempDir()).absolutePath());
    EXPECT_EQ(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              QFile::ReadOwner | QFile::WriteOwner) << "owner-only";
    EXPECT_TRUE(pdfcheck::passesQpdfCheck(path));
    EXPECT_TRUE(messages().isEmpty());

    // A second job in the same second gets a name of its own.
    const QString second = job([&] {
        PrintFile file(QStringLiteral("Prova"));
        return file.finish();
    });
    EXPECT_NE(second, path);
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(PrintConventions, FailureRemovesThePartialFileAndSaysSoOnce)
{
    struct Case {
        const char* name;
        std::function<void(clsPDF&)> fail;
        const char* routine;
    };
    const Case cases[] = {
        // A picture registered while a page is open would break the file.
        {"writer", [](clsPDF& pdf) { pdf.LoadImgFromArray(QStringLiteral("Img"), std::string(3, '\0'), {}, 1, 1, 24, 0); },
         "clsPDF_LoadImgFromArray"},
        {"layout", [](clsPDF&) { throw vb::Error(5, QStringLiteral("Argomento non valido")); }, "Prova_Stampa"},
    };
    for (const Case& c : cases) {
        QString partial;
        const qsizetype before = messages().size();
        ui.answerMessage(ui::vbOK);
        const QString path = job([&] {
            PrintFile file(QStringLiteral("Prova"));
            partial = file.path();
            file.pdf().StartPage();
            c.fail(file.pdf());
            file.pdf().EndPage();
            return file.finish();
        });
        EXPECT_TRUE(path.isEmpty()) << c.name;
        ASSERT_FALSE(partial.isEmpty()) << c.name;
        EXPECT_FALSE(QFile::exists(partial)) << c.name;
        ASSERT_EQ(messages().size(), before + 1) << c.name;
        EXPECT_TRUE(messages().back().contains(QLatin1String("Routine: ") + QLatin1String(c.routine))) << c.name;
    }
}

TEST_F(PrintConventions, PagesAreNumberedPerDocumentWithTheirOwnCount)
{
    const QString path = job([&] {
        PrintFile file(QStringLiteral("Prova"));
        PageNumbering pages(file.pdf());
        for (int count : {3, 1}) {
            pages.startDocument();
            for (int page = 1; page <= count; ++page) {
                EXPECT_EQ(pages.startPage(10), page);
                pages.endPage();
            }
            pages.endDocument(10);
        }
        return file.finish();
    });
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(pdfcheck::passesQpdfCheck(path));
    const QStringList expected = {QStringLiteral("pag. 1 di 3"), QStringLiteral("pag. 2 di 3"),
                                  QStringLiteral("pag. 3 di 3"), QStringLiteral("pag. 1 di 1")};
    ASSERT_EQ(pdfcheck::pageCount(path), 4);
    for (int page = 1; page <= 4; ++page)
        EXPECT_EQ(pdfcheck::pageText(path, page).simplified(), expected[page - 1]) << page;

    // "pag. n" ends at 19 cm and "di N" at 20 cm, on the line at 2.2 cm.
    const auto words = pdfcheck::words(path);
    const auto count = pdfcheck::find(words, QStringLiteral("3"), 1);
    ASSERT_EQ(count.size(), 1u);
    EXPECT_NEAR(count.front().right, 20.0, 0.05);
    const auto number = pdfcheck::find(words, QStringLiteral("1"), 1);
    ASSERT_EQ(number.size(), 1u);
    EXPECT_NEAR(number.front().right, 19.0, 0.05);
    EXPECT_NEAR(number.front().bottom, 2.2, 0.15);
}

TEST_F(PrintConventions, FooterLinesAreCentredAndEmptyOnesKeepTheirPlace)
{
    const QString path = job([&] {
        PrintFile file(QStringLiteral("Prova"));
        file.pdf().StartPage();
        reports::drawFooterLines(file.pdf(), {QStringLiteral("Primo"), QString(), QStringLiteral("Terzo")}, 9);
        file.pdf().EndPage();
        return file.finish();
    });
    ASSERT_FALSE(path.isEmpty());
    const auto words = pdfcheck::words(path);
    ASSERT_EQ(words.size(), 2u);
    for (const auto& [text, baseline] : {std::pair{"Primo", 1.8}, std::pair{"Terzo", 1.0}}) {
        const auto found = pdfcheck::find(words, QString::fromLatin1(text));
        ASSERT_EQ(found.size(), 1u) << text;
        EXPECT_NEAR((found.front().left + found.front().right) / 2, 21.0 / 2, 0.05) << text;
        EXPECT_NEAR(found.front().bottom, baseline, 0.15) << text;
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("0 0 0.502 rg")) << "dark blue";
}

// A footer line with no text writes no text object, and a page without any
// footer line changes no colour: most documents have no footer, and each of
// their pages would otherwise carry three empty texts.
TEST_F(PrintConventions, EmptyFooterLinesWriteNothing)
{
    struct Case {
        std::array<QString, 3> lines;
        int texts;     // text objects on the page
        bool blue;     // the footer's colour set
    };
    const Case cases[] = {
        {{QString(), QString(), QString()}, 0, false},
        {{QString(), QStringLiteral("Solo"), QString()}, 1, true},
        {{QStringLiteral("Primo"), QStringLiteral("Secondo"), QStringLiteral("Terzo")}, 3, true},
    };
    for (const Case& c : cases) {
        const QString path = job([&] {
            PrintFile file(QStringLiteral("Prova"));
            file.pdf().StartPage();
            reports::drawFooterLines(file.pdf(), c.lines, 9);
            file.pdf().EndPage();
            return file.finish();
        });
        ASSERT_FALSE(path.isEmpty());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const QString shown = c.lines[0] + QLatin1Char('|') + c.lines[1] + QLatin1Char('|') + c.lines[2];
        EXPECT_EQ(bytes.count("\r\nBT\r\n"), c.texts) << qPrintable(shown);
        EXPECT_FALSE(bytes.contains("() Tj")) << qPrintable(shown);
        EXPECT_EQ(bytes.contains("0 0 0.502 rg"), c.blue) << qPrintable(shown);
    }
}

TEST(PrintedAmounts, RoundedOnceAsPrinted)
{
    struct Case {
        double value;
        const char* printed;
    };
    const Case cases[] = {
        {1234.5, "1.234,50"}, {0, "0,00"}, {2.675, "2,68"}, {0.125, "0,13"}, {-0.125, "-0,13"},
        {-1234567.891, "-1.234.567,89"}, {0.0049, "0,00"},
    };
    for (const Case& c : cases) {
        const vb::Currency amount = vb::Currency::fromDouble(c.value);
        EXPECT_EQ(core::amountText(amount), QString::fromLatin1(c.printed)) << c.value;
        // The cents a sum adds are the cents printed.
        EXPECT_EQ(core::amountText(core::roundToCents(amount)), QString::fromLatin1(c.printed)) << c.value;
        EXPECT_EQ(core::roundToCents(amount).raw() % 100, 0) << c.value;
    }
}

// Past ten thousand billions a currency's cents are its own, where Format's
// fifteen digits would drop them.
TEST(PrintedAmounts, CurrencyPastFifteenDigitsKeepsItsCents)
{
    const struct {
        std::int64_t raw;   // ten-thousandths
        const char* printed;
    } cases[] = {
        {2999999999999930500, "299.999.999.999.993,05"},
        {-2999999999999930500, "-299.999.999.999.993,05"},
        {99999999999999950, "9.999.999.999.999,99"},     // still Format's: the double is ...,99414
        {100000000000000050, "10.000.000.000.000,01"},   // half a cent, away from zero
        {std::numeric_limits<std::int64_t>::max(), "922.337.203.685.477,58"},
        {std::numeric_limits<std::int64_t>::min(), "-922.337.203.685.477,58"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::amountText(vb::Currency::fromRaw(c.raw)).toStdString(), c.printed) << c.raw;
}

// The amounts and dates of every printed row are written without reading
// the pattern; they must read exactly as Format writes them: fifteen
// significant digits, ties away from zero, no sign on a negative amount that
// shows as zero, and the largest amounts handed back to Format.
TEST(PrintedAmounts, WrittenAsFormatWritesThem)
{
    const QString pattern = QStringLiteral("#,##0.00");
    const double edges[] = {0.005,  -0.005, 1.005,  2.675,   0.015,   9.995,   999.995, 0.0049999, -0.0049,
                            1e-20,  -1e-20, 0.0,    -0.0,    1e15,    -1e15,   123456789012.345, 9.2e15, 1e17,
                            1e300,  5e-3,   1234.5, 0.994999999999, 100000, 999999.999, 0.1 + 0.2,
                            std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
    for (double value : edges)
        EXPECT_EQ(core::amountText(value), vb::Format(vb::Variant(value), pattern)) << value;
    // A sweep over every magnitude an amount or a rate takes, and over
    // currency values with four decimals.
    std::mt19937_64 random(20111231);
    std::uniform_real_distribution<double> exponent(-6.0, 14.0);
    std::uniform_int_distribution<std::int64_t> raw(-1000000000000000, 1000000000000000);
    for (int i = 0; i < 20000; ++i) {
        const double value = std::pow(10.0, exponent(random)) * (i % 2 ? -1 : 1);
        ASSERT_EQ(core::amountText(value), vb::Format(vb::Variant(value), pattern)) << value;
        const vb::Currency amount = vb::Currency::fromRaw(raw(random) / (i % 3 == 0 ? 100 : 1) * (i % 5 == 0 ? 50 : 1));
        ASSERT_EQ(core::amountText(amount), vb::Format(vb::Variant(amount), pattern)) << amount.raw();
    }
    // Any value as printed: nothing when blank, a number's text otherwise.
    const vb::Variant values[] = {vb::Variant::null(), vb::Variant(), vb::Variant(QStringLiteral("  ")),
                                  vb::Variant(QStringLiteral("1.234,5")), vb::Variant(true), vb::Variant(std::int32_t(-7)),
                                  vb::Variant(vb::Currency::fromRaw(-125)), vb::Variant(2.675)};
    for (const vb::Variant& value : values)
        EXPECT_EQ(reports::printedAmount(value), ModGenerale::IsBlank(value) ? QString() : vb::Format(value, pattern))
            << value.toString().toStdString();
}

TEST(PrintedDates, WrittenAsFormatWritesThem)
{
    const QString pattern = QStringLiteral("dd/MM/yyyy");
    const vb::Variant values[] = {vb::Variant(vb::DateSerial(2011, 1, 5)),
                                  vb::Variant(vb::DateSerial(1999, 12, 31)),
                                  vb::Variant(vb::DateSerial(100, 2, 28)),
                                  vb::Variant(vb::DateSerial(9999, 12, 31)),
                                  vb::Variant(vb::Date(40000.75)),   // with a time of day
                                  vb::Variant(vb::Date(0.5)),        // a time alone
                                  vb::Variant(vb::Date(-700.25)),    // before the epoch
                                  vb::Variant(QStringLiteral("2011-03-04")),
                                  vb::Variant(QStringLiteral("non una data")),
                                  vb::Variant(12.0)};
    for (const vb::Variant& value : values)
        EXPECT_EQ(reports::formatDate(value), vb::Format(value, pattern)) << value.toString().toStdString();
}

QByteArray bmpHeader(qint32 width, qint32 height)
{
    QByteArray bytes(54, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    auto* data = reinterpret_cast<uchar*>(bytes.data());
    qToLittleEndian<qint32>(40, data + 14);
    qToLittleEndian<qint32>(width, data + 18);
    qToLittleEndian<qint32>(height, data + 22);
    return bytes;
}

TEST(LogoSize, PixelsAsPointsFittedIntoTheirRoom)
{
    clsPDF pdf;
    pdf.ScaleMode(3);
    const auto size = reports::bmpPictureSize(bmpHeader(300, 100), pdf);
    ASSERT_TRUE(size.known);
    EXPECT_NEAR(size.width, 10.583, 0.001);
    EXPECT_NEAR(size.height, 3.528, 0.001);
    EXPECT_NEAR(reports::bmpPictureSize(bmpHeader(300, -100), pdf).height, -3.528, 0.001);
    EXPECT_FALSE(reports::bmpPictureSize(QByteArray("BM"), pdf).known);

    struct Case {
        qint32 width, height;
        double fittedWidth, fittedHeight;
    };
    const Case cases[] = {
        {1000, 100, 19.0, 1.9},     // too wide
        {100, 200, 1.1, 2.2},       // too tall
        {50, 50, 1.764, 1.764},     // fits as it is
    };
    for (const Case& c : cases) {
        const auto fitted = reports::fitPicture(reports::bmpPictureSize(bmpHeader(c.width, c.height), pdf), 2.204f, 19.0f);
        EXPECT_NEAR(fitted.width, c.fittedWidth, 0.01) << c.width << "x" << c.height;
        EXPECT_NEAR(fitted.height, c.fittedHeight, 0.01) << c.width << "x" << c.height;
    }
}

} // namespace
