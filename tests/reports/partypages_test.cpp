#include "partyreportcheck.h"

#include "core/italiannumbers.h"
#include "platform/vb/currency.h"
#include "reports/printjobs.h"

#include <QProcess>
#include <QRegularExpression>
#include <memory>
#include <optional>
#include <vector>

// The per-party reports at every size from one document to sixty: each
// writes its file without an error box, and every page names under its title
// the party whose rows and totals stand on it, also when a party's closing
// totals or a change of party fall at a page's foot.

namespace {

enum class Report { Invoices, Quotes, VatDetailed, VatSummary };

// How the documents are shared out: all to one party; the same number to
// each of two; one to each of as many parties as there are documents.
enum class Parties { One, Two, OneDocumentEach };

struct Shape {
    Report report;
    Parties parties;
};

std::string nameOf(const ::testing::TestParamInfo<Shape>& info)
{
    static const char* const reports[] = {"Invoices", "Quotes", "VatDetailed", "VatSummary"};
    static const char* const parties[] = {"OneParty", "TwoParties", "OneDocumentEach"};
    return std::string(reports[int(info.param.report)]) + parties[int(info.param.parties)];
}

// Amounts as the reports print them, in cents: "1.234,56" and "-0,20".
std::optional<long long> centsOf(const QString& word)
{
    static const QRegularExpression amount(QStringLiteral("^(-?)(\\d{1,3}(?:\\.\\d{3})*),(\\d\\d)$"));
    const auto match = amount.match(word);
    if (!match.hasMatch())
        return std::nullopt;
    QString units = match.captured(2);
    units.remove(QLatin1Char('.'));
    const long long cents = units.toLongLong() * 100 + match.captured(3).toLongLong();
    return match.captured(1).isEmpty() ? cents : -cents;
}

QString amountText(long long cents)
{
    return core::amountText(vb::Currency::fromRaw(cents * 100));
}

class PartyPages : public partyreports::ReportSandbox, public ::testing::WithParamInterface<Shape> {
protected:
    // The documents of party k are worth unit(k) each; no multiple of P1's
    // unit up to sixty documents is one of P2's, nor the other way round, so
    // every amount on a page of theirs tells whose it is.
    static long long unit(int party) { return party == 1 ? 10025 : party == 2 ? 1001 : 700 + 3 * party; }

    // The n-th document of each party of the shape; with one document each,
    // the n-th party's only one.
    void addDocuments(int n)
    {
        const bool quotes = GetParam().report == Report::Quotes;
        QList<int> owners;
        switch (GetParam().parties) {
        case Parties::One:
            owners = {1};
            break;
        case Parties::Two:
            owners = {1, 2};
            break;
        case Parties::OneDocumentEach:
            owners = {n};
            break;
        }
        QString sql;
        for (int party : owners)
            sql += QStringLiteral("INSERT INTO FATTURE (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, ELIMINATO, TOT_FATT,"
                                  " STATO_PAG, ANA_ID, ALIAS, RAGIONE_SOCIALE, PARTITA_IVA) VALUES ('%1', %2, '001',"
                                  " 2012, '2012-03-01', 0, %3, 'N', %4, 'P%4', 'Parte %4', '0000000000%4');")
                       .arg(quotes ? QStringLiteral("P") : QStringLiteral("F"))
                       .arg(party * 1000 + n)
                       .arg(double(unit(party)) / 100.0, 0, 'f', 2)
                       .arg(party);
        runSql(ModIni::PathDb, sql);
    }

    TypeStampaClienti options() const
    {
        TypeStampaClienti opts;
        opts.Conto_ID = kTutti;
        switch (GetParam().report) {
        case Report::Invoices:
            opts.Modalita = 2;
            break;
        case Report::Quotes:
            opts.Modalita = 3;
            break;
        case Report::VatDetailed:
        case Report::VatSummary:
            opts.Modalita = 4;
            opts.DettIva = GetParam().report == Report::VatDetailed;
            break;
        }
        const bool quotes = GetParam().report == Report::Quotes;
        opts.Fattura = opts.Ricevuta = !quotes;
        opts.Preventivo = opts.Ordine = quotes;
        return opts;
    }

