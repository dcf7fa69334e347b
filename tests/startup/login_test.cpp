// The login: names without regard to case, passwords with case against their
// stored hash, three attempts, the prompts for a missing name or password,
// revoked users, the empty login of NO_LOGIN, a database without users, and
// names that try to change the query.

#include "startupsandbox.h"

#include "core/databasechecks.h"
#include "startup/frmEntrata.h"
#include "startup/login.h"
#include "core/passwords.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Drives ModApertura::Entrata through a scripted login dialog. Each test first queues what happens
// in each window and the answer to each message box, in the order they will appear, because
// Entrata shows them all before it returns. A refused attempt therefore needs a dialog step
// followed by a box answer, and after the third refusal no further dialog is queued. The tests
// then read the result, the texts shown and the globals LoginUtente and LivelloUtente. The hash
// functions behind the stored passwords are also tested directly, without a database.
const QString Refused = QStringLiteral("Utente non autorizzato");

} // namespace

class LoginTest : public StartupSandbox {
protected:
    void SetUp() override
    {
        StartupSandbox::SetUp();
        openDatabase(makeDatabase(QStringLiteral("ditta.mdb")));
        // A known level to start from: a successful login must replace it with the user's own, and
        // a refused one must leave it at 3.
        ModGlobali::LivelloUtente = 3;
    }

    // Stores the hash of the password, never its clear text. The values are put straight into the
    // statement, so a login passed here must hold no single quote and no place marker such as %1.
    void addUser(const QString& login, const QString& password, int level)
    {
        runSql(ModIni::PathDb, qPrintable(QStringLiteral("INSERT INTO UTENTI (LOGIN, PASSWORD, LIVELLO) VALUES ('%1', '%2', %3)")
                                              .arg(login, ModLogin::HashPassword(password))
                                              .arg(level)));
    }

    // One attempt at the dialog: the fields typed, then "&Entra".
    void type(const QString& login, const QString& password)
    {
        // Captured by value, since the step runs later, inside Entrata, when the parameters of
        // this method are gone.
        ui.answerModal([=](QWidget& window) {
            auto& dialog = static_cast<frmEntrata&>(window);
            dialog.txtLogin->setText(login);
            dialog.txtPassword->setText(password);
            dialog.cmdOk->click();
        });
    }

    // Goes after each attempt that is expected to fail, so that the box is answered before the
    // next dialog opens.
    void expectBox() { ui.answerMessage(ui::vbOK); }
};

