#include "qtprinters.h"
#include "platform/os/desktop.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(WebUrl, AddsHttpAndKeepsWebSchemes)
{
    struct Case {
        const char* address;
        const char* expected;
    } cases[] = {
        {"www.narb.it", "http://www.narb.it"},
        {"  www.narb.it/pagina?a=1  ", "http://www.narb.it/pagina?a=1"},
        {"example.it:8080/x", "http://example.it:8080/x"},
        {"HTTP://www.narb.it", "http://www.narb.it"},
        {"https://www.narb.it/", "https://www.narb.it/"},
        {"", "about:blank"},
    };
    for (const Case& c : cases) {
        const auto url = os::webUrl(QString::fromUtf8(c.address));
        ASSERT_TRUE(url) << c.address;
        EXPECT_EQ(url->toString(), QString::fromUtf8(c.expected)) << c.address;
    }
}

TEST(WebUrl, RefusesOtherSchemes)
{
    const char* refused[] = {
        "javascript:alert(1)", "file:///etc/passwd", "mailto:a@b.it", "ftp://host/x",
        "smb://server/share", "data:text/html,<b>x</b>", "http://", "www.narb.it\nother",
    };
    for (const char* address : refused)
        EXPECT_FALSE(os::webUrl(QString::fromUtf8(address))) << address;
}

TEST(MailUrl, AddressIsEncodedWhole)
{
    EXPECT_EQ(os::mailUrl("info@narb.it")->toEncoded(), QByteArray("mailto:info@narb.it"));
    const auto crafted = os::mailUrl("a@b.it?subject=x&body=y&attach=/etc/passwd");
    ASSERT_TRUE(crafted);
    EXPECT_FALSE(crafted->hasQuery());
    EXPECT_EQ(crafted->path(), QStringLiteral("a@b.it?subject=x&body=y&attach=/etc/passwd"));
    EXPECT_EQ(os::mailUrl("mario.rossi@città.it")->path(), QStringLiteral("mario.rossi@città.it"));
    EXPECT_FALSE(os::mailUrl(""));
    EXPECT_FALSE(os::mailUrl("a@b.it\r\nBcc: c@d.it"));
}

TEST(FileUrl, LocalAbsoluteFile)
{
    const auto url = os::fileUrl("/tmp/stampa 1.pdf");
    ASSERT_TRUE(url);
    EXPECT_TRUE(url->isLocalFile());
    EXPECT_EQ(url->toLocalFile(), QStringLiteral("/tmp/stampa 1.pdf"));
    EXPECT_FALSE(os::fileUrl(""));
}

class FilesToOpen : public ::testing::Test {
protected:
    QString make(const char* name, const QByteArray& content, bool executable = false)
    {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
        if (executable)
            permissions |= QFile::ExeOwner;
        QFile::setPermissions(path, permissions);
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(FilesToOpen, TellsWhatWouldRun)
{
    struct Case {
        const char* name;
        QByteArray content;
        bool executable;
        bool runs;
    } cases[] = {
        {"fattura.pdf", "%PDF-1.4", false, false},
        {"leggimi.txt", "testo", false, false},
        {"script", "#!/bin/sh\nrm -rf ~\n", false, true},
        {"programma", "\x7f" "ELF\x02\x01", false, true},
        {"setup.EXE", "MZ", false, true},
        {"launcher.desktop", "[Desktop Entry]\nExec=x", false, true},
        {"nascosto.txt", "[Desktop Entry]\nExec=x", false, true},
        {"install.sh", "echo", false, true},
        {"app.AppImage", "", false, true},
        {"tool.bin", "", false, true},
        {"documento.pdf", "%PDF-1.4", true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(os::wouldRunRatherThanOpen(make(c.name, c.content, c.executable)), c.runs) << c.name;
    EXPECT_FALSE(os::wouldRunRatherThanOpen(dir.path()));
    EXPECT_FALSE(os::wouldRunRatherThanOpen(dir.filePath("none.sh")));
}

TEST_F(FilesToOpen, CheckBeforeOpening)
{
    EXPECT_EQ(os::checkFileToOpen(make("f.pdf", "%PDF")), os::ShellError::None);
    EXPECT_EQ(os::checkFileToOpen(dir.filePath("none.pdf")), os::ShellError::FileNotFound);
    EXPECT_EQ(os::checkFileToOpen(dir.filePath("nodir/f.pdf")), os::ShellError::PathNotFound);
    EXPECT_EQ(os::checkFileToOpen(make("x.sh", "echo")), os::ShellError::AccessDenied);
}

TEST_F(FilesToOpen, DesktopNeverGetsWhatWouldRun)
{
    // Refused before the desktop is asked, so nothing is started here.
    EXPECT_FALSE(os::openUrlWithDesktop(QUrl::fromLocalFile(make("x.sh", "echo"))));
    EXPECT_FALSE(os::openUrlWithDesktop(QUrl::fromLocalFile(dir.filePath("none.pdf"))));
    EXPECT_FALSE(os::openUrlWithDesktop(QUrl("javascript:alert(1)")));
    EXPECT_FALSE(os::openUrlWithDesktop(QUrl("smb://server/share/x.exe")));
    EXPECT_FALSE(os::openUrlWithDesktop(QUrl()));
}

} // namespace
