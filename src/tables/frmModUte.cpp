/*
 * Edits one user: login, password and level. Setting the mode fills the boxes, for "mod" from the
 * row whose login is login_; the id found is kept in a hidden box and later selects the row to
 * check and write. Salva runs the checks, writes the row in a transaction and, when the edited
 * user is the one logged in, updates the global login and level and the menus. A change of that
 * user's own level is also announced to the open documents before and after the write.
 */
#include "tables/frmModUte.h"

#include "core/datachanges.h"
#include "core/errorreport.h"
#include "core/fieldlengths.h"
#include "core/formbuilder.h"
#include "core/globals.h"
#include "core/levelgate.h"
#include "core/menustate.h"
#include "core/passwords.h"
#include "core/query.h"
#include "core/transactionscope.h"
#include "core/windowidentity.h"
#include "platform/vb/variant.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>

namespace {

const QString Titolo = QStringLiteral("Salva utente");
// Both the level stored in LIVELLO and the index in cmbLivello, since the items run from "Livello
// 0" to "Livello 3".
constexpr int Amministratore = 3;

// Indexed by level, so the order must match the items of cmbLivello.
const char* const Descrizioni[] = {"Utente con permesso revocato.", "Solo visualizzazione e stampa.",
                                   "Accesso totale esclusa gestione utenti.", "Nessuna restrizione."};

// Returns the first field of the first row as a number, or 0 when there is no row or the field is
// null. It serves both the counts and the lookup of an id.
long primo(const QString& sql, std::initializer_list<vb::Variant> values)
{
    ado::Recordset rs = core::queryBound(sql, values);
    return rs.eof() ? 0 : vb::CLng(vb::Nz(rs.fields(0).value(), 0));
}

} // namespace

frmModUte::frmModUte(QWidget* parent) : FinestraScheda(WindowKind::frmModUte, 5100, 3720, 1032, parent)
{
    using core::label;
    using core::make;
    setWindowTitle(QStringLiteral("Modifica Utente"));
    label(this, QStringLiteral("Label1"), QStringLiteral("Nome:"), 240, 300);
    txtLogin = make<QLineEdit>(this, QStringLiteral("txtLogin"), QString(), 1440, 240, 2000, 300);
    label(this, QStringLiteral("Label2"), QStringLiteral("Password:"), 240, 780);
    // The two boxes share one object name and are told apart by their index; the second stands 420
    // lower, at 1140.
    for (int i = 0; i < 2; ++i)
        txtPassword[i] = core::passwordBox(this, QStringLiteral("txtPassword"), 1440, 720 + 420 * i, 2000);
    label(this, QStringLiteral("Label3"), QStringLiteral("Digitare la stessa password in entrambi i campi"), 240, 1620);
    label(this, QStringLiteral("Label4"), QStringLiteral("Livello:"), 240, 2100);
    cmbLivello = make<QComboBox>(this, QStringLiteral("cmbLivello"), QString(), 1440, 2040, 2000, 315);
    cmbLivello->addItems({QStringLiteral("Livello 0"), QStringLiteral("Livello 1"), QStringLiteral("Livello 2"),
                          QStringLiteral("Livello 3")});
    Label5 = make<QLabel>(this, QStringLiteral("Label5"), QString(), 240, 2520, 4560, 495);
    Label5->setWordWrap(true);
    // The hidden frame carries the user's id, which the save needs but the window does not show.
    FrHide = make<QGroupBox>(this, QStringLiteral("FrHide"), QString(), 0, 0, 100, 100);
    FrHide->hide();
    txtUte_ID = core::numberBox(FrHide, QStringLiteral("txtUte_ID"), core::NumberRule::code(QStringLiteral("Utente")), 0, 0,
                                100);

    campo(txtLogin);
    campo(txtPassword[0]);
    campo(txtPassword[1]);
    campo(cmbLivello);
    // Connected only after the items are added and Label5 exists, because the handler writes to
    // that label.
    connect(cmbLivello, &QComboBox::currentIndexChanged, this, [this] { cmbLivello_Click(); });
    ModMaxLength::ImpostaMaxLength(this);
}

void frmModUte::cmbLivello_Click()
{
    const int index = cmbLivello->currentIndex();
    // An index of -1, with nothing selected, empties the label instead of reading outside the
    // array.
    Label5->setText(index >= 0 && index < 4 ? QString::fromUtf8(Descrizioni[index]) : QString());
}

void frmModUte::setOperazione(const QString& mode)
{
    FinestraScheda::setOperazione(mode);
    ImpostaCampi();
}