TEST_F(LoginTest, RightPairLogsInAtTheUsersLevelWithTheNameAsTyped)
{
    addUser(QStringLiteral("Mario"), QStringLiteral("Segreta1"), 2);
    type(QStringLiteral("MARIO"), QStringLiteral("Segreta1"));

    EXPECT_TRUE(ModApertura::Entrata());
    EXPECT_EQ(ModGlobali::LoginUtente, QStringLiteral("MARIO"));
    EXPECT_EQ(ModGlobali::LivelloUtente, 2);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(LoginTest, RefusedPairsTellTheUserAndThirdRefusalEnds)
{
    addUser(QStringLiteral("mario"), QStringLiteral("Segreta1"), 3);
    addUser(QStringLiteral("ex"), QStringLiteral("vecchia"), 0);
    type(QStringLiteral("mario"), QStringLiteral("segreta1"));        // password letter case counts
    expectBox();
    type(QStringLiteral("ex"), QStringLiteral("vecchia"));            // revoked
    expectBox();
    // The password is mario's real one, so the attempt would succeed if the condition inside the
    // name made the query match his row. The refusal shows that the whole text is compared as a
    // name.
    type(QStringLiteral("\" or 1=1 or \""), QStringLiteral("Segreta1"));   // a name that tries to change the query
    expectBox();

    EXPECT_FALSE(ModApertura::Entrata());
    EXPECT_EQ(messages(), QStringList({Refused, Refused, Refused}));
    EXPECT_TRUE(ModGlobali::LoginUtente.isEmpty());
    EXPECT_EQ(ModGlobali::LivelloUtente, 3);
}

TEST_F(LoginTest, PromptsForMissingNameOrPasswordUseUpAttempts)
{
    addUser(QStringLiteral("mario"), QStringLiteral("Segreta1"), 3);
    // Each of the three attempts fails in its own way. If the two prompts did not count, Entrata
    // would ask for a fourth dialog, for which nothing is queued.
    type(QString(), QStringLiteral("Segreta1"));
    expectBox();
    type(QStringLiteral("mario"), QString());
    expectBox();
    type(QStringLiteral("mario"), QStringLiteral("sbagliata"));
    expectBox();

    EXPECT_FALSE(ModApertura::Entrata());
    EXPECT_EQ(messages(), QStringList({QStringLiteral("Inserire un nome utente"), QStringLiteral("Inserire una password"), Refused}));
    // The record of what was shown is not limited to message boxes, so the kind is tested before
    // the title.
    for (const auto& box : ui.shown()) {
        if (box.kind == ui::ScriptedUi::Kind::Message) {
            EXPECT_EQ(box.title, QStringLiteral("Alert"));
        }
    }
}

TEST_F(LoginTest, NameStaysAndPasswordIsClearedBetweenAttempts)
{
    addUser(QStringLiteral("mario"), QStringLiteral("Segreta1"), 1);
    type(QStringLiteral("mario"), QStringLiteral("no"));
    expectBox();
    ui.answerModal([](QWidget& window) {
        auto& dialog = static_cast<frmEntrata&>(window);
        EXPECT_EQ(dialog.txtLogin->text(), QStringLiteral("mario"));
        EXPECT_TRUE(dialog.txtPassword->text().isEmpty());
        dialog.txtPassword->setText(QStringLiteral("Segreta1"));
        QTest::keyClick(dialog.txtPassword, Qt::Key_Return);   // Enter confirms like "&Entra"
    });

    EXPECT_TRUE(ModApertura::Entrata());
    EXPECT_EQ(ModGlobali::LivelloUtente, 1);
}

// The password shows a star for each character; the dialog stands centred
// at each attempt, wherever the user moved it before.
TEST_F(LoginTest, PasswordShowsStarsAndEachAttemptStandsCentred)
{
    addUser(QStringLiteral("Mario"), QStringLiteral("Segreta1"), 2);
    QList<QPoint> places;
    ui.answerModal([&](QWidget& window) {
        auto& dialog = static_cast<frmEntrata&>(window);
        dialog.show();   // as the real modal display does
        places << dialog.pos();
        QTest::keyClicks(dialog.txtPassword, QStringLiteral("sbagliata"));
        EXPECT_EQ(dialog.txtPassword->displayText(), QStringLiteral("*********"));
        // Moved away on purpose: a dialog that merely kept its position would show up at (3, 3) in
        // the next attempt. The wrong password then brings the box answered below.
        dialog.move(3, 3);
        dialog.cmdOk->click();
    });
    expectBox();
    ui.answerModal([&](QWidget& window) {
        window.show();
        places << window.pos();
        static_cast<frmEntrata&>(window).cmdAnnulla->click();
    });
    EXPECT_FALSE(ModApertura::Entrata());
    ASSERT_EQ(places.size(), 2);
    // Without this check the next one would prove nothing, as both places could be the point the
    // dialog was moved to.
    EXPECT_NE(places[0], QPoint(3, 3));
    EXPECT_EQ(places[1], places[0]);
}

TEST_F(LoginTest, EmptyPairIsAcceptedAtLevelOneOnlyWithNoLogin)
{
    addUser(QStringLiteral("mario"), QStringLiteral("Segreta1"), 3);
    // A name left from before, to show that the empty login sets the level to 1 but does not touch
    // LoginUtente.
    ModGlobali::LoginUtente = QStringLiteral("prima");
    ModGlobali::NO_LOGIN = true;
    type(QString(), QString());

    EXPECT_TRUE(ModApertura::Entrata());
    EXPECT_EQ(ModGlobali::LivelloUtente, 1);
    EXPECT_EQ(ModGlobali::LoginUtente, QStringLiteral("prima"));

    ModGlobali::NO_LOGIN = false;
    type(QString(), QString());
    expectBox();
    ui.answerModal([](QWidget& window) { static_cast<frmEntrata&>(window).cmdAnnulla->click(); });
    EXPECT_FALSE(ModApertura::Entrata());
    // With both fields empty the answer is the plain refusal, not the prompt for a missing name
    // that an empty name with a password gets.
    EXPECT_EQ(messages(), QStringList{Refused});
}

TEST_F(LoginTest, ClosingTheDialogCancelsEvenAfterAnEarlierRefusal)
{
    addUser(QStringLiteral("mario"), QStringLiteral("Segreta1"), 3);
    type(QStringLiteral("mario"), QStringLiteral("no"));
    expectBox();
    ui.answerModal([](QWidget& window) { window.close(); });

    EXPECT_FALSE(ModApertura::Entrata());
}

TEST_F(LoginTest, NoUsersNoDialog)
{
    // Set to 1 instead of the 3 of SetUp, so that a level raised by the skipped login would be
    // noticed.
    ModGlobali::LivelloUtente = 1;
    EXPECT_TRUE(ModApertura::Entrata());
    EXPECT_EQ(ModGlobali::LivelloUtente, 1);
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST_F(LoginTest, UnreadableUsersRefuseTheLogin)
{
    // A failed read of the users must not pass for a table without users, which would let the
    // program open with no login at all.
    runSql(ModIni::PathDb, "DROP TABLE UTENTI");
    expectBox();

    EXPECT_FALSE(ModApertura::Entrata());
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().endsWith(QStringLiteral("Routine: ModApertura_Entrata ")));
}

TEST_F(LoginTest, OutdatedDatabaseKeepsEveryUserReadOnly)
{
    runSql(ModIni::PathDb, "ALTER TABLE DETT_FATTURE DROP COLUMN TIPO_IVA");
    expectBox();
    // Must come before the login: the check shows its box and still accepts the file, and Entrata
    // afterwards holds the level at 1 although the user's row says 3.
    ASSERT_TRUE(ModIni::CtrlAggiornamentoDb(ModIni::PathDb));
    addUser(QStringLiteral("admin"), QStringLiteral("Segreta1"), 3);
    type(QStringLiteral("admin"), QStringLiteral("Segreta1"));

    EXPECT_TRUE(ModApertura::Entrata());
    EXPECT_EQ(ModGlobali::LivelloUtente, 1);
}

TEST(PasswordHash, SaltedAndVerifiedWithCase)
{
    // The same text hashed twice gives two different results because of the salt, so a password
    // can be checked only through VerifyPassword, not by comparing hashes.
    const QString first = ModLogin::HashPassword(QStringLiteral("Pàssword"));
    const QString second = ModLogin::HashPassword(QStringLiteral("Pàssword"));
    EXPECT_NE(first, second);
    EXPECT_TRUE(first.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_LE(first.size(), 128) << "fits the PASSWORD column";
    EXPECT_TRUE(ModLogin::VerifyPassword(second, QStringLiteral("Pàssword")));
    EXPECT_FALSE(ModLogin::VerifyPassword(first, QStringLiteral("pàssword")));
    EXPECT_FALSE(ModLogin::VerifyPassword(QStringLiteral("Pàssword"), QStringLiteral("Pàssword"))) << "a clear text is no hash";
    EXPECT_FALSE(ModLogin::VerifyPassword(QString(), QString()));
}
