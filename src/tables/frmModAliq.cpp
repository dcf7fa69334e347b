/*
 * Edits one VAT rate through the recordset rs_. Setting the mode opens the row of ivaId_ and fills
 * the boxes from it, so the id must be set first. Salva checks the boxes, looks for a duplicate
 * and hands the rate to scrivi, which writes the row and follows a renamed default rate in one
 * transaction. Only after that are the pickers reloaded and salvato emitted.
 */
#include "tables/frmModAliq.h"

#include "core/datachanges.h"
#include "core/defaultrate.h"
#include "core/errorreport.h"
#include "core/fieldlengths.h"
#include "core/formbuilder.h"
#include "core/globals.h"
#include "core/numberboxes.h"
#include "core/pickers.h"
#include "core/query.h"
#include "core/transactionscope.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

const QString Titolo = QStringLiteral("Salva aliquota IVA");

// The rate: a percent from 0 to 100, said in the editor's own words.
core::NumberRule regolaAliquota()
{
    return core::NumberRule::percent(QStringLiteral("Aliquota"), false)
        .sayingWhenBlank(QStringLiteral("Inserire un'aliquote."))
        .sayingForAnyNumber(QStringLiteral("L'aliquota inserita non è valida."));
}

// The VAT types in the order of their list, by their code.
const char* const Tipi[] = {"I", "N", "E", "D"};

} // namespace

frmModAliq::frmModAliq(QWidget* parent) : FinestraScheda(WindowKind::frmModAliq, 5025, 2295, 1000, parent)
{
    using core::label;
    using core::make;
    setWindowTitle(QStringLiteral("Modifica aliquota IVA"));
    label(this, QStringLiteral("Label1"), QStringLiteral("Aliquota:"), 120, 240);
    txtIVA = core::numberBox(this, QStringLiteral("txtIVA"), regolaAliquota(), 1320, 180, 900);
    label(this, QStringLiteral("Label2"), QStringLiteral("Descrizione:"), 120, 720);
    txtDescrizione = make<QLineEdit>(this, QStringLiteral("txtDescrizione"), QString(), 1320, 660, 3480, 300);
    label(this, QStringLiteral("Label3"), QStringLiteral("Tipo:"), 120, 1200);
    cmbTipo_Iva = make<QComboBox>(this, QStringLiteral("cmbTipo_Iva"), QString(), 1320, 1140, 2100, 315);
    // The items stand in the same order as Tipi, which turns an index into the stored code:
    // "Esente" is index 2 and so "E". Change both together.
    cmbTipo_Iva->addItems({QStringLiteral("Imponibile"), QStringLiteral("Non imponibile"), QStringLiteral("Esente"),
                           QStringLiteral("Non detraibile")});
    campo(txtIVA);
    campo(txtDescrizione);
    campo(cmbTipo_Iva);
    ModMaxLength::ImpostaMaxLength(this);
}

QString frmModAliq::aliquotaMostrata(const vb::Variant& stored)
{
    // Null counts as 0. A zero rate stored as 1000 + its id falls outside the range, so 1007 gives
    // "0" while 22 gives "22".
    const double rate = vb::CDbl(vb::Nz(stored, 0));
    return rate > 0 && rate <= 100 ? vb::CStr(vb::Variant(rate)) : QStringLiteral("0");
}

QString frmModAliq::chiaveMostrata() const
{
    return QString::number(ivaId_);
}

void frmModAliq::setOperazione(const QString& mode)
{
    // The mode comes first because ImpostaCampi reads it, and the row must be open before its
    // fields are copied.
    FinestraScheda::setOperazione(mode);
    ApriRecordset();
    ImpostaCampi();
}

void frmModAliq::ApriRecordset()
{
    core::guarded(routine("ApriRecordset"), [&] {
        // An id that matches no row gives an empty recordset, which a new rate can still use for
        // addNew. The optimistic lock is there because scrivi writes through this same recordset.
        rs_ = core::queryBound(QStringLiteral("SELECT* FROM ALIQUOTE_IVA WHERE IVA_ID=?"), {vb::Variant(ivaId_)},
                               ado::adLockOptimistic);
    });
}

void frmModAliq::ImpostaCampi()
{
    core::guarded(routine("ImpostaCampi"), [&] {
        if (Operazione() == QLatin1String("mod")) {
            txtIVA->setText(aliquotaMostrata(rs_.fields(QStringLiteral("IVA")).value()));
            txtDescrizione->setText(vb::CStr(vb::Nz(rs_.fields(QStringLiteral("DESCRIZIONE")).value())));
            const QString tipo = vb::CStr(vb::Nz(rs_.fields(QStringLiteral("TIPO_IVA")).value()));
            // The position of the stored code in Tipi is the index to select: "D" gives 3, "Non
            // detraibile".
            for (int i = 0; i < 4; ++i)
                if (tipo == QLatin1String(Tipi[i]))
                    cmbTipo_Iva->setCurrentIndex(i);
        } else {
            txtIVA->clear();
            txtDescrizione->clear();
            cmbTipo_Iva->setCurrentIndex(0);
        }
    });
    // Filling the boxes is not an edit by the user, so the changed state is cleared last.
    azzeraModificato();
}