    // The pages of a per-party report: each names one party, every amount
    // on it is that party's, and each party closes once with its total.
    void checkPartyPages(const QStringList& pages, int n, const QList<int>& parties)
    {
        static const QRegularExpression heading(QStringLiteral("Codice/Alias: P(\\d+)"));
        QHash<int, int> closings;
        int documentTotals = 0;
        for (int page = 0; page < pages.size(); ++page) {
            SCOPED_TRACE(QStringLiteral("page %1:\n%2").arg(page + 1).arg(pages[page]).toStdString());
            const auto named = heading.match(pages[page]);
            ASSERT_TRUE(named.hasMatch());
            const int party = named.captured(1).toInt();
            EXPECT_EQ(heading.match(pages[page], named.capturedEnd()).hasMatch(), false);
            for (const QString& word : pages[page].split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                if (const auto cents = centsOf(word); cents && *cents != 0) {
                    EXPECT_EQ(*cents % unit(party), 0) << word.toStdString() << " under the heading of P" << party;
                }
            const QString closing = QStringLiteral("TOTALE CLIENTE ") + amountText(unit(party) * n);
            const QString flat = pages[page].simplified();
            closings[party] += int(flat.count(QStringLiteral("TOTALE CLIENTE")));
            if (flat.contains(QStringLiteral("TOTALE CLIENTE"))) {
                EXPECT_TRUE(flat.contains(closing)) << closing.toStdString();
            }
            documentTotals += int(flat.count(QStringLiteral("Totale documento")));
        }
        for (int party : parties)
            EXPECT_EQ(closings.value(party), 1) << "P" << party;
        EXPECT_EQ(documentTotals, n * int(parties.size()));
    }

    // The summary: every party's row of totals once, and "TOTALI" the sum
    // of the rows printed above it.
    void checkSummary(const QString& text, int n, const QList<int>& parties)
    {
        SCOPED_TRACE(text.toStdString());
        long long printed = 0;
        std::optional<long long> grand;
        int rows = 0;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            const QStringList words = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (words.size() == 9 && words.front() == QLatin1String("TOTALI")) {
                grand = centsOf(words[1]);
            } else if (words.size() == 8 && centsOf(words.front())) {
                ++rows;
                printed += *centsOf(words.front());
            }
        }
        long long expected = 0;
        for (int party : parties)
            expected += unit(party) * (GetParam().parties == Parties::OneDocumentEach ? 1 : n);
        EXPECT_EQ(rows, int(parties.size()));
        EXPECT_EQ(printed, expected);
        ASSERT_TRUE(grand.has_value());
        EXPECT_EQ(*grand, printed);
    }
};

// The laid-out text of each file, pdftotext running on a few at a time.
QStringList layoutTexts(const QStringList& paths)
{
    constexpr int AtOnce = 4;
    QStringList texts(paths.size());
    std::vector<std::unique_ptr<QProcess>> running(paths.size());
    for (qsizetype next = 0, done = 0; done < paths.size(); ++done) {
        for (; next < paths.size() && next < done + AtOnce; ++next) {
            running[next] = std::make_unique<QProcess>();
            running[next]->start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), paths[next], QStringLiteral("-")});
        }
        QProcess& process = *running[done];
        EXPECT_TRUE(process.waitForFinished(30000)) << paths[done].toStdString();
        texts[done] = QString::fromUtf8(process.readAllStandardOutput());
        running[done].reset();
    }
    return texts;
}

TEST_P(PartyPages, EverySizeWritesItsFileAndHeadsEveryPageWithItsOwnParty)
{
    constexpr int Largest = 60;
    const Shape shape = GetParam();
    QStringList paths;
    for (int n = 1; n <= Largest; ++n) {
        SCOPED_TRACE(n);
        addDocuments(n);
        QString path;
        try {
            path = ModStampaClienti::StampaClienti(options());
        } catch (...) {
            // An error box, which the test does not answer: it is told below.
        }
        ASSERT_EQ(messages(), QStringList());
        ASSERT_FALSE(path.isEmpty());
        ASSERT_TRUE(QFile::exists(path));
        paths << path;
    }
    const QStringList texts = layoutTexts(paths);
    for (int n = 1; n <= Largest; ++n) {
        SCOPED_TRACE(n);
        QList<int> parties;
        switch (shape.parties) {
        case Parties::One:
            parties = {1};
            break;
        case Parties::Two:
            parties = {1, 2};
            break;
        case Parties::OneDocumentEach:
            for (int k = 1; k <= n; ++k)
                parties << k;
            break;
        }
        const QString& text = texts[n - 1];
        QStringList pages = text.split(QLatin1Char('\f'));
        while (!pages.isEmpty() && pages.back().trimmed().isEmpty())
            pages.removeLast();
        if (shape.report == Report::VatSummary)
            checkSummary(text, n, parties);
        else
            checkPartyPages(pages, n, parties);
        if (HasFailure())
            return;   // one size is enough to tell
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PartyPages,
                         ::testing::Values(Shape{Report::Invoices, Parties::One}, Shape{Report::Invoices, Parties::Two},
                                           Shape{Report::Quotes, Parties::One}, Shape{Report::Quotes, Parties::Two},
                                           Shape{Report::VatDetailed, Parties::One},
                                           Shape{Report::VatDetailed, Parties::Two},
                                           Shape{Report::VatSummary, Parties::One}, Shape{Report::VatSummary, Parties::Two},
                                           Shape{Report::VatSummary, Parties::OneDocumentEach}),
                         nameOf);

} // namespace
