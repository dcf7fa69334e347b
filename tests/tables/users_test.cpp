/*
 * Checks the list of users and its editor: creating, changing and deleting users, the rules that
 * protect administrators and the user logged in, and what remains after a refused commit. Tests
 * put users in the table, open the list, and reach the editor through it by way of the helpers.
 * Each dialog's answer is queued before the command that raises it, in the order the dialogs come.
 * The login and the no-login switch are program-wide globals, so they are saved and cleared before
 * each test and put back after it.
 */
#include "tables/frmModUte.h"
#include "tables/frmUtenti.h"

#include "support/childwindowsandbox.h"
#include "support/refusedcommit.h"

#include "core/controls.h"
#include "core/globals.h"
#include "core/passwords.h"
#include "core/workingmode.h"
#include "startup/login.h"
#include "platform/ui/colors.h"
#include "platform/widgets/flexgrid.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace {

class Users : public ChildWindowSandbox {
protected:
    void SetUp() override
    {
        ChildWindowSandbox::SetUp();
        saved_ = {ModGlobali::LoginUtente, ModGlobali::NO_LOGIN};
        // With no login set, no user in the table counts as the one logged in, so deletions are
        // not refused for that reason.
        ModGlobali::LoginUtente.clear();
        ModGlobali::NO_LOGIN = false;
    }

    void TearDown() override
    {
        ModGlobali::LoginUtente = saved_.first;
        ModGlobali::NO_LOGIN = saved_.second;
        ChildWindowSandbox::TearDown();
    }

    // Every user made here has the password segreta, stored as its hash. The login must hold no
    // apostrophe, since it is put into the statement as it is.
    void user(const QString& login, int level)
    {
        runSql(database, QStringLiteral("INSERT INTO UTENTI (LOGIN, PASSWORD, LIVELLO) VALUES ('%1', '%2', %3)")
                             .arg(login, ModLogin::HashPassword(QStringLiteral("segreta")))
                             .arg(level));
    }

    frmUtenti* openList()
    {
        list = child(new frmUtenti);
        list->setSqlString(list->istanza().query);
        return list;
    }

    // Null while no editor is open. The cast is unchecked and holds because this list opens only
    // frmModUte.
    frmModUte* editor() const { return static_cast<frmModUte*>(list->editor()); }

    // Fills the editor without saving. The level doubles as the index in the combo box: index 3 is
    // Livello 3.
    frmModUte* newUser(const QString& login, const QString& password, const QString& repeated, int level)
    {
        list->NuovoRecord();
        editor()->txtLogin->setText(login);
        editor()->txtPassword[0]->setText(password);
        editor()->txtPassword[1]->setText(repeated);
        editor()->cmbLivello->setCurrentIndex(level);
        return editor();
    }

    // Selects the user's row by login, from row 1 on because row 0 holds the headers, and opens
    // the editor on it. A login that is not in the grid leaves the selection where it was.
    frmModUte* changeUser(const QString& login)
    {
        for (int r = 1; r < list->fxg()->rows(); ++r)
            if (list->fxg()->textMatrix(r, 0) == login)
                list->fxg()->setRow(r);
        list->Modifica();
        return editor();
    }

    // The answers to all the questions the deletion asks must be queued before this call. Pending
    // events run at the end, so the caller sees the windows settled.
    void deleteUser(const QString& login)
    {
        for (int r = 1; r < list->fxg()->rows(); ++r)
            if (list->fxg()->textMatrix(r, 0) == login)
                list->fxg()->setRow(r);
        list->Elimina();
        QApplication::processEvents();
    }

    // Entries read login|level, in the order the users were created. The empty result is handled
    // apart because splitting an empty string gives one entry.
    QStringList users() const
    {
        const QString rows = rowsOf(database, QStringLiteral("SELECT LOGIN, LIVELLO FROM UTENTI ORDER BY UTE_ID"));
        return rows.isEmpty() ? QStringList() : rows.split(QLatin1Char(';'));
    }

    QString hashOf(const QString& login) const
    {
        return rowsOf(database, QStringLiteral("SELECT PASSWORD FROM UTENTI WHERE LOGIN='%1'").arg(login));
    }

    // True is stored as -1. Without a row in IMPOSTAZIONI this is false as well, so tests that
    // watch the setting insert a row first.
    bool noLogin() const { return rowsOf(database, QStringLiteral("SELECT NO_LOGIN FROM IMPOSTAZIONI")) == QStringLiteral("-1"); }