QString frmModAliq::tipoScelto() const
{
    const int index = cmbTipo_Iva->currentIndex();
    // With nothing selected the index is -1 and the type falls back to "N".
    return index >= 0 && index < 4 ? QLatin1String(Tipi[index]) : QStringLiteral("N");
}

void frmModAliq::Salva()
{
    core::guarded(routine("Salva"), [&] {
        if (!scritturaConsentita()) {
            setSalvaFallito(true);
            return;
        }
        // The rate is read by its box's rule; an empty one is told first,
        // any other refusal after the description's.
        const core::NumberReading letta = txtIVA->reading();
        // A blank box is recognised by comparing the refusal with the rule's own blank text, so
        // rewording it in regolaAliquota needs no change here.
        if (letta.refused() && letta.refusal == txtIVA->rule().words.blank)
            return rifiutaCampo(txtIVA, letta.refusal, Titolo);
        if (txtDescrizione->text().isEmpty())
            return rifiuta(QStringLiteral("Inserire una descrizione."), Titolo);
        if (letta.refused())
            return rifiutaCampo(txtIVA, letta.refusal, QStringLiteral("Salva IVA"));
        // The value is present here: the rule refuses a blank box, and refused readings have
        // already returned.
        const double rate = *letta.value;
        setSalvaFallito(true);   // until the duplicate check has passed
        // Zero rates skip the check because each gets a value of its own when written. Otherwise
        // the same percent may exist under another type: 10 as "I" and 10 as "E" can both stand, a
        // second 10 as "I" cannot. The row being edited is excluded by its id.
        if (rate > 0) {
            if (!core::valueBound(QStringLiteral("SELECT TOP 1 IVA_ID FROM ALIQUOTE_IVA WHERE IVA=? AND NOT IVA_ID=? AND TIPO_IVA=?"),
                                  {vb::Variant(rate), vb::Variant(ivaId_), tipoScelto()})
                     .isEmpty())
                return rifiuta(QStringLiteral("L'aliquota inserita già esiste."), Titolo);
        }
        setSalvaFallito(false);
        if (!scrivi(rate)) {
            setSalvaFallito(true);
            return;
        }
        core::pickers().CaricaIVA();
        emit salvato(txtDescrizione->text());
    });
}

bool frmModAliq::scrivi(double rate)
{
    return core::guarded(routine("Salva"), [&] {
        const core::RunningChange running(core::DataChange::writes(
            QStringLiteral("Salva aliquota IVA"), {QStringLiteral("ALIQUOTE_IVA"), QStringLiteral("IMPOSTAZIONI")}));
        // The row, the second update of a zero rate and the renamed default are committed
        // together, so a failure midway does not commit a zero rate without its own value.
        core::TransactionScope transaction(ModGlobali::Connessione);
        const bool nuova = Operazione() == QLatin1String("ins");
        // The description stored, which the settings may name.
        const QString prima =
            nuova ? QString()
                  : vb::CStr(vb::Nz(core::valueBound(QStringLiteral("SELECT DESCRIZIONE FROM ALIQUOTE_IVA WHERE IVA_ID=?"),
                                                     {vb::Variant(ivaId_)}),
                                    QString()));
        if (nuova)
            rs_.addNew();
        try {
            rs_.fields(QStringLiteral("IVA")).setValue(rate);
            rs_.fields(QStringLiteral("DESCRIZIONE")).setValue(txtDescrizione->text());
            rs_.fields(QStringLiteral("TIPO_IVA")).setValue(tipoScelto());
            rs_.update();
            // A zero rate takes 1000 + the id of the row just written.
            if (rate == 0) {
                // The id of a new row is known only after the first update, hence the second one:
                // the row with id 7 ends up with 1007.
                rs_.fields(QStringLiteral("IVA")).setValue(1000 + vb::CDbl(rs_.fields(QStringLiteral("IVA_ID")).value()));
                rs_.update();
            }
            // A default rate renamed stays the default, under its new name.
            if (!nuova)
                core::seguiAliquotaRinominata(ivaId_, prima, txtDescrizione->text());
            transaction.commit();
        } catch (...) {
            // The clean-up may fail too; such a failure is skipped so that the first error is the
            // one rethrown.
            core::skipFailure([&] { rs_.cancelUpdate(); });
            if (nuova)
                core::skipFailure([&] { ApriRecordset(); });   // the row added to the snapshot was not written
            throw;
        }
        // After an insert the editor takes over the id of the new row, so IvaID() names it from
        // here on.
        ivaId_ = long(vb::CDbl(rs_.fields(QStringLiteral("IVA_ID")).value()));
        azzeraModificato();
        // The base version is called directly: the override here would reopen the row and, in a
        // mode other than "mod", clear the boxes, whose description Salva still has to send with
        // salvato.
        FinestraScheda::setOperazione(QStringLiteral("vis"));
    });
}

QString frmModAliq::domandaSalvataggio() const
{
    return QStringLiteral("Salvare l'aliquota: ") + txtIVA->text() + QStringLiteral(" descrizione: ") + txtDescrizione->text()
        + QLatin1Char('?');
}

QString frmModAliq::titoloSalvataggio() const
{
    return Titolo;
}

void frmModAliq::chiudiRecordset()
{
    core::skipFailure([&] { rs_.close(); });
}