void frmModUte::ImpostaCampi()
{
    core::guarded(routine("ImpostaCampi"), [&] {
        for (QLineEdit* box : std::initializer_list<QLineEdit*>{txtUte_ID, txtLogin, txtPassword[0], txtPassword[1]})
            box->clear();
        if (Operazione() != QLatin1String("mod")) {
            // The first user is proposed as an administrator.
            const bool adminExists = primo(QStringLiteral("SELECT COUNT(*) FROM UTENTI WHERE LIVELLO=?"), {Amministratore}) > 0;
            // Without an administrator level 3 is proposed, which controlli would demand anyway;
            // otherwise level 1.
            cmbLivello->setCurrentIndex(adminExists ? 1 : Amministratore);
        } else {
            // The password is never read into a box.
            ado::Recordset rs =
                core::queryBound(QStringLiteral("SELECT UTE_ID, LOGIN, LIVELLO FROM UTENTI WHERE LOGIN=?"), {login_});
            if (!rs.eof()) {
                txtUte_ID->setText(vb::CStr(rs.fields(QStringLiteral("UTE_ID")).value()));
                txtLogin->setText(vb::CStr(vb::Nz(rs.fields(QStringLiteral("LOGIN")).value())));
                // The level is matched by the item's text. A null or unknown level, such as 7,
                // finds no item and shows as level 0, the revoked permission.
                const int index = cmbLivello->findText(QStringLiteral("Livello ")
                                                       + vb::CStr(vb::Nz(rs.fields(QStringLiteral("LIVELLO")).value())));
                cmbLivello->setCurrentIndex(index < 0 ? 0 : index);
            }
        }
        // Called explicitly because the combo box signals only a change of index; with the same
        // level as before the description would not be set.
        cmbLivello_Click();
    });
    azzeraModificato();
}

bool frmModUte::scritturaConsentita()
{
    // Saving here depends on the right to manage users, in place of the base's own check.
    return levelgate::allowUserManagement();
}

bool frmModUte::controlli()
{
    const bool nuovo = Operazione() != QLatin1String("mod");
    const QString& primaPassword = txtPassword[0]->text();
    const QString& secondaPassword = txtPassword[1]->text();
    if (txtLogin->text().isEmpty()) {
        rifiuta(QStringLiteral("Inserire il login."), Titolo);
        return false;
    }
    // Changing a user, two empty boxes keep the password.
    const bool invariata = !nuovo && primaPassword.isEmpty() && secondaPassword.isEmpty();
    // For a new user both boxes are required. For an existing one, filling just one of them is
    // refused, while two empty boxes pass and scrivi then leaves the stored password alone.
    if (!invariata && (primaPassword.isEmpty() || secondaPassword.isEmpty())) {
        rifiuta(QStringLiteral("Inserire la password in entrambi i campi."), Titolo);
        return false;
    }
    if (primaPassword != secondaPassword) {
        rifiuta(QStringLiteral("Controllare la password inserita."), Titolo);
        return false;
    }
    const long uteId = txtUte_ID->wholeValue();
    // A login is taken by another user whatever its letter case.
    if (primo(QStringLiteral("SELECT COUNT(*) FROM UTENTI WHERE LOGIN=? AND NOT UTE_ID=?"), {txtLogin->text(), uteId}) > 0) {
        rifiuta(QStringLiteral("Esiste già un utente con l'UserID selezionato."), Titolo);
        return false;
    }
    // These figures keep an administrator in place. With one administrator, id 4, saving user 4 at
    // level 2 is refused; with two it passes. The first id names the only administrator just when
    // the count is 1. With none, a new user must be given level 3.
    const long amministratori = primo(QStringLiteral("SELECT COUNT(*) FROM UTENTI WHERE LIVELLO=?"), {Amministratore});
    const long primoAmministratore =
        primo(QStringLiteral("SELECT UTE_ID FROM UTENTI WHERE LIVELLO=? ORDER BY UTE_ID"), {Amministratore});
    const int livello = cmbLivello->currentIndex();
    const bool abbassaUnico = !nuovo && amministratori == 1 && primoAmministratore == uteId && livello < Amministratore;
    const bool primoNonAmministratore = nuovo && amministratori == 0 && livello < Amministratore;
    if (abbassaUnico || primoNonAmministratore) {
        rifiuta(QStringLiteral("Inserire prima un amministratore."), Titolo);
        return false;
    }
    return true;
}

