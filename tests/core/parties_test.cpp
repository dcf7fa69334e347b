// A party read from a registry row takes its country's name from the
// country code of its address.

#include "core/parties.h"
#include "support/databasesandbox.h"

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
        core::executeBound(QStringLiteral("INSERT INTO PAESE (ID_PAESE, NOME) VALUES (?, ?)"),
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
        core::executeBound(QStringLiteral("INSERT INTO ANAGRAFICA (ALIAS, RAGIONE_SOCIALE, TIPO) VALUES (?, 'Rossi', 1)"),
                           {vb::Variant(QString::fromUtf8(c.code))});
        const vb::Variant anaId = core::valueBound(QStringLiteral("SELECT MAX(ANA_ID) FROM ANAGRAFICA"), {});
        core::executeBound(QStringLiteral("INSERT INTO RECAPITI (ANA_ID, INDIRIZZO, PAESE) VALUES (?, 'Via Roma', ?)"),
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

} // namespace
