/*
 * Fills the list of users, opens the user editor to add or change one, and guards deletion. The
 * base window drives these overrides; the grid row supplies the login, while the recordset rs_
 * supplies the level and carries out the delete. Deleting the last administrator also switches the
 * program to starting without a login, in the database and then in memory.
 */
#include "tables/frmUtenti.h"

#include "core/datachanges.h"
#include "core/errorreport.h"
#include "core/globals.h"
#include "core/levelgate.h"
#include "core/messageboxes.h"
#include "core/query.h"
#include "core/transactionscope.h"
#include "platform/vb/variant.h"
#include "platform/widgets/flexgrid.h"
#include "tables/frmModUte.h"

namespace {

const QString Titolo = QStringLiteral("Elimina utente");

long contaUtenti(const QString& where)
{
    return vb::CLng(core::valueBound(QStringLiteral("SELECT COUNT(*) FROM UTENTI") + where, {}));
}

} // namespace

frmUtenti::frmUtenti(QWidget* parent) : FinestraElenco(istanzaElenco(WindowKind::frmUtenti), parent) {}

// The login must stay before the tab, because Modifica and eliminazioneConsentita read it back as
// cell 0. A row reads like "anna", tab, "Livello 2"; Nz stands in for a Null field.
QString frmUtenti::testoRiga(const ado::Recordset& rs) const
{
    return vb::CStr(vb::Nz(rs.fields(QStringLiteral("LOGIN")).value())) + QStringLiteral("\tLivello ")
        + vb::CStr(vb::Nz(rs.fields(QStringLiteral("LIVELLO")).value()));
}

bool frmUtenti::scritturaConsentita()
{
    return levelgate::allowUserManagement();
}

FinestraScheda* frmUtenti::creaEditor()
{
    return new frmModUte;
}

void frmUtenti::NuovoRecord()
{
    core::guarded(routine("NuovoRecord"), [&] {
        apriEditor(QStringLiteral("Inserisci utente"),
                   [](FinestraScheda& editor) { editor.setOperazione(QStringLiteral("ins")); });
    });
}

void frmUtenti::Modifica()
{
    core::guarded(routine("Modifica"), [&] {
        if (!rigaSelezionata()) {
            ModDocumenti::MsgErrore(istanza().nessunaSelezione, istanza().titoloModifica);
            return;
        }
        const QString login = cella(0);
        apriEditor(QStringLiteral("Modifica utente"), [login](FinestraScheda& editor) {
            // The cast holds only while creaEditor makes a frmModUte.
            auto& utente = static_cast<frmModUte&>(editor);
            utente.setLogin(login);   // before the mode, which reads the user by it
            utente.setOperazione(QStringLiteral("mod"));
        });
    });
}

bool frmUtenti::eliminazioneConsentita()
{
    // Case is ignored, so "Anna" in the list still matches "anna" logged in.
    if (cella(0).compare(ModGlobali::LoginUtente, Qt::CaseInsensitive) != 0)
        return true;
    ModDocumenti::MsgErrore(QStringLiteral("Impossibile eliminare l'utente collegato."), Titolo);
    return false;
}

bool frmUtenti::cancellaRecord()
{
    // Must come first: the level check and deleteRecord both act on the current record of rs_.
    recordDellaRiga();
    bool ultimo = false;
    // A Null level counts as 0, and the query runs only for a level 3 user.
    if (vb::CLng(vb::Nz(rs_.fields(QStringLiteral("LIVELLO")).value(), 0)) == 3
        && contaUtenti(QStringLiteral(" WHERE LIVELLO=3")) == 1) {
        // Two rows are the heading and this one user; an administrator listed with two other users
        // makes four, and is refused.
        if (fxg()->rows() != 2) {
            ModDocumenti::MsgErrore(QStringLiteral("Impossibile eliminare l'ultimo amministratore quando")
                                        + QStringLiteral(" esistono altri utenti."),
                                    Titolo);
            return false;
        }
        // 6 is VB's Yes; another answer leaves the user in place.
        if (ModDocumenti::YesNO(QStringLiteral("ATTENZIONE: eliminando l'ultimo amministratore")
                                    + QStringLiteral(" il programma verrà avviato senza login. Continuare?"),
                                Titolo)
            != 6)
            return false;
        ultimo = true;
    }
    // The user goes and, when nobody is left, the start without a login
    // comes in: both or neither.
    bool senzaLogin = false;
    try {
        const core::RunningChange running(core::DataChange::writes(
            QStringLiteral("Elimina utente"), {QStringLiteral("UTENTI"), QStringLiteral("IMPOSTAZIONI")}));
        core::TransactionScope transaction(ModGlobali::Connessione);
        rs_.deleteRecord();
        // Counted again after the delete, inside the transaction: a user missing from the grid
        // keeps the login required.
        if (ultimo && contaUtenti(QString()) == 0) {
            ModGlobali::Connessione.execute(QStringLiteral("UPDATE IMPOSTAZIONI SET NO_LOGIN=TRUE"));
            senzaLogin = true;
        }
        transaction.commit();
    } catch (...) {
        CaricaDatiRs();   // the list shows the users as they stayed
        throw;
    }
    // Set only after the commit, so a failed delete leaves the flag in memory unchanged.
    if (senzaLogin)
        ModGlobali::NO_LOGIN = true;
    return true;
}
