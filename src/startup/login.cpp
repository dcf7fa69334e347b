#include "startup/login.h"

#include "core/errorreport.h"
#include "core/globals.h"
#include "core/messageboxes.h"
#include "core/query.h"
#include "core/sqlliterals.h"
#include "platform/ado/recordset.h"
#include "platform/ui/ui.h"
#include "core/databasechecks.h"
#include "startup/frmEntrata.h"
#include "core/passwords.h"

#include <QLineEdit>
#include <memory>
#include <optional>

using core::guarded;

namespace {

constexpr int MaxAttempts = 3;
constexpr long RevokedLevel = 0;
constexpr long ReadOnlyLevel = 1;

struct StoredUser {
    QString passwordHash;
    long level = 0;
};

// The users of the current database, read on the program's connection,
// which the start and the change of database open before they ask for the
// login. A failure raises: the caller refuses the login.
namespace users {

bool none()
{
    return core::queryBound(QStringLiteral("SELECT TOP 1 LOGIN FROM utenti"), {}).eof();
}

// The row of that login, letter case ignored as the column compares it.
std::optional<StoredUser> find(const QString& login)
{
    const ado::Recordset rs =
        core::queryBound(QStringLiteral("SELECT login, password, livello FROM utenti WHERE login=?"), {vb::Variant(login)});
    if (rs.eof())
        return std::nullopt;
    const vb::Variant hash = rs.fields(QStringLiteral("password")).value();
    const vb::Variant level = rs.fields(QStringLiteral("livello")).value();
    StoredUser user;
    user.passwordHash = hash.isNull() ? QString() : hash.toString();
    user.level = level.isNull() ? RevokedLevel : level.toLong();
    return user;
}

} // namespace users

// The level of the user whose name and password match, or nothing. A
// revoked user (level 0) is refused like a wrong password.
std::optional<long> checkedLevel(const QString& login, const QString& password)
{
    const std::optional<StoredUser> user = users::find(login);
    if (!user || user->level == RevokedLevel || !ModLogin::VerifyPassword(user->passwordHash, password))
        return std::nullopt;
    return user->level;
}

void acceptUser(const QString& login, long level)
{
    ModGlobali::LoginUtente = login;
    // An outdated database stays read-only whoever logs in.
    ModGlobali::LivelloUtente = ModIni::DatabaseNonAggiornato() || ModIni::DatabaseSolaLettura() ? ReadOnlyLevel : level;
}

// The attempts at the dialog; true when one was accepted.
bool askUntilAccepted(frmEntrata& dialog)
{
    for (int attempt = 1;; ++attempt) {
        // A close from the close box must not find the "ok" of an earlier attempt.
        dialog.Text1->clear();
        ui::current().showModal(dialog);
        if (dialog.Text1->text() != QStringLiteral("ok"))
            return false;
        const QString login = dialog.txtLogin->text();
        const QString password = dialog.txtPassword->text();
        if (login.isEmpty() && password.isEmpty() && ModGlobali::NO_LOGIN) {
            ModGlobali::LivelloUtente = ReadOnlyLevel;
            return true;
        }
        if (login.isEmpty() != password.isEmpty()) {
            ModDocumenti::MsgErrore(login.isEmpty() ? QStringLiteral("Inserire un nome utente")
                                                    : QStringLiteral("Inserire una password"));
            dialog.txtPassword->clear();
            continue;
        }
        if (const std::optional<long> level = checkedLevel(login, password)) {
            acceptUser(login, *level);
            return true;
        }
        ModDocumenti::MsgErrore(QStringLiteral("Utente non autorizzato"));
        dialog.txtPassword->clear();
        if (attempt >= MaxAttempts)
            return false;
    }
}

} // namespace

namespace ModApertura {

bool Entrata()
{
    bool accepted = false;
    // The dialog is only built for a database that has users to ask for.
    std::unique_ptr<frmEntrata> dialog;
    guarded(QStringLiteral("ModApertura_Entrata"), [&] {
        // Only a database that certainly has no users lets everyone in.
        if (users::none()) {
            accepted = true;
            return;
        }
        dialog = std::make_unique<frmEntrata>();
        accepted = askUntilAccepted(*dialog);
    });
    if (dialog)
        dialog->txtPassword->clear();
    return accepted;
}

} // namespace ModApertura
