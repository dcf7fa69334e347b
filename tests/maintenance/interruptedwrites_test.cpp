// The writing operations of the register, of the numbering tool, of the
// years and accounts, of the payments, of the incoming documents and of the
// letterhead (writingoperations.h), each of several statements, killed
// with SIGKILL at random moments aimed at their transaction: afterwards the
// database is intact and holds either exactly the rows it held before or
// exactly those of the whole operation, never a part (a document trashed
// without its link marks, a number taken with the counter left behind, a
// year with accounts and no counters, an account renamed without its
// documents, an instalment paid without its document's payment state, a
// split that lost the instalment it replaced, a letterhead copied into some
// documents only).
// LORVO_FAULT_KILLS scales the kills (200 when not set: eight per operation).

#include "writingoperations.h"

#include "platform/ado/databasefile.h"

#include <iostream>

namespace {

// Every table these operations write.
QString writtenRows(const QString& file)
{
    return childkills::rowsOfTables(
        file, {QStringLiteral("SELECT * FROM FATTURE ORDER BY FATT_ID"),
               QStringLiteral("SELECT * FROM DETT_FATTURE ORDER BY FATT_ID, NRIGA"),
               QStringLiteral("SELECT * FROM NUMERAZIONE ORDER BY ANNO, CONTO_ID"),
               QStringLiteral("SELECT * FROM CONTI_FATTURAZIONE ORDER BY ANNO, CONTO_ID"),
               QStringLiteral("SELECT * FROM DOCTODOC ORDER BY DOC_ID1, DOC_ID2"),
               QStringLiteral("SELECT * FROM PAGAMENTI ORDER BY PAG_ID"),
               QStringLiteral("SELECT * FROM DOC_ENTRATA ORDER BY FATT_ID"),
               QStringLiteral("SELECT * FROM INTESTAZIONE ORDER BY rowid"),
               QStringLiteral("SELECT LOGO_ID, \"DEFAULT\" FROM LOGHI ORDER BY LOGO_ID"),
               QStringLiteral("SELECT * FROM sqlite_sequence ORDER BY name")});
}

class InterruptedWrites : public WritingOperations {
protected:
    ::testing::AssertionResult oldOrWhole(const QString& before, const QString& after) const
    {
        if (!ado::databaseIntact(database))
            return ::testing::AssertionFailure() << "the database is not intact";
        const QString found = writtenRows(database);
        if (found != before && found != after)
            return ::testing::AssertionFailure() << "the database holds neither the old rows nor the new ones";
        return ::testing::AssertionSuccess();
    }
};

TEST_F(InterruptedWrites, AKilledOperationLeavesTheOldRowsOrTheWholeNewOnes)
{
    const std::vector<childkills::Aimed> operations = writingOperations();

    const QString before = writtenRows(pristine);
    const int kills = std::max(4, childkills::faultKills() / 25);
    const int insideWanted = std::max(2, kills / 4);
    std::string report;
    for (size_t i = 0; i < operations.size(); ++i) {
        const childkills::Aimed& operation = operations[i];
        SCOPED_TRACE(operation.name);
        // Left alone, the operation writes in one transaction, whose time
        // within it aims the kills.
        ASSERT_NO_FATAL_FAILURE(restorePristine());
        const childkills::ChildRun alone = childkills::runPreparedChild(operation.prepare, operation.run, -1);
        const QString after = writtenRows(database);
        ASSERT_NE(after, before) << "the operation wrote nothing";
        ASSERT_EQ(alone.steps, QByteArray("bcCd")) << "not one transaction";

        transactionkills::Tally tally;
        childkills::killAimed({operation}, {alone}, kills, insideWanted, 20240317 + unsigned(i),
                              [&] { restorePristine(); }, [&](size_t) { return oldOrWhole(before, after); }, tally);
        if (HasFatalFailure())
            return;
        RecordProperty(operation.name, tally.text());
        std::cout << operation.name << " killed: " << tally.text() << std::endl;
        EXPECT_GE(tally.inside(), insideWanted) << tally.text();
    }
}

} // namespace
