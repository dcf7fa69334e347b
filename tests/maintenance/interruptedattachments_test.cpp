// Attaching a file to an incoming document killed with SIGKILL at random
// moments of its copy: afterwards the document's folder shows the files it
// showed before, or those and the whole new copy (owner-only, every byte of
// the source), never a part of it under the attachment's name; and the next
// attachment removes what a killed copy left behind, so that no hidden part
// copy stays in the supplier's folder. A save that changes an incoming
// document's number, which moves its files to the new names, killed the
// same way: once the program settles what the kill left, the database holds
// the old row with the files under the old names or the new row with the
// files under the new ones.
// LORVO_FAULT_KILLS scales the kills (200 when not set: twenty-five here).

#include "maintenancesandbox.h"

#include "core/programconnection.h"
#include "core/attachments.h"
#include "incoming/incomingdocument.h"
#include "platform/ado/databasefile.h"
#include "support/childkills.h"

#include <QDir>
#include <QFile>
#include <iostream>

namespace {

class InterruptedAttachments : public MaintenanceSandbox {
protected:
    void SetUp() override
    {
        MaintenanceSandbox::SetUp();
        base = makeFolder(QStringLiteral("allegati"));
        key = {QStringLiteral("F"), QStringLiteral("001"), QStringLiteral("VERDI"), QStringLiteral("A-7"),
               vb::DateSerial(2024, 2, 1)};
        place = *incoming::placeOf(base, key);
        // A copy big enough to take a while, and a small one.
        source = path(QStringLiteral("fattura.pdf"));
        QByteArray content(6 * 1024 * 1024, '\0');
        for (qsizetype i = 0; i < content.size(); ++i)
            content[i] = char(i * 7 % 251);
        writeFile(source, content);
        small = path(QStringLiteral("nota.txt"));
        writeFile(small, "nota");
    }

    static void writeFile(const QString& file, const QByteArray& bytes)
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }

    // The folder as it was before the attachment: one file attached already.
    void reset()
    {
        QDir(base).removeRecursively();
        QDir().mkpath(base);
        ASSERT_EQ(incoming::attachFile(place, small), incoming::AttachResult::Copied);
    }

    ::testing::AssertionResult oldOrWhole(const QStringList& before, const QStringList& after) const
    {
        const QStringList found = incoming::attachedFiles(place);
        if (found == before)
            return ::testing::AssertionSuccess();
        if (found != after)
            return ::testing::AssertionFailure() << "the folder shows " << found.join(u',').toStdString();
        QFile copy(place.folder + QLatin1Char('/') + after.last());
        if (!copy.open(QIODevice::ReadOnly))
            return ::testing::AssertionFailure() << "the copy does not open";
        if (copy.permissions() != (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser))
            return ::testing::AssertionFailure() << "the copy is not owner-only";
        QFile original(source);
        original.open(QIODevice::ReadOnly);
        if (copy.readAll() != original.readAll())
            return ::testing::AssertionFailure() << "the copy is not whole";
        return ::testing::AssertionSuccess();
    }

