/*
 * Shows one account in input fields and stores it through the numbering functions. The mode steers
 * it: "ins" starts blank, "mod" loads the row of anno_ and contoId_, and a successful save leaves
 * "vis". contoId_ holds the stored code, not the typed one, and chiaveMostrata() hands it to the
 * checks on whether a change concerns this window and whether the row still exists. Salva()
 * refuses bad input, asks the user, then runs the write inside a described change, so that other
 * windows can take part.
 */
#include "numbering/frmModConto.h"

#include "core/datachanges.h"
#include "core/errorreport.h"
#include "core/fieldlengths.h"
#include "core/formbuilder.h"
#include "core/messageboxes.h"
#include "core/pickers.h"
#include "core/windowkinds.h"
#include "core/workingmode.h"
#include "numbering/accounts.h"
#include "platform/ui/colors.h"
#include "platform/ui/ui.h"
#include "platform/vb/strings.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

const QString Titolo = QStringLiteral("Salva conto");

} // namespace

frmModConto::frmModConto(QWidget* parent) : FinestraScheda(WindowKind::frmModConto, 5025, 2910, 1012, parent)
{
    using core::label;
    using core::make;
    setWindowTitle(QStringLiteral("Modifica conto"));
    // Created before the other controls because Qt stacks later siblings on top; made after them,
    // the panel would cover them.
    auto* shape = make<QFrame>(this, QStringLiteral("Shape2"), QString(), 60, 30, 4785, 2415);
    // Without this Qt would not paint the panel in the palette colour set below.
    shape->setAutoFillBackground(true);
    QPalette panel = shape->palette();
    panel.setColor(QPalette::Window, ui::toQColor(0xE7A9CB));
    shape->setPalette(panel);
    label(this, QStringLiteral("Label2"), QStringLiteral("Codice:"), 195, 255);
    txtConto_ID = make<QLineEdit>(this, QStringLiteral("txtConto_ID"), QString(), 1770, 195, 2880, 300);
    label(this, QStringLiteral("Label1"), QStringLiteral("Descrizione:"), 195, 630);
    txtDescrizione = make<QPlainTextEdit>(this, QStringLiteral("txtDescrizione"), QString(), 1770, 600, 2880, 510);
    txtDescrizione->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* separatore = make<QLabel>(this, QStringLiteral("Label3"), QStringLiteral("Carattere di separazione:"), 195, 1155,
                                    1515, 435);
    separatore->setWordWrap(true);
    txtChar_Separazione = make<QLineEdit>(this, QStringLiteral("txtChar_Separazione"), QString(), 1770, 1215, 615, 300);
    cckPre_Fatt_Num = make<QCheckBox>(this, QStringLiteral("cckPre_Fatt_Num"), QStringLiteral("Prima del numero di documento"),
                                      195, 1620, 1770, 420);
    cckVisibile = make<QCheckBox>(this, QStringLiteral("cckVisibile"), QStringLiteral("Visibile in stampa"), 195, 2040, 1770,
                                  270);
    campo(txtConto_ID);
    campo(txtDescrizione);
    campo(txtChar_Separazione);
    campo(cckPre_Fatt_Num);
    campo(cckVisibile);
    ModMaxLength::ImpostaMaxLength(this);
    // Tab order follows the fields from top to bottom; a field added between two others needs its
    // own link in this chain.
    setTabOrder(txtConto_ID, txtDescrizione);
    setTabOrder(txtDescrizione, txtChar_Separazione);
    setTabOrder(txtChar_Separazione, cckPre_Fatt_Num);
    setTabOrder(cckPre_Fatt_Num, cckVisibile);
}

QString frmModConto::chiaveMostrata() const
{
    // In "ins" mode a code left in contoId_ is ignored, so callers can take an empty result as
    // "nothing stored yet".
    return Operazione() == QLatin1String("ins") ? QString() : contoId_;
}

bool frmModConto::holds(const core::DataChange& change) const
{
    const QString stored = chiaveMostrata();
    // The empty key is tested first, so a new account is not matched against the accounts of a
    // change.
    return FinestraScheda::holds(change) || (!stored.isEmpty() && change.touchesAccount(core::AccountRef{anno_, stored}));
}

bool frmModConto::recordPresente() const
{
    const QString stored = chiaveMostrata();
    // A new account has no row that could have been deleted, so it counts as present.
    return stored.isEmpty() || numbering::conto(anno_, stored).has_value();
}

void frmModConto::reload(const core::DataChange& change)
{
    const QString stored = chiaveMostrata();
    if (!stored.isEmpty() && change.recodes(core::AccountRef{anno_, stored})) {
        // The key is switched before the base class reloads, so a lookup through chiaveMostrata()
        // from then on uses the new code: an editor on A, recoded to B, looks for B and does not
        // take its account for deleted.
        contoId_ = change.contoDopo;
        // Asked before the change, the editor has nothing of its own left.
        if (!modificato())
            ImpostaCampi();
    }
    FinestraScheda::reload(change);
}

