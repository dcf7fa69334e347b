/*
 * Runs the settings store against a temporary folder that the fixture installs before each test
 * and clears afterwards. Values are saved as text under program, section and key, and a read gives
 * the stored text or the caller's default. The tests follow values through saving, single and
 * grouped reads and deletion, then check the failure result and the file permissions.
 */
#include "qtprinters.h"
#include "platform/os/settings.h"
#include "support/umask.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Every test works on a store in its own folder, never on the user's.
class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override { os::setSettingsFolder(dir.path()); }
    // Clears the override while dir still exists; the fixture's members are destroyed after
    // TearDown().
    void TearDown() override { os::setSettingsFolder({}); }
    QTemporaryDir dir;
};

TEST_F(SettingsStore, WindowPlacementRoundTrip)
{
    // Nothing is saved yet, so the default 120 comes back; further down the same key must give
    // 1200 instead.
    EXPECT_EQ(os::getSetting("lorvo", "frmArticoli", "WindowTop", "120"), "120");

    const char* keys[][2] = {{"WindowState", "0"},
                             {"WindowTop", "1200"},
                             {"WindowLeft", "-75"},
                             {"WindowWidth", "9045"},
                             {"WindowHeight", "5115"}};
    for (const auto& key : keys)
        ASSERT_TRUE(os::saveSetting("lorvo", "frmArticoli", key[0], key[1]));
    for (const auto& key : keys)
        EXPECT_EQ(os::getSetting("lorvo", "frmArticoli", key[0]), key[1]);

    EXPECT_TRUE(os::settingsFilePath("lorvo").startsWith(dir.path()));
    EXPECT_TRUE(QFile::exists(os::settingsFilePath("lorvo")));
    EXPECT_EQ(os::getSetting("lorvo", "MDIForm1", "WindowTop", "x"), "x") << "one section per window";
    EXPECT_EQ(os::getSetting("altro", "frmArticoli", "WindowTop"), QString()) << "one store per program";

    // Several keys read at once: each stored value, or its own default.
    EXPECT_EQ(os::getSettings("lorvo", "frmArticoli",
                              {{"WindowLeft", "0"}, {"WindowColour", "rosso"}, {"WindowState", "2"}, {"Vuota", ""}}),
              QStringList({"-75", "rosso", "0", ""}));
    EXPECT_EQ(os::getSettings("lorvo", "MDIForm1", {{"WindowTop", "x"}}), QStringList({"x"})) << "one section per window";
}

TEST_F(SettingsStore, DeleteKeyOrSection)
{
    os::saveSetting("lorvo", "MDIForm1", "WindowState", "2");
    os::saveSetting("lorvo", "MDIForm1", "WindowTop", "10");
    os::deleteSetting("lorvo", "MDIForm1", "WindowTop");
    EXPECT_EQ(os::getSetting("lorvo", "MDIForm1", "WindowTop", "none"), "none");
    EXPECT_EQ(os::getSetting("lorvo", "MDIForm1", "WindowState"), "2");
    // Without a key the whole section goes, including the WindowState that survived the deletion
    // above.
    os::deleteSetting("lorvo", "MDIForm1");
    EXPECT_EQ(os::getSetting("lorvo", "MDIForm1", "WindowState", "none"), "none");
    // Deleting from a section that was never saved must pass without an exception, which would
    // fail the test.
    os::deleteSetting("lorvo", "NeverSaved", "Key");
}

TEST_F(SettingsStore, UnwritableStoreReportsFailure)
{
    QFile blocker(dir.filePath("lorvo"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the store's folder should be
    blocker.close();
    EXPECT_FALSE(os::saveSetting("lorvo", "MDIForm1", "WindowState", "0"));
}

TEST_F(SettingsStore, StoreAndToolkitStoreAreOwnerOnlyWhateverTheUmask)
{
    ScopedUmask umask(022);
    QFile toolkit(dir.filePath("QtProject.conf"));
    ASSERT_TRUE(toolkit.open(QIODevice::WriteOnly));
    toolkit.close();
    // A new file gets 0666 less the umask, here 0666 & ~022 = 0644, which confirms that the
    // toolkit file starts out readable by others.
    ASSERT_EQ(permissionBits(toolkit.fileName()), 0644u);

    ASSERT_TRUE(os::saveSetting("lorvo", "MDIForm1", "WindowState", "2"));
    EXPECT_EQ(permissionBits(os::settingsFilePath("lorvo")), 0600u);
    EXPECT_EQ(permissionBits(dir.filePath("lorvo")), 0700u);

    os::makeToolkitSettingsPrivate();
    EXPECT_EQ(permissionBits(toolkit.fileName()), 0600u);
}

} // namespace
