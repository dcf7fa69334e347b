// Texts whose characters the printed fonts cannot show: every print job
// hands in what its file shows as "?", and the message names each text with
// those characters.
#include "documentfixture.h"

#include "reports/unprintedtexts.h"

#include <functional>

namespace testprint {
namespace {

// The letters are written as UTF-8 bytes, so they do not depend on the encoding of the source. A
// \x escape takes in every hexadecimal digit that follows it, so a letter from a to f straight
// after one would need the literal split in two.
const QString kRomanian = QString::fromUtf8("Ionescu \xC8\x98tefan");     // Ș
const QString kPolish = QString::fromUtf8("\xC5\x81ukasz W\xC3\xB3jcik");  // Ł (ó prints)
const QString kCyrillic = QString::fromUtf8("\xD0\x96\xD1\x83\xD0\xBA");  // Жук
constexpr int kFatturaIndex = 2;   // the print dialog's "Fattura"

// Adds invoices with chosen holders and descriptions to the document fixture, so that the tests
// decide which letters reach the printed page.
class UnprintedTextsTest : public DocumentPrint {
protected:
    // An invoice of March 2025 to holder, with a line described as description.
    void invoiceTo(const QString& holder, const QString& description)
    {
        // The column values are written as SQL text: strings have to be quoted first, while the
        // number in ANA_ID is not.
        const long id = addDocument(QStringLiteral("F"), 1, {{QStringLiteral("RAGIONE_SOCIALE"), quoted(holder)},
                                                             {QStringLiteral("ALIAS"), quoted(QStringLiteral("ION"))},
                                                             {QStringLiteral("ANA_ID"), QStringLiteral("1")}});
        addLines(id, {{QStringLiteral("A1"), description, 1, 10, 0, 10}});
    }

    // Takes the invoices of all accounts, so the one added by invoiceTo is in the report.
    static TypeStampaClienti documentsPerParty()
    {
        TypeStampaClienti opts;
        opts.Modalita = 1;
        opts.Conto_ID = kTutti;
        opts.Fattura = true;
        return opts;
    }
};

// What each kind of job gives: the documents' layouts, a report on the
// shared report pages and the register list each write the holder's name.
TEST_F(UnprintedTextsTest, EveryKindOfJobHandsInTheTextsItPrintedWithQuestionMarks)
{
    invoiceTo(kRomanian, kCyrillic + QStringLiteral(" e ") + kPolish);
    struct Job {
        const char* name;
        std::function<QString()> print;
        bool listsLines;   // the document itself, with its line's description
    };
    // The jobs are stored as functions and not as results, because each has to print while its own
    // collector exists.
    const Job jobs[] = {
        {"invoice", [] { return ModStampaDoc::StampaDocumenti(optionsFor(kFatturaIndex)); }, true},
        {"register list",
         [] {
             // The same call prints the register list instead of the document once Modalita is 1.
             TypeStampaDoc options = optionsFor(kFatturaIndex);
             options.Modalita = 1;
             return ModStampaDoc::StampaDocumenti(options);
         },
         false},
        {"documents per party", [] { return ModStampaClienti::StampaClienti(documentsPerParty()); }, false},
    };
    for (const Job& job : jobs) {
        SCOPED_TRACE(job.name);
        // The print call is given no reference to this object, so it must be created beforehand to
        // receive the texts. A new one for each job starts empty.
        reports::UnprintedTexts unprinted;
        ASSERT_FALSE(job.print().isEmpty());
        QStringList told;
        for (const ReplacedText& text : unprinted.texts())
            told << text.text + QStringLiteral(": ") + text.characters;
        // The jobs may print the name inside a longer text, so it is searched for and not compared
        // whole. Exactly one entry has to hold it.
        QStringList expected;
        for (const QString& text : told)
            if (text.contains(kRomanian))
                expected << text;
        ASSERT_EQ(expected.size(), 1) << told.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(expected.front().endsWith(QString::fromUtf8(": \xC8\x98"))) << expected.front().toStdString();
        if (job.listsLines) {
            // The characters come in the order in which they appear in the text, first the three
            // Cyrillic ones and then Ł. The ó and the plain letters can be printed and are not
            // listed.
            EXPECT_TRUE(told.contains(kCyrillic + QStringLiteral(" e ") + kPolish + QStringLiteral(": ")
                                      + QString::fromUtf8("\xD0\x96\xD1\x83\xD0\xBA\xC5\x81")))
                << told.join(QLatin1Char('\n')).toStdString();
        }
    }
    // The jobs only hand the texts in; none of them shows a message box here.
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
}

TEST_F(UnprintedTextsTest, APrintInTheFontsLettersHandsInNothing)
{
    // Accented letters and the euro sign are in the fonts. The question mark belongs to the text
    // itself and must not be taken for a replaced character.
    invoiceTo(QString::fromUtf8("Caff\xC3\xA8 Niccol\xC3\xB2 \xE2\x82\xAC & Co?"), QStringLiteral("Viti"));
    reports::UnprintedTexts unprinted;
    ASSERT_FALSE(ModStampaDoc::StampaDocumenti(optionsFor(kFatturaIndex)).isEmpty());
    EXPECT_TRUE(unprinted.texts().empty());
    EXPECT_EQ(reports::unprintedMessage(unprinted.texts()), QString());
}

// The message lists ten texts with their characters, and how many more.
TEST_F(UnprintedTextsTest, TheMessageNamesTheTextsAndTheirCharacters)
{
    std::vector<ReplacedText> texts;
    for (int i = 1; i <= 12; ++i)
        texts.push_back({kCyrillic + QString::number(i), QString::fromUtf8("\xD0\x96\xD1\x83\xD0\xBA")});
    // The first two entries are replaced by a name with a single missing letter and by a text of
    // 71 characters; the other ten stay numbered from 3 to 12.
    texts[0] = {kRomanian, QString::fromUtf8("\xC8\x98")};
    texts[1] = {QString(70, QLatin1Char('x')) + QString::fromUtf8("\xC8\x98"), QString::fromUtf8("\xC8\x98")};
    const QStringList lines = reports::unprintedMessage(texts).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 15) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Alcuni caratteri non sono disponibili nei font di stampa e sono stati stampati "
                                       "come \"?\":"));
    EXPECT_EQ(lines[2], QString::fromUtf8("\"Ionescu \xC8\x98tefan\": \xC8\x98"));
    // The text is cut to 57 characters and three dots, 60 in all. Its missing letter was the 71st
    // and is cut away with the rest, but it is still named after the colon.
    EXPECT_EQ(lines[3], QLatin1Char('"') + QString(57, QLatin1Char('x')) + QString::fromUtf8("...\": \xC8\x98"))
        << "a long text is cut";
    EXPECT_EQ(lines[4], QLatin1Char('"') + kCyrillic + QString::fromUtf8("3\": \xD0\x96 \xD1\x83 \xD0\xBA"));
    EXPECT_EQ(lines[11], QLatin1Char('"') + kCyrillic + QStringLiteral("10\": ") + QString::fromUtf8("\xD0\x96 \xD1\x83 \xD0\xBA"));
    // Twelve texts less the ten listed leave two.
    EXPECT_EQ(lines[12], QStringLiteral("... e altri 2 testi."));
    EXPECT_EQ(lines[14], QStringLiteral("Per stampare questi testi correttamente, scriverli con lettere disponibili nei "
                                        "font di stampa."));
}

} // namespace
} // namespace testprint
