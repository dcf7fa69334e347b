// The letterhead row, its logo becoming the default, and its copy into
// existing documents.

#include "letterheadsandbox.h"

#include "printing/letterhead.h"

using printing::Letterhead;
using printing::LetterheadCopy;

namespace {

// Checks saving and loading the letterhead and copying it into documents, against six seeded
// documents whose company is "Vecchia". The plain tests save a sample and then look at the
// INTESTAZIONE row and the default flags in LOGHI. The parameterised tests build a choice with
// byDates or byNumber and compare which FATTURE rows took the new company. Replies to message
// boxes are queued before the call that shows them, and the texts are read back afterwards. The
// expected ids and counts rest on the rows that LetterheadSandbox::SetUp inserts, so the two must
// change together.
Letterhead sample(long logoId = 0)
{
    Letterhead letterhead;
    // Must hold no apostrophe: documentsOf puts the company between single quotes in its SQL.
    letterhead.societa = QStringLiteral("Rossi \"& figli\" s.r.l.");
    letterhead.logoId = logoId;
    letterhead.logoTesto = QStringLiteral("Dal 1950");
    // The empty middle line shows that a blank footer keeps its place and the third does not move
    // up.
    letterhead.pieDiPagina = {QStringLiteral("Via Po 1"), QString(), QStringLiteral("P. IVA 01234567890")};
    return letterhead;
}

vb::Date day(int y, int m, int d)
{
    return vb::DateSerial(y, m, d);
}

} // namespace

class LetterheadTest : public LetterheadSandbox {};

TEST_F(LetterheadTest, SaveWritesTheOneRowAndLoadReadsItBack)
{
    // No row exists yet, so loading has to give empty values instead of failing.
    EXPECT_EQ(printing::loadLetterhead().societa, QString());
    EXPECT_EQ(printing::loadLetterhead().logoId, 0);

    ASSERT_TRUE(printing::saveLetterhead(sample()));
    Letterhead second = sample();
    second.societa = QStringLiteral("Bianchi S.p.A.");
    ASSERT_TRUE(printing::saveLetterhead(second));

    EXPECT_EQ(count(QStringLiteral("INTESTAZIONE")), 1);
    const Letterhead loaded = printing::loadLetterhead();
    EXPECT_EQ(loaded.societa, QStringLiteral("Bianchi S.p.A."));
    EXPECT_EQ(loaded.logoTesto, QStringLiteral("Dal 1950"));
    EXPECT_EQ(loaded.pieDiPagina, sample().pieDiPagina);
}

TEST_F(LetterheadTest, BlankColumnsLoadAsEmptyTextsAndNoLogo)
{
    // The footer columns are left out of the insert, so they too are read without ever having been
    // filled.
    execute(QStringLiteral("INSERT INTO INTESTAZIONE (SOCIETA, LOGO_ID) VALUES (NULL, NULL)"));
    const Letterhead loaded = printing::loadLetterhead();
    EXPECT_EQ(loaded.societa, QString());
    EXPECT_EQ(loaded.logoId, 0);
    EXPECT_EQ(loaded.pieDiPagina[2], QString());
}

TEST_F(LetterheadTest, TheSavedLogoBecomesTheOnlyDefault)
{
    // Two logos start with the flag, so the save has to clear several rows besides setting its
    // own.
    const long first = storeLogo(bmp::make(2, 2, 24), true);
    const long second = storeLogo(bmp::make(2, 2, 24));
    const long third = storeLogo(bmp::make(2, 2, 24), true);

    ASSERT_TRUE(printing::saveLetterhead(sample(second)));
    EXPECT_EQ(defaultLogos(), QStringList{QString::number(second)});
    EXPECT_EQ(printing::loadLetterhead().logoId, second);

    // Also when no other logo carried the flag.
    execute(QStringLiteral("UPDATE LOGHI SET [DEFAULT]=0"));
    ASSERT_TRUE(printing::saveLetterhead(sample(first)));
    EXPECT_EQ(defaultLogos(), QStringList{QString::number(first)});

    // Without a logo no logo stays the default.
    execute(QStringLiteral("UPDATE LOGHI SET [DEFAULT]=-1 WHERE LOGO_ID=%1").arg(third));
    // The third logo was flagged again just before, so an empty list proves that saving logo 0
    // clears the flag.
    ASSERT_TRUE(printing::saveLetterhead(sample(0)));
    EXPECT_TRUE(defaultLogos().isEmpty());
}

