/*
 * Checks the file helpers on paths, folders, database picture fields and file times. The path
 * cases need only strings, while the others work on real files in the sandbox's folder. The
 * picture tests put bytes into a one-record table, move them between field and file in chunks, and
 * compare the result with the original bytes. Where a helper reports a failure in a box, the test
 * queues the answer first and then checks both the box's text and that the file or field was left
 * alone. The time tests build 1601-based tick counts and compare them with date serials.
 */
#include "core/files.h"

#include "support/programsandbox.h"

#include "platform/ado/connection.h"
#include "platform/ado/field.h"
#include "platform/ado/recordset.h"
#include "platform/ado/testdb.h"
#include "platform/vb/date.h"

#include "platform/os/filetimes.h"

#include <QDir>
#include <QFile>
#include <QTimeZone>

namespace {

using ModGetSetDateFile::FileTime;

struct PathCase {
    const char* path;
    const char* folder;
    const char* name;
    const char* extension;
    const char* bareName;
};

class PathSplitting : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathSplitting, SplitsFolderNameAndExtension)
{
    const PathCase& c = GetParam();
    const QString path = QString::fromUtf8(c.path);
    EXPECT_EQ(ModGenerale::SeparaPath(path), QString::fromUtf8(c.folder));
    EXPECT_EQ(ModGenerale::SeparaNomeFile(path), QString::fromUtf8(c.name));
    EXPECT_EQ(ModGenerale::EstensioneFile(path), QString::fromUtf8(c.extension));
    EXPECT_EQ(ModGenerale::GetOnlyFileName(path), QString::fromUtf8(c.bareName));
}

// The folder keeps its final separator and is empty without one. "mdb.mdb" shows that only the
// last extension is cut off, not each occurrence of its text. A name without a dot comes back
// whole as its own extension.
INSTANTIATE_TEST_SUITE_P(Paths, PathSplitting, ::testing::Values(
    PathCase{"/dati/db.mdb", "/dati/", "db.mdb", "mdb", "db"},
    PathCase{"db.mdb", "", "db.mdb", "mdb", "db"},
    PathCase{"a.b.c", "", "a.b.c", "c", "a.b"},
    PathCase{"mdb.mdb", "", "mdb.mdb", "mdb", "mdb"},
    PathCase{"leggimi", "", "leggimi", "leggimi", "leggimi"},
    // The dot is looked for in the whole path, the folder's included.
    PathCase{"/my.dir/file", "/my.dir/", "file", "dir/file", "file"}));

TEST(AddSepDir, AddsOneSeparatorAndChangesItsArgument)
{
    // The helper takes its argument by reference, so it needs a variable. The second call finds
    // the separator in place and adds none.
    QString folder = QStringLiteral("/dati");
    EXPECT_EQ(ModGenerale::AddSepDir(folder), QStringLiteral("/dati/"));
    EXPECT_EQ(folder, QStringLiteral("/dati/"));
    EXPECT_EQ(ModGenerale::AddSepDir(folder), QStringLiteral("/dati/"));
    // An empty folder also gets a separator, so the result is the root and no longer a relative
    // path.
    QString empty;
    EXPECT_EQ(ModGenerale::AddSepDir(empty), QStringLiteral("/"));
}

class FileHelpers : public ProgramSandbox {};

TEST_F(FileHelpers, AFolderIsNoFile)
{
    QFile(path("a.txt")).open(QIODevice::WriteOnly);
    EXPECT_TRUE(ModGenerale::EsisteFile(path("a.txt")));
    EXPECT_FALSE(ModGenerale::EsisteFile(dir.path()));
    EXPECT_FALSE(ModGenerale::EsisteFile(path("b.txt")));
}

TEST_F(FileHelpers, CreaDirMakesOneLevelAndReportsAMissingParent)
{
    EXPECT_TRUE(ModGenerale::CreaDir(path("uno")));
    EXPECT_TRUE(QDir(path("uno")).exists());

    ui.answerMessage(ui::vbOK);
    // The parent "manca" does not exist. It is not created on the way: the call returns false and
    // tells the failure in a box.
    EXPECT_FALSE(ModGenerale::CreaDir(path("manca/due")));
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().at(0).contains(QStringLiteral("ModGenerale_CreaDir")));
}

// The logo table, with one record whose picture the tests choose.
class BlobFiles : public ProgramSandbox {
protected:
    void SetUp() override
    {
        // The base class's preparation comes first, since overriding SetUp would otherwise skip
        // it.
        ProgramSandbox::SetUp();
        db.exec("CREATE TABLE LOGHI (LOGO_ID INTEGER PRIMARY KEY AUTOINCREMENT, LOGO BLOB, NOME VARCHAR(20));"
                "INSERT INTO LOGHI (NOME) VALUES ('logo');");
        connection = db.connect();
        // Opened for changes and positioned on the only record, so the tests can set fields
        // without moving first.
        rs.open(QStringLiteral("SELECT * FROM LOGHI"), connection, ado::adOpenStatic, ado::adLockOptimistic);
    }

