// The INI file of the program: its name and place, and the two procedures
// through which the program reads and writes it.

#include "startupsandbox.h"

// Checks the program's INI reader and writer on a path inside the test's own folder. Values go in
// through PutNewValueToINIFile and come back through GetIniValue, while the scripted ui records
// each box a write raises, so a quiet write and a failed one can be told apart.
class IniTest : public StartupSandbox {};

TEST_F(IniTest, FileIsNamedAfterTheProgramInItsFolder)
{
    EXPECT_EQ(ModIni::NomeFileIni(), os::programFolder() + QLatin1Char('/') + os::exeName() + QStringLiteral(".ini"));
}

TEST_F(IniTest, ValuesWrittenAreReadBackAndMissingOnesAreEmpty)
{
    const QString file = iniFile();
    EXPECT_TRUE(IniFileModule::GetIniValue(QStringLiteral("Database"), QStringLiteral("pathdb"), file).isEmpty());

    IniFileModule::PutNewValueToINIFile(QStringLiteral("Database"), QStringLiteral("pathdb"), QStringLiteral("/dati/a b.mdb"), file);
    IniFileModule::PutNewValueToINIFile(QStringLiteral("File allegati"), QStringLiteral("dir"), QStringLiteral("/dati/allegati"), file);
    // A write with an empty section name must change nothing and show no box: the "dir" stored
    // just above under "File allegati" still has to read back as "/dati/allegati".
    IniFileModule::PutNewValueToINIFile(QString(), QStringLiteral("dir"), QStringLiteral("ignorato"), file);

    // Section and key are found whatever their letter case, and the space inside the value
    // survives the round trip.
    EXPECT_EQ(IniFileModule::GetIniValue(QStringLiteral("database"), QStringLiteral("PATHDB"), file), QStringLiteral("/dati/a b.mdb"));
    EXPECT_EQ(IniFileModule::GetIniValue(QStringLiteral("File allegati"), QStringLiteral("dir"), file), QStringLiteral("/dati/allegati"));
    EXPECT_TRUE(IniFileModule::GetIniValue(QStringLiteral("File allegati"), QStringLiteral("orig"), file).isEmpty());
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST_F(IniTest, UnwritableFileIsToldToTheUser)
{
    QDir(root).mkdir(QStringLiteral("cartella.ini"));   // a folder where the file should be
    // Queued before the write, because the box opens inside the call.
    ui.answerMessage(ui::vbOK);

    IniFileModule::PutNewValueToINIFile(QStringLiteral("Database"), QStringLiteral("pathdb"), QStringLiteral("/x.mdb"),
                                        path(QStringLiteral("cartella.ini")));

    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(ui.shown().first().title, QStringLiteral("PutNewValueToINIFile"));
    EXPECT_EQ(ui.shown().first().text, QStringLiteral("Edit failed - this is typically caused by a write protected INI file\n"
                                                      "Try copying the file and project to your hard disk."));
}
