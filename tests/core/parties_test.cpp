// A party read from a registry row takes its country's name from the
// country code of its address.

#include "core/parties.h"
#include "support/databasesandbox.h"
#include "support/seeding.h"

#include <gtest/gtest.h>

namespace {

class PartiesTest : public DatabaseSandbox {
protected:
    void SetUp() override
    {
        DatabaseSandbox::SetUp();
        openNewDatabase();
    }
};

TEST_F(PartiesTest, TheCountryIsNamedByItsCodeWhateverTheCodeHolds)
{
    for (const char* code : {"I\"T", "'", "\"\"", "%"})
        testwrites::executeBound(
            QStringLiteral("INSERT INTO PAESE (ID_PAESE, NOME) VALUES (?, ?)"),
            {vb::Variant(QString::fromUtf8(code)), vb::Variant(QStringLiteral("Paese ") + QString::fromUtf8(code))});
    struct Case {
        const char* code;
        const char* name;
    } cases[] = {
        {"I\"T", "Paese I\"T"},
        {"'", "Paese '"},
        {"\"\"", "Paese \"\""},
        {"%", "Paese %"},
        {"\" O", ""},   // no such code: no name, and nothing else matched
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        testwrites::executeBound(
            QStringLiteral("INSERT INTO ANAGRAFICA (ALIAS, RAGIONE_SOCIALE, TIPO) VALUES (?, 'Rossi', 1)"),
            {vb::Variant(QString::fromUtf8(c.code))});
        const vb::Variant anaId = core::valueBound(QStringLiteral("SELECT MAX(ANA_ID) FROM ANAGRAFICA"), {});
        testwrites::executeBound(
            QStringLiteral("INSERT INTO RECAPITI (ANA_ID, INDIRIZZO, PAESE) VALUES (?, 'Via Roma', ?)"),
            {anaId, vb::Variant(QString::fromUtf8(c.code))});
        const vb::Variant recId = core::valueBound(QStringLiteral("SELECT MAX(REC_ID) FROM RECAPITI"), {});
        // The address with its party, as the document window reads them.
        const ado::Recordset rs = core::queryBound(QStringLiteral("SELECT*, (R.ANA_ID)AS ANA_ID FROM RECAPITI R "
                                                                  "INNER JOIN ANAGRAFICA A ON R.ANA_ID=A.ANA_ID WHERE R.REC_ID=?"),
                                                   {recId});
        documents::TypeAnag party;
        documents::readParty(party, rs, QString());
        EXPECT_EQ(party.DESCR_PAESE, QString::fromUtf8(c.name));
        EXPECT_EQ(party.RAGIONE_SOCIALE, QStringLiteral("Rossi"));
    }
    EXPECT_TRUE(ui.shown().isEmpty());
}

// The incoming document's supplier shows the province and the country on a
// line of their own; the other captions keep them beside the town.
TEST(PartyCaptions, TheSupplierHasItsProvinceOnALineOfItsOwn)
{
    documents::TypeAnag party;
    party.RAGIONE_SOCIALE = QStringLiteral("Rossi & Figli");
    party.INDIRIZZO = QStringLiteral("Via Roma");
    party.NCIVICO = QStringLiteral("3");
    party.CAP = QStringLiteral("20100");
    party.CITTA = QStringLiteral("Milano");
    party.PROVINCIA = QStringLiteral("MI");
    party.DESCR_PAESE = QStringLiteral("Italia");
    party.PARTITA_IVA = QStringLiteral("01234567890");
    party.CODICE_FISCALE = QStringLiteral("RSSMRA");
    const QString head = QStringLiteral("Rossi && Figli\r\nVia Roma n° 3\r\n20100 Milano");
    const QString tail = QStringLiteral("(MI) - Italia\r\nP.IVA 01234567890");
    EXPECT_EQ(documents::supplierCaption(party), head + QStringLiteral("\r\n") + tail + QStringLiteral("\r\nCod.Fisc. RSSMRA"));
    EXPECT_EQ(documents::partyCaption(party), head + QStringLiteral(" ") + tail + QStringLiteral("\r\nCod.Fisc. RSSMRA"));
    EXPECT_EQ(documents::partyCaption(party, true), head + QStringLiteral(" ") + tail + QStringLiteral(" Cod.Fisc. RSSMRA"));

    // Without province and country the supplier's line stays, empty.
    party.PROVINCIA.clear();
    party.DESCR_PAESE.clear();
    EXPECT_TRUE(documents::supplierCaption(party).contains(QStringLiteral("20100 Milano\r\n\r\nP.IVA")));
}

// The look-ups of the document windows' party boxes: a code is compared as
// a value, whatever it holds, and an entry without terms shows none.
TEST_F(PartiesTest, CodesAndTermsAreLookedUpAsValues)
{
    testwrites::executeBound(
        QStringLiteral("INSERT INTO ANAGRAFICA (ALIAS, RAGIONE_SOCIALE, TIPO, MODPAG_ID) VALUES (?, 'Rossi', 1, 7)"),
        {vb::Variant(QStringLiteral("RO'SSI\" OR \"\"=\""))});
    const long rossi = core::valueBound(QStringLiteral("SELECT MAX(ANA_ID) FROM ANAGRAFICA"), {}).toLong();
    testwrites::executeBound(
        QStringLiteral("INSERT INTO ANAGRAFICA (ALIAS, RAGIONE_SOCIALE, TIPO) VALUES ('VERDI', 'Verdi', 1)"), {});
    const long verdi = core::valueBound(QStringLiteral("SELECT MAX(ANA_ID) FROM ANAGRAFICA"), {}).toLong();

    EXPECT_EQ(documents::partyIdOfCode(QStringLiteral("RO'SSI\" OR \"\"=\"")), std::optional<long>(rossi));
    EXPECT_EQ(documents::partyIdOfCode(QStringLiteral("ro'ssi\" or \"\"=\"")), std::optional<long>(rossi));
    EXPECT_EQ(documents::partyIdOfCode(QStringLiteral("' OR ''='")), std::nullopt);
    EXPECT_EQ(documents::partyIdOfCode(QStringLiteral("NESSUNO")), std::nullopt);

    EXPECT_EQ(documents::partyPaymentTerms(rossi), std::optional<QString>(QStringLiteral("7")));
    EXPECT_EQ(documents::partyIdOfCode(QStringLiteral("verdi")), std::optional<long>(verdi));
    EXPECT_EQ(documents::partyPaymentTerms(verdi), std::optional<QString>(QString()));
    EXPECT_EQ(documents::partyPaymentTerms(999), std::nullopt) << "no party: no terms, not empty terms";
    EXPECT_TRUE(documents::addressRow(999).eof());
    EXPECT_TRUE(ui.shown().isEmpty());
}

} // namespace