void frmModConto::setOperazione(const QString& mode)
{
    // The base stores the mode first, because ImpostaCampi() reads it through Operazione() to
    // decide whether to load a row.
    FinestraScheda::setOperazione(mode);
    ImpostaCampi();
}

void frmModConto::ImpostaCampi()
{
    core::guarded(routine("ImpostaCampi"), [&] {
        // Stays empty outside "mod" mode and when the row is not found; the fields are then
        // blanked and both boxes unchecked.
        std::optional<numbering::Conto> conto;
        if (Operazione() == QLatin1String("mod"))
            conto = numbering::conto(anno_, contoId_);
        txtConto_ID->setText(conto ? conto->codice : QString());
        txtDescrizione->setPlainText(conto ? conto->descrizione : QString());
        txtChar_Separazione->setText(conto ? conto->separatore : QString());
        cckPre_Fatt_Num->setChecked(conto && conto->primaDelNumero);
        cckVisibile->setChecked(conto && conto->visibile);
    });
    // Filling the fields alters them like typing does, so the changed mark is cleared last, or a
    // freshly opened account would look edited.
    azzeraModificato();
}

void frmModConto::Salva()
{
    core::guarded(routine("Salva"), [&] {
        if (!scritturaConsentita()) {
            setSalvaFallito(true);
            return;
        }
        if (!salvaSeEliminato(QStringLiteral("Il conto %1 dell'anno %2 è stato eliminato.").arg(contoId_).arg(anno_)))
            return;
        const bool nuovo = Operazione() == QLatin1String("ins");
        // The empty code tells rifiutoConto and salvaConto that the account is new.
        const QString prima = nuovo ? QString() : contoId_;
        const numbering::Conto conto{txtConto_ID->text(), txtDescrizione->toPlainText(), txtChar_Separazione->text(),
                                     cckPre_Fatt_Num->isChecked(), cckVisibile->isChecked()};
        const QString rifiuto = numbering::rifiutoConto(anno_, prima, conto);
        if (!rifiuto.isEmpty())
            return rifiuta(rifiuto, Titolo);
        // Cleared before the question, since answering No returns with the flag as it stands here.
        setSalvaFallito(false);
        if (!nuovo) {
            const QString domanda = QStringLiteral("ATTENZIONE:") + vb::vbCrLf
                                    + QStringLiteral("Modificando il conto verranno modificati anche gli eventuali ")
                                    + QStringLiteral("documenti ad esso collegati. Continuare?");
            // No is the user's choice not to write, no failed save: the
            // window keeps its input, and a closing that asked goes on.
            if (ModDocumenti::YesNO(domanda) != ui::vbYes)
                return;
        }
        // A runChange that gives false returns below without touching the flag, so the save then
        // counts as failed.
        setSalvaFallito(true);   // until the account is stored
        const auto salva = [&] { return numbering::salvaConto(anno_, prima, conto); };
        // Compares with case, as salvaConto does, so both agree on when the documents have to
        // follow.
        const bool cambiaCodice = !nuovo && conto.codice != prima;
        if (cambiaCodice) {
            // The editor's own save: it shows what it stores already.
            core::DataChange cambio = numbering::cambioCodice(anno_, prima, conto.codice, Titolo);
            cambio.savedBy = this;
            if (!core::runChange(cambio, salva))
                return;
            // An operation that asked for this save names the account by its new code.
            core::accountRekeyed(core::AccountRef{anno_, prima}, conto.codice);
        } else {
            // The record key joins year and code: account A of 2024 is 2024/A. The typed code can
            // be used because it equals the stored one here, or the account is new.
            core::DataChange cambio = core::DataChange::record(
                QStringLiteral("CONTI_FATTURAZIONE"), QString::number(anno_) + QLatin1Char('/') + conto.codice, Titolo);
            cambio.savedBy = this;
            if (!core::runChange(cambio, salva))
                return;
        }
        setSalvaFallito(false);
        // From here the stored code is the new one; a later save compares against it.
        contoId_ = conto.codice;
        azzeraModificato();
        // The base version is called on purpose: this class's own override would run
        // ImpostaCampi(), which loads a row only in "mod" and would blank the fields just saved.
        FinestraScheda::setOperazione(QStringLiteral("vis"));
        core::pickers().CaricaConti();
        // Sent last, when key, mode and pick lists already match the stored account, so receivers
        // find the editor settled.
        emit salvato(conto.descrizione);
    });
}

QString frmModConto::domandaSalvataggio() const
{
    // Quotes the fields as typed, which may differ from the stored account the window was opened
    // on.
    return QStringLiteral("Salvare il conto") + QStringLiteral(" codice ") + txtConto_ID->text()
           + QStringLiteral(" descrizione ") + txtDescrizione->toPlainText() + QLatin1Char('?');
}

QString frmModConto::titoloSalvataggio() const { return Titolo; }
