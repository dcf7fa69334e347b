/*
 * Checks how files, web addresses and mail addresses are handed to the desktop, with a scripted ui
 * recording what was opened and shown. ApriFile, ApriWeb and InviaMail tell the user about a
 * failure in a box, while ShellOpen returns the reason as text, empty on success. A failure is
 * prepared before the call: setDesktopOpens(false) makes the desktop refuse, and answerMessage
 * queues the reply to the coming box.
 */
#include "core/shell.h"

#include "support/programsandbox.h"

#include <QFile>
#include <QUrl>

namespace {

class Shell : public ProgramSandbox {
protected:
    // Returns the full path inside the sandbox. A folder named in the file name must exist
    // already, since opening a file for writing does not create it.
    QString makeFile(const QString& name, const QByteArray& content = "testo",
                     QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner)
    {
        QFile file(path(name));
        // ASSERT_TRUE returns without a value on failure, which does not compile in a function
        // that returns a QString.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        file.setPermissions(permissions);
        return path(name);
    }
};

// Follows the Windows shell convention that results up to 32 are failures and higher ones mean
// success. So 0 and 12, which have no text of their own, give the unknown error, and 33 gives an
// empty text.
TEST(ShellErrorText, NamesEveryOldFailureCode)
{
    EXPECT_EQ(ModShell::ShellErrorText(2), QStringLiteral("File Non Trovato"));
    EXPECT_EQ(ModShell::ShellErrorText(31), QStringLiteral("Nessuna associazione per l'estensione del file"));
    EXPECT_EQ(ModShell::ShellErrorText(32), QStringLiteral("DLL Non Trovata"));
    EXPECT_EQ(ModShell::ShellErrorText(0), QStringLiteral("Mi arrendo Errore sconosciuto"));
    EXPECT_EQ(ModShell::ShellErrorText(12), QStringLiteral("Mi arrendo Errore sconosciuto"));
    EXPECT_EQ(ModShell::ShellErrorText(33), QString());
}

// The name holds a space, so the whole path has to arrive as a single file URL and not be cut in
// two.
TEST_F(Shell, ADocumentIsHandedToTheDesktop)
{
    const QString pdf = makeFile(QStringLiteral("Fattura 12.pdf"), "%PDF-1.4");
    ModGenerale::ApriFile(nullptr, pdf);
    ASSERT_EQ(ui.opened().size(), 1);
    EXPECT_EQ(ui.opened().at(0), QUrl::fromLocalFile(pdf));
    EXPECT_TRUE(ui.shown().isEmpty());
}

// A missing file and a missing folder have different texts. The last two calls use the same file,
// so only the desktop's answer changes the result. No reply is queued, because ShellOpen itself
// shows no box.
TEST_F(Shell, ShellOpenTellsWhyAFileDidNotOpen)
{
    EXPECT_EQ(ModShell::ShellOpen(nullptr, path("manca.pdf")), QStringLiteral("File Non Trovato"));
    EXPECT_EQ(ModShell::ShellOpen(nullptr, path("manca/a.pdf")), QStringLiteral("Path Non Trovata"));
    const QString pdf = makeFile(QStringLiteral("a.pdf"));
    ui.setDesktopOpens(false);
    EXPECT_EQ(ModShell::ShellOpen(nullptr, pdf),
              QStringLiteral("Nessuna associazione per l'estensione del file"));
    ui.setDesktopOpens(true);
    EXPECT_EQ(ModShell::ShellOpen(nullptr, pdf), QString());
}

TEST_F(Shell, AFileThatCannotBeFoundIsShownInTheErrorBox)
{
    ui.answerMessage(ui::vbOK);
    ModGenerale::ApriFile(nullptr, path("manca.pdf"));

    EXPECT_EQ(messages(), QStringList{QStringLiteral("File Non Trovato")});
    EXPECT_EQ(ui.shown().at(0).title, QStringLiteral("Alert"));
    EXPECT_EQ(ui.shown().at(0).style, ui::vbOKOnly + ui::vbCritical);
}

// With no viewer for the file the user is told where it is, so that it can
// be opened by hand: its folder and its name, each whole.
TEST_F(Shell, AFileThatNoProgramOpensIsShownWithItsFolderAndName)
{
    // The folder comes first, because makeFile writes into it. Apostrophe, spaces and accented
    // letters check that both names reach the message unchanged.
    makeFolder(QStringLiteral("Stampe d'aprile è"));
    const QString pdf = makeFile(QStringLiteral("Stampe d'aprile è/Fattura n° 12 del 03-04.pdf"), "%PDF-1.4");
    ui.setDesktopOpens(false);
    ui.answerMessage(ui::vbOK);
    ModGenerale::ApriFile(nullptr, pdf);

    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(ui.shown().at(0).text,
              QStringLiteral("Nessun programma installato apre il file \"Fattura n° 12 del 03-04.pdf\".\r\n\r\n"
                             "Il file si trova nella cartella:\r\n")
                  + root + QStringLiteral("/Stampe d'aprile è"));
    EXPECT_EQ(ui.shown().at(0).title, QStringLiteral("Informazione"));
    EXPECT_EQ(ui.shown().at(0).style, ui::vbOKOnly + ui::vbInformation);
    // A file that could not be shown must still be where the message says it is.
    EXPECT_TRUE(QFile::exists(pdf));
}

struct RunnableCase {
    const char* name;
    QByteArray content;
    bool executable;
};

// Each case is refused though part of it looks harmless: a PDF with the execute bit, a .txt that
// begins with #!, a desktop entry, and a .sh file without the execute bit. The extension alone is
// therefore not enough to decide.
class RunnableFiles : public Shell, public ::testing::WithParamInterface<RunnableCase> {};

TEST_P(RunnableFiles, AreNeverHandedToTheDesktop)
{
    const RunnableCase& c = GetParam();
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
    if (c.executable)
        permissions |= QFile::ExeOwner;
    const QString file = makeFile(QString::fromUtf8(c.name), c.content, permissions);

    // One reply is enough for both calls: ApriFile shows a box, while ShellOpen below returns its
    // refusal as text.
    ui.answerMessage(ui::vbOK);
    ModGenerale::ApriFile(nullptr, file);
    EXPECT_TRUE(ui.opened().isEmpty());
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().at(0).contains(QStringLiteral("per sicurezza non viene aperto"))) << messages().at(0).toStdString();
    EXPECT_EQ(ModShell::ShellOpen(nullptr, file), QStringLiteral("Accesso negato alla risorsa"));
    EXPECT_TRUE(ui.opened().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, RunnableFiles, ::testing::Values(
    RunnableCase{"allegato.pdf", "%PDF-1.4", true},
    RunnableCase{"script.txt", "#!/bin/sh\nrm -rf ~\n", false},
    RunnableCase{"avvio.desktop", "[Desktop Entry]\nExec=xterm\n", false},
    RunnableCase{"setup.sh", "echo", false}));

struct WebCase {
    const char* address;
    const char* opened;   // empty: refused
};

class WebAddresses : public Shell, public ::testing::WithParamInterface<WebCase> {};

TEST_P(WebAddresses, OpenOnlyWebPages)
{
    const WebCase& c = GetParam();
    const QString opened = QString::fromUtf8(c.opened);
    // Only a refused address leads to a box, so only then is a reply queued.
    if (opened.isEmpty())
        ui.answerMessage(ui::vbOK);
    ModGenerale::ApriWeb(QString::fromUtf8(c.address));
    if (opened.isEmpty()) {
        EXPECT_TRUE(ui.opened().isEmpty());
        ASSERT_EQ(ui.shown().size(), 1);
        EXPECT_EQ(ui.shown().at(0).title, QStringLiteral("Apri link"));
        EXPECT_TRUE(ui.shown().at(0).text.startsWith(QStringLiteral("Errore di apertura del link ")
                                                      + QString::fromUtf8(c.address)));
    } else {
        ASSERT_EQ(ui.opened().size(), 1);
        EXPECT_EQ(ui.opened().at(0), QUrl(opened));
    }
}

INSTANTIATE_TEST_SUITE_P(Addresses, WebAddresses, ::testing::Values(
    WebCase{"www.lorvo.it", "http://www.lorvo.it"},
    WebCase{"HTTP://www.lorvo.it/a", "HTTP://www.lorvo.it/a"},
    WebCase{"https://www.lorvo.it", "https://www.lorvo.it"},
    WebCase{"", "about:blank"},
    WebCase{"javascript:alert(1)", ""},
    WebCase{"file:///etc/passwd", ""},
    WebCase{"ftp://lorvo.it", ""}));

// An accepted address can still fail at the desktop, and the user then sees a box with the same
// title as for a refused one.
TEST_F(Shell, APageTheDesktopCannotOpenIsReported)
{
    ui.setDesktopOpens(false);
    ui.answerMessage(ui::vbOK);
    ModGenerale::ApriWeb(QStringLiteral("www.lorvo.it"));
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(ui.shown().at(0).title, QStringLiteral("Apri link"));
}

// The whole text must stay in the path of the mailto URL. A bare ? would begin the query and turn
// bcc and body into fields of the mail; encoded as %3F it remains part of the recipient, and
// decoding the path gives the typed text back.
TEST_F(Shell, AMailAddressCannotAddHeaders)
{
    ModGenerale::InviaMail(QStringLiteral("info@lorvo.it?bcc=altri@x.it&body=ciao"));
    ASSERT_EQ(ui.opened().size(), 1);
    const QUrl url = ui.opened().at(0);
    EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
    EXPECT_FALSE(url.hasQuery());
    EXPECT_EQ(url.path(QUrl::FullyDecoded), QStringLiteral("info@lorvo.it?bcc=altri@x.it&body=ciao"));
}

// The message names the complete link, with the mailto: that InviaMail put in front.
TEST_F(Shell, AMailProgramThatDoesNotStartIsReported)
{
    ui.setDesktopOpens(false);
    ui.answerMessage(ui::vbOK);
    ModGenerale::InviaMail(QStringLiteral("info@lorvo.it"));
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_TRUE(ui.shown().at(0).text.startsWith(QStringLiteral("Errore di apertura del link mailto:info@lorvo.it")));
}

} // namespace