    // The login as the program asks it at the start.
    bool logsIn(const QString& login, const QString& password)
    {
        // Registered before the login starts, because Entrata does not return until its dialog is
        // done. The captured references stay valid, as the dialog runs inside this call.
        ui.answerModal([&](QWidget& dialog) {
            dialog.findChild<QLineEdit*>(QStringLiteral("txtLogin"))->setText(login);
            dialog.findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(password);
            dialog.findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("ok"));
        });
        return ModApertura::Entrata();
    }

    frmUtenti* list = nullptr;

private:
    std::pair<QString, bool> saved_;
};

TEST_F(Users, OfTheTwoPasswordBoxesOnlyTheFocusedOneLightsUp)
{
    openList();
    list->NuovoRecord();
    // The two boxes are an array in the editor, so 1 - focused gives the other one: 0 and 1 swap.
    QLineEdit* const* boxes = editor()->txtPassword;
    for (int focused = 0; focused < 2; ++focused) {
        SCOPED_TRACE(focused);
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        // Sent straight to the box, so the test does not depend on the window being active on the
        // desktop.
        QApplication::sendEvent(boxes[focused], &in);
        EXPECT_EQ(ModGenerale::BackColor(boxes[focused]), ui::FocusColour);
        EXPECT_EQ(ModGenerale::BackColor(boxes[1 - focused]), ModGenerale::WindowColour());
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(boxes[focused], &out);
        EXPECT_EQ(ModGenerale::BackColor(boxes[focused]), ModGenerale::WindowColour());
    }
}

TEST_F(Users, AUserCreatedLogsInWithThePasswordTypedWhichIsStoredOnlyAsAHash)
{
    openList();
    EXPECT_EQ(list->fxg()->textMatrix(1, 1), QStringLiteral("[Nessun utente presente!]"));
    // The quote and comment marks would break a statement built by joining text, so the password
    // must come through unchanged.
    frmModUte* editor = newUser(QStringLiteral("mario"), QStringLiteral("P4ss'; --"), QStringLiteral("P4ss'; --"), 3);
    editor->Salva();
    QApplication::processEvents();

    EXPECT_EQ(users(), QStringList({"mario|3"}));
    EXPECT_NE(hashOf(QStringLiteral("mario")), QStringLiteral("P4ss'; --"));
    // The hash is checked with VerifyPassword and not compared with a hash made here, so the test
    // does not depend on how the hash is formed.
    EXPECT_TRUE(ModLogin::VerifyPassword(hashOf(QStringLiteral("mario")), QStringLiteral("P4ss'; --")));
    EXPECT_EQ(list->fxg()->textMatrix(1, 1), QStringLiteral("Livello 3"));
    EXPECT_EQ(list->editor(), nullptr);

    // Reset first, so that the 3 found afterwards can only come from the login.
    ModGlobali::LivelloUtente = 0;
    ASSERT_TRUE(logsIn(QStringLiteral("mario"), QStringLiteral("P4ss'; --")));
    EXPECT_EQ(ModGlobali::LivelloUtente, 3);
}

TEST_F(Users, BothPasswordBoxesShowAStarForEachCharacter)
{
    openList();
    frmModUte* editor = newUser(QStringLiteral("anna"), QStringLiteral("segreta"), QStringLiteral("segr"), 3);
    // displayText is what the box paints, whereas text would return the password itself. Seven
    // characters give seven stars, and four give four.
    EXPECT_EQ(editor->txtPassword[0]->displayText(), QStringLiteral("*******"));
    EXPECT_EQ(editor->txtPassword[1]->displayText(), QStringLiteral("****"));
}