TEST_F(LetterheadTest, ALogoDeletedMeanwhileIsRefusedAndNothingChanges)
{
    const long kept = storeLogo(bmp::make(2, 2, 24), true);
    ASSERT_TRUE(printing::saveLetterhead(sample(kept)));
    ui.answerMessage(ui::vbOK);
    // storeLogo returns the highest LOGO_ID, so kept + 10 can name no row.
    Letterhead changed = sample(kept + 10);
    changed.societa = QStringLiteral("Altra");
    EXPECT_FALSE(printing::saveLetterhead(changed));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Il logo scelto non esiste più: sceglierne un altro.")});
    EXPECT_EQ(printing::loadLetterhead().societa, sample().societa);
    EXPECT_EQ(defaultLogos(), QStringList{QString::number(kept)});
}

// ---- The copy into existing documents ------------------------------------------

struct CopyCase {
    // Becomes part of the test's name, so it must be unique in its suite and hold no spaces or
    // punctuation.
    const char* name;
    LetterheadCopy copy;
    QStringList changed;   // the documents that take the letterhead
};

class LetterheadCopyTest : public LetterheadSandbox, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(LetterheadCopyTest, ChangesTheChosenDocumentsAndCountsThem)
{
    const CopyCase& c = GetParam();
    EXPECT_EQ(printing::countCopyTargets(c.copy), c.changed.size());
    // No logo 7 is stored in LOGHI; the copy writes the id as given.
    EXPECT_EQ(printing::copyLetterhead(sample(7), c.copy), c.changed.size());

    EXPECT_EQ(documentsOf(sample().societa), c.changed);
    const QStringList untouched = documentsOf(QStringLiteral("Vecchia"));
    // Six rows are seeded, so the sum shows that each one has either the old company or the new.
    EXPECT_EQ(untouched.size() + c.changed.size(), 6);
    if (!c.changed.isEmpty()) {
        EXPECT_EQ(programRows(QStringLiteral("SELECT LOGO_ID, LOGO_TESTO, PIE_DI_PAGINA1, PIE_DI_PAGINA2, "
                                             "PIE_DI_PAGINA3 FROM FATTURE WHERE FATT_ID=%1")
                                  .arg(c.changed.first())),
                  QStringList{QStringLiteral("7|Dal 1950|Via Po 1||P. IVA 01234567890")});
    }
    // The stored letterhead is not the copy's business.
    EXPECT_EQ(count(QStringLiteral("INTESTAZIONE")), 0);
}

// An empty conto or tipo sets no limit; eliminati lets documents in the bin be taken too.
LetterheadCopy byDates(vb::Date dal, vb::Date al, bool eliminati = true, QString conto = {}, QString tipo = {})
{
    LetterheadCopy copy;
    copy.dal = dal;
    copy.al = al;
    copy.compresiEliminati = eliminati;
    copy.conto = std::move(conto);
    copy.tipo = std::move(tipo);
    return copy;
}

// The number stays text so that the refusal cases can pass input such as "12a".
LetterheadCopy byNumber(const QString& numero, QString conto = {}, QString tipo = {})
{
    // The dates and the bin do not count for a number.
    LetterheadCopy copy = byDates(day(2030, 1, 1), day(2030, 1, 2), false, std::move(conto), std::move(tipo));
    copy.conNumero = true;
    copy.numero = numero;
    return copy;
}