void frmModUte::scrivi()
{
    const bool nuovo = Operazione() != QLatin1String("mod");
    const core::RunningChange running(
        core::DataChange::writes(QStringLiteral("Salva utente"), {QStringLiteral("UTENTI")}));
    core::TransactionScope transaction(ModGlobali::Connessione);
    // The row is selected by id and not by login, since the login may be what is being changed.
    ado::Recordset rs =
        core::queryBound(QStringLiteral("SELECT UTE_ID, LOGIN, PASSWORD, LIVELLO FROM UTENTI WHERE UTE_ID=?"),
                         {txtUte_ID->wholeValue()}, ado::adLockOptimistic);
    if (nuovo)
        rs.addNew();
    rs.fields(QStringLiteral("LOGIN")).setValue(txtLogin->text());
    // An empty box can reach this point only for an existing user, because controlli demands a
    // password for a new one. What is stored is the hash, not the text typed.
    if (!txtPassword[0]->text().isEmpty())
        rs.fields(QStringLiteral("PASSWORD")).setValue(ModLogin::HashPassword(txtPassword[0]->text()));
    rs.fields(QStringLiteral("LIVELLO")).setValue(cmbLivello->currentIndex());
    rs.update();
    transaction.commit();
}

void frmModUte::Salva()
{
    core::guarded(routine("Salva"), [&] {
        if (!scritturaConsentita()) {
            setSalvaFallito(true);
            return;
        }
        setSalvaFallito(true);   // until the checks passed and the row is written
        if (!controlli())
            return;
        // The documents open were written with the rights the user had: they
        // are saved or asked about before the user's own level changes, and
        // shown after it with the rights the user has now.
        const bool ownLevelChanges = isLoggedIn() && cmbLivello->currentIndex() != ModGlobali::LivelloUtente;
        const core::DataChange change = core::DataChange::everyDocument(Titolo);
        // While this flag is set, holds() answers false for this editor, so its own save in
        // progress does not stand in the way of the change. The guard resets it on every way out,
        // exceptions included.
        cambiaLivello_ = ownLevelChanges;
        const auto fine = qScopeGuard([this] { cambiaLivello_ = false; });
        // When the preparation is refused nothing has been written yet, and the save still counts
        // as failed.
        if (ownLevelChanges && !core::prepareChange(change))
            return;
        // An error thrown here goes to the guard around the whole save, skipping all that follows,
        // so the globals and menus keep the old login and level.
        scrivi();
        setSalvaFallito(false);
        for (QLineEdit* box : {txtPassword[0], txtPassword[1]})
            box->clear();
        // The user logged in takes the new login and level at once.
        if (isLoggedIn()) {
            // isLoggedIn() compares with login_, which still holds the login from before the save;
            // a renamed user is therefore recognised, for example "ufficio" becoming "cassa".
            ModGlobali::LoginUtente = txtLogin->text();
            ModGlobali::LivelloUtente = cmbLivello->currentIndex();
            core::menus().ImpostaMenu(Forms::activeChild());
        }
        // Comes after the global level is set, so the documents are shown again under the new
        // rights.
        if (ownLevelChanges)
            core::changeDone(change);
        // Must not move up: until here isLoggedIn() needs the old login.
        login_ = txtLogin->text();
        azzeraModificato();
        // The base version is used because the override would run ImpostaCampi, which clears the
        // boxes in any mode but "mod".
        FinestraScheda::setOperazione(QStringLiteral("vis"));
        emit salvato(login_);
    });
}

bool frmModUte::holds(const core::DataChange& change) const
{
    return !cambiaLivello_ && FinestraScheda::holds(change);
}

bool frmModUte::isLoggedIn() const
{
    // An empty login_, as for a user not yet saved, never counts as the one logged in; letter case
    // is ignored.
    return !login_.isEmpty() && login_.compare(ModGlobali::LoginUtente, Qt::CaseInsensitive) == 0;
}

void frmModUte::EsciSenzaSalvare()
{
    // The changed state is dropped before the base leaves, so the discarded edits no longer count
    // as changes.
    azzeraModificato();
    FinestraScheda::EsciSenzaSalvare();
}

QString frmModUte::domandaSalvataggio() const
{
    return QStringLiteral("Salvare l'utente nome ") + txtLogin->text() + QStringLiteral(" livello ")
        + cmbLivello->currentText() + QLatin1Char('?');
}

QString frmModUte::titoloSalvataggio() const
{
    return QStringLiteral("Richiesta di decisione");
}