    void storeLogo(const QByteArray& bytes)
    {
        // Setting the value changes only the current record in the recordset; update() writes it
        // to the table.
        rs.fields(QStringLiteral("LOGO")).setValue(vb::Variant(bytes));
        rs.update();
    }

    QByteArray fileBytes(const QString& name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Members are destroyed in reverse order: the recordset goes first, then its connection, then
    // the database. Keep them declared in this order.
    TestDb db;
    ado::Connection connection;
    ado::Recordset rs;
};

// The pattern repeats every 61 bytes, which does not divide 8192: the second chunk starts 18 steps
// into it. Chunks lost, repeated or swapped therefore change the result. With the seeds used here
// it never contains the letters B or M, so no false bitmap start appears.
QByteArray bytesOf(qsizetype size, char seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(seed + i % 61);
    return bytes;
}

TEST_F(BlobFiles, WrapperBytesInFrontOfABitmapAreDropped)
{
    const QByteArray bitmap = QByteArray("BM") + bytesOf(10000, 'a');
    // The 78 bytes in front and the 10002 of the bitmap make 10080, so the field takes two chunks,
    // 8192 and 1888 bytes. The cut must affect only the first.
    storeLogo(QByteArray(78, '\x01') + bitmap);
    ModGenerale::BlobToFile(rs.fields(QStringLiteral("LOGO")), path("LogoTemp.bmp"), 8192);
    EXPECT_EQ(fileBytes(QStringLiteral("LogoTemp.bmp")), bitmap);
}

TEST_F(BlobFiles, AFieldOfExactlyOneChunkIsWrittenWhole)
{
    // Exactly one chunk long: a loop that mishandles an empty remainder would lose bytes or write
    // them twice.
    const QByteArray picture = bytesOf(8192, 'c');
    storeLogo(picture);
    QFile old(path("LogoTemp.bmp"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Longer than the 8192 bytes to come, so a file opened without truncation would keep an old
    // tail and fail the comparison.
    old.write("an older, longer picture that must not survive" + QByteArray(9000, 'x'));
    old.close();
    ModGenerale::BlobToFile(rs.fields(QStringLiteral("LOGO")), path("LogoTemp.bmp"), 8192);
    EXPECT_EQ(fileBytes(QStringLiteral("LogoTemp.bmp")), picture);
}

TEST_F(BlobFiles, AShortFieldIsRefusedAndNothingIsWritten)
{
    ui.answerMessage(ui::vbOK);
    // NOME is a short text field holding "logo". The refusal must come before the target is
    // opened, or an empty file would be left behind.
    ModGenerale::BlobToFile(rs.fields(QStringLiteral("NOME")), path("LogoTemp.bmp"), 8192);
    EXPECT_FALSE(QFile::exists(path("LogoTemp.bmp")));
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().at(0).contains(QStringLiteral("Field doesn't support the GetChunk method.")));
    EXPECT_TRUE(messages().at(0).contains(QStringLiteral("ModGenerale_BlobToFile")));
}

TEST_F(BlobFiles, AFileIsStoredInChunksAndReadBackWhole)
{
    // 20000 bytes make two full chunks and a last one of 3616.
    const QByteArray content = bytesOf(20000, 'k');
    QFile file(path("logo.bmp"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    ModGenerale::FileToBlob(rs.fields(QStringLiteral("LOGO")), path("logo.bmp"), 8192);
    rs.update();
    // Runs the query again, so the comparison uses what the table holds and not the value still in
    // the recordset.
    rs.requery();
    EXPECT_EQ(rs.fields(QStringLiteral("LOGO")).value().bytesValue(), content);
}

TEST_F(BlobFiles, AMissingFileIsReportedAndNothingIsAppended)
{
    storeLogo(QByteArray("BMold"));
    ui.answerMessage(ui::vbOK);
    ModGenerale::FileToBlob(rs.fields(QStringLiteral("LOGO")), path("manca.bmp"), 8192);
    EXPECT_EQ(rs.fields(QStringLiteral("LOGO")).value().bytesValue(), QByteArray("BMold"));
    ASSERT_EQ(messages().size(), 1);
    // 53 is Visual Basic's number for a file that was not found.
    EXPECT_TRUE(messages().at(0).contains(QStringLiteral("53")));
}

// A chunk of no bytes, or fewer, would never get through the field or the
// file: it is refused with error 5 and nothing is written or appended.
TEST_F(BlobFiles, ChunksOfNoBytesAreRefused)
{
    storeLogo(QByteArray("BMold"));
    QFile source(path("logo.bmp"));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("BMnew");
    source.close();
    // Zero and a negative size are tried in both directions. Each call shows its own box and needs
    // its own answer, which makes four boxes in all.
    for (const long chunkSize : {0L, -1L}) {
        SCOPED_TRACE(chunkSize);
        ui.answerMessage(ui::vbOK);
        ModGenerale::BlobToFile(rs.fields(QStringLiteral("LOGO")), path("LogoTemp.bmp"), chunkSize);
        ui.answerMessage(ui::vbOK);
        ModGenerale::FileToBlob(rs.fields(QStringLiteral("LOGO")), path("logo.bmp"), chunkSize);
    }
    EXPECT_FALSE(QFile::exists(path("LogoTemp.bmp")));
    EXPECT_EQ(rs.fields(QStringLiteral("LOGO")).value().bytesValue(), QByteArray("BMold"));
    ASSERT_EQ(messages().size(), 4);
    for (const QString& box : messages())
        EXPECT_TRUE(box.contains(QStringLiteral("Errore: 5\r\n")))
            << box.toStdString();
}

FileTime fileTimeOfMs(qint64 msSince1601)
{
    // A FILETIME counts steps of 100 nanoseconds, 10000 to the millisecond. The count is split
    // into its low and high 32 bits, low part first.
    const quint64 ticks = quint64(msSince1601) * 10000ULL;
    return FileTime{quint32(ticks & 0xFFFFFFFFULL), quint32(ticks >> 32)};
}

TEST(FileTimeToDate, CountsFromThe1601Start)
{
    EXPECT_EQ(ModGetSetDateFile::FileTimeToDate(FileTime{}), vb::DateSerial(1601, 1, 1));
    // 1293840000 is the start of 2011 in Unix seconds, and 11644473600 the seconds from 1601 to
    // 1970. Their sum is turned into milliseconds.
    const qint64 newYear2011 = (1293840000LL + 11644473600LL) * 1000;
    EXPECT_EQ(ModGetSetDateFile::FileTimeToDate(fileTimeOfMs(newYear2011)), vb::DateSerial(2011, 1, 1));
    // 14:30:29.6 rounds to the whole second.
    const vb::Date expected(vb::DateSerial(2011, 1, 1).serial
                            + vb::TimeSerial(14, 30, 30).serial);
    // 52229600 ms is 14 hours, 30 minutes and 29.6 seconds. The tolerance is in days, about 0.09
    // ms, so a result left 0.4 s short of the whole second would fail.
    EXPECT_NEAR(ModGetSetDateFile::FileTimeToDate(fileTimeOfMs(newYear2011 + 52229600)).serial,
                expected.serial, 1e-9);
}

TEST(GetDateFile, AMissingFileLeavesTheDatesAlone)
{
    // Three different starting values, so a date that was cleared or swapped with another would be
    // noticed.
    vb::Date created(1), accessed(2), written(3);
    EXPECT_EQ(ModGetSetDateFile::GetDateFile(QStringLiteral("/nessuna/cartella/file"), created, accessed, written, true), -1);
    EXPECT_EQ(created, vb::Date(1));
    EXPECT_EQ(accessed, vb::Date(2));
    EXPECT_EQ(written, vb::Date(3));
}

TEST_F(FileHelpers, GetDateFileReadsTheWriteTimeInUniversalOrLocalTime)
{
    QFile file(path("copia.mdb"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QDateTime when(QDate(2020, 7, 1), QTime(10, 15, 20), QTimeZone::utc());
    // The first of the three times is left empty, and only the write time is compared below.
    ASSERT_TRUE(os::setFileTimes(path("copia.mdb"), os::FileTimes{{}, when, when}));

    vb::Date created, accessed, written;
    ASSERT_EQ(ModGetSetDateFile::GetDateFile(path("copia.mdb"), created, accessed, written, false), 0);
    // Rebuilding the QDateTime from its date and time drops the UTC zone, so the clock reading
    // itself is compared. With the last argument false that is the UTC reading, with true the
    // local one.
    EXPECT_NEAR(written.serial, vb::Date::fromQDateTime(QDateTime(when.date(), when.time())).serial, 1e-9);
    ASSERT_EQ(ModGetSetDateFile::GetDateFile(path("copia.mdb"), created, accessed, written, true), 0);
    const QDateTime local = when.toLocalTime();
    EXPECT_NEAR(written.serial, vb::Date::fromQDateTime(QDateTime(local.date(), local.time())).serial, 1e-9);
}

} // namespace