// February takes 2, 3 and 4: document 3 is dated the 29th at 18:30 and lies in the bin, so it
// drops out when the bin is excluded. Type F with account 001 leaves out 4, a receipt, and 5, of
// account 002. Number 12 is on 1, 4 and 5, and type F with account 002 narrows that to 5. Number
// 14 finds document 3 despite the bin.
INSTANTIATE_TEST_SUITE_P(
    Selections, LetterheadCopyTest,
    ::testing::Values(
        // February 2024 whole: the last day's evening document included.
        CopyCase{"February", byDates(day(2024, 2, 1), day(2024, 2, 29)), {"2", "3", "4"}},
        CopyCase{"FebruaryWithoutTheBin", byDates(day(2024, 2, 1), day(2024, 2, 29), false), {"2", "4"}},
        CopyCase{"InvoicesOfOneAccount", byDates(day(2023, 1, 1), day(2024, 12, 31), true, "001", "F"),
                 {"1", "2", "3"}},
        CopyCase{"OneDay", byDates(day(2024, 1, 31), day(2024, 1, 31)), {"1"}},
        CopyCase{"NoneMatching", byDates(day(2022, 1, 1), day(2022, 12, 31)), {}},
        CopyCase{"NumberOfEveryTypeAndAccount", byNumber("12"), {"1", "4", "5"}},
        CopyCase{"NumberOfOneTypeAndAccount", byNumber("12", "002", "F"), {"5"}},
        CopyCase{"NumberInTheBin", byNumber("14"), {"3"}},
        CopyCase{"NumberNoneHas", byNumber("99"), {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
    const char* name;
    LetterheadCopy copy;
    // UTF-8 bytes, because one message has an accented letter; hence fromUtf8 at each comparison.
    const char* message;
};

class LetterheadCopyRefusalTest : public LetterheadSandbox, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(LetterheadCopyRefusalTest, RefusesBeforeWritingAnything)
{
    // copyProblem only returns the text. If it showed a box as well, the single message expected
    // below would become two.
    EXPECT_EQ(printing::copyProblem(GetParam().copy), QString::fromUtf8(GetParam().message));
    ui.answerMessage(ui::vbOK);
    // -1 keeps a refusal apart from 0, which means that no document matched.
    EXPECT_EQ(printing::copyLetterhead(sample(), GetParam().copy), -1);
    EXPECT_EQ(messages(), QStringList{QString::fromUtf8(GetParam().message)});
    EXPECT_TRUE(documentsOf(sample().societa).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Choices, LetterheadCopyRefusalTest,
    ::testing::Values(
        RefusalCase{"NoNumber", byNumber(""), "Inserire il numero del documento."},
        RefusalCase{"NotANumber", byNumber("12a"), "Il numero del documento deve essere un numero intero."},
        RefusalCase{"NoWholeNumber", byNumber("1,5"), "Il numero del documento deve essere un numero intero."},
        RefusalCase{"StatementText", byNumber("12 OR 1=1"), "Il numero del documento deve essere un numero intero."},
        RefusalCase{"FirstDateAfterLast", byDates(day(2024, 3, 1), day(2024, 2, 1)),
                    "La data iniziale non può seguire la data finale."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LetterheadTest, AFailureMidCopyLeavesEveryDocumentAsBefore)
{
    // The third document refuses the change after the first two took it.
    runSql(dbFile, QStringLiteral("CREATE TRIGGER refuse_three BEFORE UPDATE OF SOCIETA ON FATTURE WHEN OLD.FATT_ID=3 "
                           "BEGIN SELECT RAISE(FAIL, 'refused'); END"));
    // RAISE(FAIL) ends the statement but keeps the rows it has already changed, so only a rollback
    // by the copy can restore documents 1 and 2. The error reaches the caller as an exception, not
    // as -1.
    EXPECT_ANY_THROW(printing::copyLetterhead(sample(), byDates(day(2024, 1, 1), day(2024, 12, 31))));
    EXPECT_TRUE(documentsOf(sample().societa).isEmpty());
    EXPECT_EQ(documentsOf(QStringLiteral("Vecchia")).size(), 6);
}

TEST_F(LetterheadTest, AUserWhoViewsOnlyChangesNothing)
{
    const long logo = storeLogo(bmp::make(2, 2, 24));
    // SetUp gives level 2 before each test, so this change does not carry over to the next one.
    ModGlobali::LivelloUtente = 1;
    // One reply for the refused save and one for the refused copy.
    for (int i = 0; i < 2; ++i)
        ui.answerMessage(ui::vbOK);
    EXPECT_FALSE(printing::saveLetterhead(sample(logo)));
    EXPECT_EQ(printing::copyLetterhead(sample(), byDates(day(2024, 1, 1), day(2024, 12, 31))), -1);
    EXPECT_EQ(messages(), QStringList(2, QStringLiteral("Utente non autorizzato")));
    EXPECT_EQ(count(QStringLiteral("INTESTAZIONE")), 0);
    EXPECT_TRUE(defaultLogos().isEmpty());
    EXPECT_TRUE(documentsOf(sample().societa).isEmpty());
}