TEST_F(Users, PasswordsNeverReachABoxAndEmptyBoxesKeepThemWhenAUserChanges)
{
    user(QStringLiteral("anna"), 3);
    // Kept so that the save with empty password boxes can be shown to leave it untouched.
    const QString hash = hashOf(QStringLiteral("anna"));
    openList();
    frmModUte* editor = changeUser(QStringLiteral("anna"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->txtLogin->text(), QStringLiteral("anna"));
    EXPECT_EQ(editor->txtPassword[0]->text(), QString());
    EXPECT_EQ(editor->txtPassword[1]->text(), QString());
    // The label explains the chosen level, here 3, so the editor has loaded the level too.
    EXPECT_EQ(editor->Label5->text(), QStringLiteral("Nessuna restrizione."));

    // Only the login changes. Both password boxes stay empty, which means keep the password and
    // not clear it.
    editor->txtLogin->setText(QStringLiteral("anna.b"));
    editor->Salva();
    QApplication::processEvents();
    EXPECT_EQ(hashOf(QStringLiteral("anna.b")), hash);
    // The list stands on the user under the new login after the save.
    EXPECT_EQ(list->cella(0), QStringLiteral("anna.b"));

    editor = changeUser(QStringLiteral("anna.b"));
    // Filled and equal boxes replace the password, unlike the empty ones above.
    editor->txtPassword[0]->setText(QStringLiteral("nuova"));
    editor->txtPassword[1]->setText(QStringLiteral("nuova"));
    editor->Salva();
    QApplication::processEvents();
    EXPECT_TRUE(ModLogin::VerifyPassword(hashOf(QStringLiteral("anna.b")), QStringLiteral("nuova")));
}

TEST_F(Users, SavingChecksTheFieldsInOrder)
{
    // An administrator has to exist, otherwise the level 1 users tried below could be refused for
    // want of one.
    user(QStringLiteral("anna"), 3);
    user(QStringLiteral("bruno"), 1);
    openList();
    struct Case {
        const char* login;
        const char* password;
        const char* repeated;
        int level;
        const char* message;
    };
    // Each case gets past the checks before it and fails the next. Segreta and segreta differ, so
    // passwords are compared with case, while ANNA clashes with anna, so logins are compared
    // without it.
    const Case cases[] = {
        {"", "", "", 1, "Inserire il login."},
        {"carla", "x", "", 1, "Inserire la password in entrambi i campi."},
        {"carla", "Segreta", "segreta", 1, "Controllare la password inserita."},
        {"ANNA", "x", "x", 1, "Esiste già un utente con l'UserID selezionato."},
    };
    for (const Case& c : cases) {
        ui.answerMessage(ui::vbOK);
        newUser(QString::fromUtf8(c.login), QString::fromUtf8(c.password), QString::fromUtf8(c.repeated), c.level)->Salva();
        EXPECT_EQ(messages().last(), QString::fromUtf8(c.message)) << c.login;
        EXPECT_EQ(ui.shown().last().title, QStringLiteral("Salva utente"));
        // A refused save leaves the same editor open with its input.
        EXPECT_EQ(list->editor(), editor());
        // Closes the editor so that the next case begins with a new one.
        editor()->Annulla();   // leaves without a question
        QApplication::processEvents();
    }

    // A changed login may not take another user's either.
    frmModUte* editor = changeUser(QStringLiteral("bruno"));
    // Bruno's own login would be accepted; Anna clashes with the other user in spite of the
    // capital.
    editor->txtLogin->setText(QStringLiteral("Anna"));
    ui.answerMessage(ui::vbOK);
    editor->Salva();
    EXPECT_EQ(messages().last(), QStringLiteral("Esiste già un utente con l'UserID selezionato."));
    // None of the refused saves has reached the table.
    EXPECT_EQ(users(), QStringList({"anna|3", "bruno|1"}));
}

TEST_F(Users, AnAdministratorComesFirstAndTheOnlyOneKeepsTheLevel)
{
    openList();
    EXPECT_EQ(newUser(QString(), QString(), QString(), 3)->cmbLivello->currentText(), QStringLiteral("Livello 3"));
    // The table is still empty, and the first user must have level 3, so level 2 is refused.
    editor()->cmbLivello->setCurrentIndex(2);
    editor()->txtLogin->setText(QStringLiteral("primo"));
    editor()->txtPassword[0]->setText(QStringLiteral("x"));
    editor()->txtPassword[1]->setText(QStringLiteral("x"));
    ui.answerMessage(ui::vbOK);
    editor()->Salva();
    EXPECT_EQ(messages().last(), QStringLiteral("Inserire prima un amministratore."));
    // The editor kept its input after the refusal, so raising the level is enough for the save to
    // pass.
    editor()->cmbLivello->setCurrentIndex(3);
    editor()->Salva();
    QApplication::processEvents();

    // With an administrator stored, a user of level 1 is accepted.
    EXPECT_EQ(newUser(QStringLiteral("secondo"), QStringLiteral("y"), QStringLiteral("y"), 1)->cmbLivello->currentIndex(), 1);
    editor()->Salva();
    QApplication::processEvents();

    frmModUte* editor = changeUser(QStringLiteral("primo"));
    // Primo is the only administrator at this point, so lowering the level would leave none.
    editor->cmbLivello->setCurrentIndex(2);
    ui.answerMessage(ui::vbOK);
    editor->Salva();
    EXPECT_EQ(messages().last(), QStringLiteral("Inserire prima un amministratore."));
    editor->Annulla();
    QApplication::processEvents();

    // One of two administrators can step down.
    editor = changeUser(QStringLiteral("secondo"));
    // Secondo is raised first. In the other order primo would again be the last administrator and
    // be refused.
    editor->cmbLivello->setCurrentIndex(3);
    editor->Salva();
    QApplication::processEvents();
    editor = changeUser(QStringLiteral("primo"));
    editor->cmbLivello->setCurrentIndex(2);
    editor->Salva();
    QApplication::processEvents();
    EXPECT_EQ(users(), QStringList({"primo|2", "secondo|3"}));
}

TEST_F(Users, TheLastAdministratorGoesOnlyWithTheLastUserAndThenNoLoginIsAsked)
{
    // The setting starts as 0, so a later -1 can only come from the deletion.
    runSql(database, QStringLiteral("INSERT INTO IMPOSTAZIONI (NO_LOGIN) VALUES (0)"));
    user(QStringLiteral("admin"), 3);
    user(QStringLiteral("ospite"), 1);
    openList();

    // Two answers, because the rule is applied after the confirmation: Yes to the deletion, then
    // OK to the refusal.
    ui.answerMessage(ui::vbYes);
    ui.answerMessage(ui::vbOK);
    deleteUser(QStringLiteral("admin"));
    EXPECT_EQ(messages().last(), QStringLiteral("Impossibile eliminare l'ultimo amministratore quando esistono altri utenti."));
    EXPECT_EQ(ui.shown()[0].text,
              QStringLiteral("Utente corrente:\r\nLogin = admin\r\nLivello = Livello 3\r\n\r\nEliminare l'utente selezionato?"));

    // Ospite is no administrator, so one Yes is enough. This leaves admin as the only user.
    ui.answerMessage(ui::vbYes);
    deleteUser(QStringLiteral("ospite"));
    EXPECT_EQ(list->Label2->text(), QStringLiteral("Schede trovate: n. 1"));

    // The last user brings a second question, about starting without a login. No to it keeps both
    // the user and the setting.
    ui.answerMessage(ui::vbYes);
    ui.answerMessage(ui::vbNo);
    deleteUser(QStringLiteral("admin"));
    EXPECT_EQ(users(), QStringList({"admin|3"}));
    EXPECT_FALSE(noLogin());

    ui.answerMessage(ui::vbYes);
    ui.answerMessage(ui::vbYes);
    deleteUser(QStringLiteral("admin"));
    EXPECT_EQ(messages().last(),
              QStringLiteral("ATTENZIONE: eliminando l'ultimo amministratore il programma verrà avviato senza login. Continuare?"));
    EXPECT_TRUE(users().isEmpty());
    // The stored setting governs later starts and the global the running program; the two must
    // change together.
    EXPECT_TRUE(noLogin());
    EXPECT_TRUE(ModGlobali::NO_LOGIN);
    EXPECT_EQ(list->fxg()->textMatrix(1, 1), QStringLiteral("[Nessun utente presente!]"));
    EXPECT_EQ(list->Label2->text(), QStringLiteral("Schede trovate: n. 0"));
}

TEST_F(Users, TheUserLoggedInCannotBeDeletedAndTakesAChangeOfLevelAtOnce)
{
    user(QStringLiteral("admin"), 3);
    user(QStringLiteral("io"), 3);
    // Written in capitals although the table holds io, to show that the user logged in is
    // recognised without regard to case.
    ModGlobali::LoginUtente = QStringLiteral("IO");
    openList();

    // One answer only: this refusal comes before any question about the deletion.
    ui.answerMessage(ui::vbOK);
    deleteUser(QStringLiteral("io"));
    EXPECT_EQ(messages().last(), QStringLiteral("Impossibile eliminare l'utente collegato."));
    EXPECT_EQ(users().size(), 2);

    frmModUte* editor = changeUser(QStringLiteral("io"));
    // Admin also has level 3, so io may step down without leaving the program without an
    // administrator.
    editor->cmbLivello->setCurrentIndex(2);
    editor->Salva();
    QApplication::processEvents();
    EXPECT_EQ(ModGlobali::LivelloUtente, 2);
    // The global takes over the login as it is stored, replacing the capitals set above.
    EXPECT_EQ(ModGlobali::LoginUtente, QStringLiteral("io"));

    // Now below the users' management: the list's own commands refuse.
    ui.answerMessage(ui::vbOK);
    // The level taken over by the save is already in force: with 2 the command is refused and no
    // editor opens.
    list->NuovoRecord();
    EXPECT_EQ(messages().last(), QStringLiteral("Utente non autorizzato"));
    EXPECT_EQ(list->editor(), nullptr);
}

// The database refuses the commit (a busy file, another program's lock): the
// user logged in keeps the login and level stored, the editor keeps its
// input as changed, and the last administrator's going leaves the start
// with its login; each time the user is told.
TEST_F(Users, ARefusedCommitChangesNoGlobalAndLeavesTheEditorChanged)
{
    runSql(database, QStringLiteral("INSERT INTO IMPOSTAZIONI (NO_LOGIN) VALUES (0)"));
    user(QStringLiteral("admin"), 3);
    user(QStringLiteral("io"), 3);
    ModGlobali::LoginUtente = QStringLiteral("io");
    ModGlobali::LivelloUtente = 3;
    openList();

    frmModUte* editor = changeUser(QStringLiteral("io"));
    // Both the login and the level change, so either global would show it if it were updated
    // before the commit.
    editor->txtLogin->setText(QStringLiteral("noi"));
    editor->cmbLivello->setCurrentIndex(2);
    ASSERT_TRUE(editor->modificato());
    ui.answerMessage(ui::vbOK);   // the error
    {
        // The refusal lasts as long as this object, so the block ends before the table is read
        // again.
        const RefusedCommit refused;
        editor->Salva();
    }
    QApplication::processEvents();
    // No answer left over means that the error was really shown.
    EXPECT_EQ(ui.unusedAnswers(), 0);
    // Only one word of the message is checked, so the rest of its wording is free to change.
    EXPECT_TRUE(messages().last().contains(QStringLiteral("bloccato"))) << messages().last().toStdString();
    EXPECT_EQ(users(), QStringList({"admin|3", "io|3"}));
    EXPECT_EQ(ModGlobali::LoginUtente, QStringLiteral("io"));
    EXPECT_EQ(ModGlobali::LivelloUtente, 3);
    ASSERT_EQ(list->editor(), editor);
    // Still marked as changed and as a failed save, so the input can be saved again or dropped
    // knowingly.
    EXPECT_TRUE(editor->modificato());
    EXPECT_TRUE(editor->salvaFallito());
    EXPECT_EQ(editor->txtLogin->text(), QStringLiteral("noi"));
    // Drops the kept changes without a question, so the deletions below do not meet an open
    // editor.
    editor->EsciSenzaSalvare();
    QApplication::processEvents();

    // With io still set as the user logged in, its deletion would be refused before the commit is
    // reached.
    ModGlobali::LoginUtente.clear();
    ui.answerMessage(ui::vbYes);
    // Io has level 3 as well, so admin is not the last administrator and a single Yes is enough.
    deleteUser(QStringLiteral("admin"));
    ASSERT_EQ(users(), QStringList({"io|3"}));
    ui.answerMessage(ui::vbYes);   // delete?
    ui.answerMessage(ui::vbYes);   // started without a login then?
    ui.answerMessage(ui::vbOK);    // the error
    {
        const RefusedCommit refused;
        deleteUser(QStringLiteral("io"));
    }
    EXPECT_EQ(ui.unusedAnswers(), 0);
    EXPECT_TRUE(messages().last().contains(QStringLiteral("bloccato"))) << messages().last().toStdString();
    EXPECT_EQ(users(), QStringList({"io|3"}));
    // Neither the stored setting nor the global has switched: the start without a login depends on
    // the commit.
    EXPECT_FALSE(noLogin());
    EXPECT_FALSE(ModGlobali::NO_LOGIN);
}

// The user the editor shows is deleted: an editor holding changes is asked
// first (Yes saves them and the user goes, No keeps them and the user
// stays); an editor without changes closes without a question.
TEST_F(Users, DeletingTheUserTheEditorShowsAsksTheEditorFirst)
{
    // The expected users and the editor's state follow from the answer, so each case carries both.
    struct Case {
        const char* what;
        int answer;   // 0: the editor holds no changes
        QStringList users;
        bool editorOpen;
    };
    const Case cases[] = {
        {"saved, then deleted", ui::vbYes, {"admin|3"}, false},
        {"kept: the deletion stops", ui::vbNo, {"admin|3", "bruno|1"}, true},
        {"no changes", 0, {"admin|3"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases share one database, so each begins again with the same two users and a newly
        // opened list.
        execute(QStringLiteral("DELETE FROM UTENTI"));
        user(QStringLiteral("admin"), 3);
        user(QStringLiteral("bruno"), 1);
        openList();
        frmModUte* editor = changeUser(QStringLiteral("bruno"));
        // Moves bruno from level 1 to 2 without saving, which gives the editor something to ask
        // about.
        if (c.answer != 0)
            editor->cmbLivello->setCurrentIndex(2);
        // Messages pile up over the cases, so only those after this point belong to the current
        // one.
        const qsizetype before = messages().size();
        ui.answerMessage(ui::vbYes);   // delete the user?
        if (c.answer != 0)
            ui.answerMessage(c.answer);   // save the user shown?
        if (c.answer == ui::vbNo)
            ui.answerMessage(ui::vbOK);   // the deletion stops
        deleteUser(QStringLiteral("bruno"));

        const QStringList shown = messages().mid(before);
        // One message without changes, the deletion question. Yes adds the question about saving,
        // making two, and No adds the notice that the deletion stops, making three.
        EXPECT_EQ(shown.size(), c.answer == 0 ? 1 : c.answer == ui::vbYes ? 2 : 3);
        if (c.answer != 0) {
            // The question names the level in the editor, 2, and not the stored 1.
            EXPECT_EQ(shown[1], QStringLiteral("Salvare l'utente nome bruno livello Livello 2?"));
        }
        EXPECT_EQ(users(), c.users);
        EXPECT_EQ(list->editor() != nullptr, c.editorOpen);
        // Only the case answered with No leaves an editor. It is closed here without a question so
        // that the next case does not inherit it.
        if (list->editor())
            list->editor()->EsciSenzaSalvare();
        QApplication::processEvents();
    }
}

// While the editor is open, the list's Nuovo and Modifica only bring it to
// the front, whatever user it shows: nothing is asked, nothing it holds is
// lost, and no second editor opens.
TEST_F(Users, NuovoAndModificaWithTheEditorOpenBringItForwardAsItIs)
{
    user(QStringLiteral("anna"), 3);
    user(QStringLiteral("bruno"), 2);
    openList();

    frmModUte* open = changeUser(QStringLiteral("anna"));
    ASSERT_NE(open, nullptr);
    // Anna is stored with level 3. The 1 set here exists only in the editor, so it would be lost
    // if a command loaded the user again.
    open->cmbLivello->setCurrentIndex(1);   // a change not saved
    const qsizetype before = messages().size();
    const struct {
        // Both commands are tried with the row of the user shown and with another user's row,
        // because neither the command nor the selection may change the editor.
        const char* command;
        const char* row;   // the row selected before the command
    } cases[] = {{"Nuovo", "anna"}, {"Modifica", "bruno"}, {"Nuovo", "bruno"}, {"Modifica", "anna"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " on " + c.row);
        // Moves the selection only; the editor keeps showing anna even when bruno's row is
        // current.
        for (int r = 1; r < list->fxg()->rows(); ++r)
            if (list->fxg()->textMatrix(r, 0) == QLatin1String(c.row))
                list->fxg()->setRow(r);
        if (QLatin1String(c.command) == QLatin1String("Nuovo"))
            list->NuovoRecord();
        else
            list->Modifica();
        QApplication::processEvents();
        // The same object as before, not a new editor filled with equal values.
        EXPECT_EQ(editor(), open);
        // Counted over all loaded windows, since the list's own pointer would not reveal a second
        // editor.
        const QList<QWidget*> windows = Forms::loaded();
        EXPECT_EQ(std::count_if(windows.begin(), windows.end(),
                                [](QWidget* w) { return qobject_cast<frmModUte*>(w) != nullptr; }),
                  1);
        // Stays in change mode even after Nuovo, which would otherwise have turned it into an
        // editor for a new user.
        EXPECT_EQ(editor()->Operazione(), QStringLiteral("mod"));
        EXPECT_EQ(editor()->windowTitle(), QStringLiteral("Modifica utente"));
        EXPECT_EQ(editor()->txtLogin->text(), QStringLiteral("anna"));
        EXPECT_EQ(editor()->cmbLivello->currentIndex(), 1);
    }
    EXPECT_EQ(messages().size(), before) << "nothing is asked";
    // The unsaved level 1 has not reached the table: anna still has 3.
    EXPECT_EQ(users(), (QStringList{QStringLiteral("anna|3"), QStringLiteral("bruno|2")}));
    editor()->EsciSenzaSalvare();
}

} // namespace