    // Every file of the account's folder, hidden ones included.
    QStringList everyFile() const
    {
        return QDir(place.folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    QString base, source, small;
    incoming::AttachmentKey key;
    incoming::AttachmentPlace place;
};

TEST_F(InterruptedAttachments, AKilledCopyLeavesNoPartOfTheFileBehind)
{
    const childkills::Aimed attach{"attachment of a file", [] {},
                                   [&] {
                                       // The copy is the operation's "transaction".
                                       transactionkills::tell('b');
                                       incoming::attachFile(place, source);
                                       transactionkills::tell('c');
                                       transactionkills::tell('C');
                                   }};
    ASSERT_NO_FATAL_FAILURE(reset());
    const QStringList before = incoming::attachedFiles(place);
    const childkills::ChildRun alone = childkills::runPreparedChild(attach.prepare, attach.run, -1);
    ASSERT_EQ(alone.steps, QByteArray("bcCd"));
    const QStringList after = incoming::attachedFiles(place);
    ASSERT_EQ(after.size(), before.size() + 1);
    ASSERT_TRUE(oldOrWhole(before, after));

    const int kills = std::max(4, childkills::faultKills() / 8);
    const int insideWanted = std::max(2, kills / 4);
    bool leftBehind = false;
    transactionkills::Tally tally;
    childkills::killAimed({attach}, {alone}, kills, insideWanted, 20240201, [&] { reset(); },
                          [&](size_t) {
                              const ::testing::AssertionResult whole = oldOrWhole(before, after);
                              if (!whole)
                                  return whole;
                              leftBehind = leftBehind || everyFile().size() > incoming::attachedFiles(place).size();
                              // The next attachment clears what the kill left.
                              if (incoming::attachFile(place, small) != incoming::AttachResult::Copied)
                                  return ::testing::AssertionFailure() << "the next attachment failed";
                              if (everyFile() != incoming::attachedFiles(place))
                                  return ::testing::AssertionFailure()
                                         << "a part copy stays: " << everyFile().join(u',').toStdString();
                              return ::testing::AssertionSuccess();
                          },
                          tally);
    RecordProperty("attachment of a file", tally.text());
    std::cout << "attachment of a file killed: " << tally.text() << std::endl;
    EXPECT_GE(tally.inside(), insideWanted) << tally.text();
    EXPECT_TRUE(leftBehind) << "no kill fell inside the copy's writing: the clearing went untried";
}

TEST_F(InterruptedAttachments, AKilledSaveLeavesTheFilesWithTheRowTheDatabaseKept)
{
    runSql(database, QStringLiteral("INSERT INTO DOC_ENTRATA (FATT_ID, TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, "
                                    "TOT_FATT, STATO_PAG, ANA_ID, ALIAS) VALUES (7, 'F', 'A-7', '001', 2024, "
                                    "'2024-02-01', 0, 'N', 2, 'VERDI')"));
    // A document is filed only under an account of the year of its date.
    runSql(database, QStringLiteral("INSERT OR IGNORE INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO, DESCRIZIONE, "
                                    "CHAR_SEPARAZIONE) VALUES ('001', 2024, 'Conto', '/')"));
    core::closeProgramConnection();
    const QString pristine = path(QStringLiteral("pristine.mdb"));
    ASSERT_TRUE(QFile::copy(database, pristine));
    ModGlobali::DirFileAllegati = base;
    incoming::AttachmentKey renumbered = key;
    renumbered.numero = QStringLiteral("A-8");
    const incoming::AttachmentPlace moved = *incoming::placeOf(base, renumbered);
    const auto reset = [&] {
        for (const char* journal : {"-wal", "-shm"})
            QFile::remove(database + QLatin1String(journal));
        QFile::remove(database);
        QFile::copy(pristine, database);
        QDir(base).removeRecursively();
        QDir().mkpath(base);
        for (int i = 0; i < 40; ++i)
            incoming::attachFile(place, small);
    };
    const auto state = [&] {
        return rowsOf(database, QStringLiteral("SELECT FATT_NUM FROM DOC_ENTRATA WHERE FATT_ID=7")) + QLatin1Char(':')
            + incoming::attachedFiles(place).join(u',') + QLatin1Char(':')
            + incoming::attachedFiles(moved).join(u',');
    };
    const childkills::Aimed save{"save of an incoming document with its files", [] {},
                                 [&] {
                                     incoming::IncomingDocument document = *incoming::loadDocument(7);
                                     document.numero = renumbered.numero;
                                     incoming::saveDocument(document, base);
                                 }};
    reset();
    const QString before = state();
    const childkills::ChildRun alone = childkills::runPreparedChild(save.prepare, save.run, -1);
    ASSERT_EQ(alone.steps, QByteArray("bcCd"));
    const QString after = state();
    ASSERT_NE(after, before);
    ASSERT_EQ(incoming::attachedFiles(moved).size(), 40);

    const int kills = std::max(4, childkills::faultKills() / 8);
    const int insideWanted = std::max(2, kills / 4);
    transactionkills::Tally tally;
    childkills::killAimed({save}, {alone}, kills, insideWanted, 20240202, reset,
                          [&](size_t) {
                              if (!ado::databaseIntact(database))
                                  return ::testing::AssertionFailure() << "the database is not intact";
                              // What the program does before it next uses the attachments.
                              core::openProgramConnection();
                              incoming::settleMoves(base);
                              core::closeProgramConnection();
                              const QString found = state();
                              if (found != before && found != after)
                                  return ::testing::AssertionFailure() << "found " << found.toStdString();
                              if (QDir(base).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden).size() > 0)
                                  return ::testing::AssertionFailure() << "a note of the move stays";
                              return ::testing::AssertionSuccess();
                          },
                          tally);
    RecordProperty("save of an incoming document with its files", tally.text());
    std::cout << "save of an incoming document with its files killed: " << tally.text() << std::endl;
    EXPECT_GE(tally.inside(), insideWanted) << tally.text();
    ModGlobali::DirFileAllegati.clear();
}

} // namespace
