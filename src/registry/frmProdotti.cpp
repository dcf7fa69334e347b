/*
 * Adds, renames and deletes rows of PRODOTTI from a list window, taking each description through
 * an input box. Adding and renaming both open an updatable recordset and hand it to scrivi, which
 * stores the text and reloads the list. Before a rename or a deletion the rows of PRODTOANAG that
 * name the product are counted, and the user must agree when there are some. A deletion removes
 * those links and the product inside one transaction.
 */
#include "registry/frmProdotti.h"

#include "core/datachanges.h"
#include "core/errorreport.h"
#include "core/globals.h"
#include "core/messageboxes.h"
#include "core/query.h"
#include "core/transactionscope.h"
#include "platform/ado/recordset.h"
#include "platform/vb/variant.h"

using core::guarded;

namespace {

constexpr int Yes = 6;
constexpr int DescriptionLength = 255;

// Counts the link rows, so a count of 0 gives false and 3 gives true. Modifica and cancellaRecord
// ask for a confirmation only on true.
bool prodottoCollegato(long id)
{
    return core::valueBound(QStringLiteral("SELECT COUNT(*) FROM PRODTOANAG WHERE PROD_ID=?"), {vb::Variant(id)})
               .toLong()
           > 0;
}

} // namespace

frmProdotti::frmProdotti(QWidget* parent) : FinestraElenco(istanzaElenco(WindowKind::frmProdotti), parent)
{
    setWindowTitle(QStringLiteral("frmProdotti"));
}

void frmProdotti::NuovoRecord()
{
    guarded(routine("NuovoRecord"), [&] {
        if (!scritturaConsentita())
            return;
        const QString answer = ModDocumenti::MsgInput(QStringLiteral("Inserire la descrizione del prodotto da aggiungere"),
                                                      QStringLiteral("Aggiungi prodotto"), QString());
        if (answer.isEmpty())
            return;
        // The condition 1=0 matches no row, so the recordset comes back empty but with the table's
        // columns, ready for addNew. The optimistic lock makes it writable.
        ado::Recordset rs =
            core::queryBound(QStringLiteral("SELECT * FROM PRODOTTI WHERE 1=0"), {}, ado::adLockOptimistic);
        rs.addNew();
        scrivi(rs, answer);
        striscia();
    });
}

void frmProdotti::Modifica()
{
    guarded(routine("Modifica"), [&] {
        if (!scritturaConsentita())
            return;
        if (!rigaSelezionata()) {
            ModDocumenti::MsgErrore(istanza().nessunaSelezione, istanza().titoloModifica);
            return;
        }
        const QString code = cella(0);
        const long id = code.toLong();
        // The question comes before the input box, so a refusal costs no typing. Links refer to
        // the product by PROD_ID, so the single write to PRODOTTI renames it for every linked
        // party.
        if (prodottoCollegato(id)
            && ModDocumenti::YesNO(QStringLiteral("Modificando il prodotto verranno modificati anche quelli presenti in "
                                                  "tutte le anagrafiche. Continuare?"))
                   != Yes)
            return;
        const QString answer = ModDocumenti::MsgInput(QStringLiteral("Inserire la nuova descrizione del prodotto con ID: ") + code,
                                                      QStringLiteral("Modifica prodotto"), cella(1));
        if (!answer.isEmpty()) {
            ado::Recordset rs = core::queryBound(QStringLiteral("SELECT * FROM PRODOTTI WHERE PROD_ID=?"),
                                                 {vb::Variant(id)}, ado::adLockOptimistic);
            // The row can be deleted elsewhere while the input box is open. Nothing is written
            // then, and the list is only reloaded.
            if (rs.eof())
                ricaricaSu(answer, 1);
            else
                scrivi(rs, answer);
        }
        striscia();
    });
}

// The description typed written into the product's row, then the list
// reloaded on it.
void frmProdotti::scrivi(ado::Recordset& rs, const QString& answer)
{
    const core::RunningChange running(
        core::DataChange::writes(QStringLiteral("Salva prodotto"), {QStringLiteral("PRODOTTI")}));
    // Longer text is cut before it is stored: of 300 characters the first 255 are kept.
    rs.fields(QStringLiteral("DESCRIZIONE")).setValue(vb::Variant(answer.left(DescriptionLength)));
    rs.update();
    ricaricaSu(answer, 1);
}

bool frmProdotti::cancellaRecord()
{
    const long id = cella(0).toLong();
    if (prodottoCollegato(id)
        && ModDocumenti::YesNO(QStringLiteral("Eliminando il prodotto verranno eliminati anche quelli presenti in tutte "
                                              "le anagrafiche. Continuare?"))
               != Yes)
        return false;
    // The product and its links go together.
    const core::RunningChange running(core::DataChange::writes(
        QStringLiteral("Elimina prodotto"), {QStringLiteral("PRODTOANAG"), QStringLiteral("PRODOTTI")}));
    // Declared after the running change and therefore destroyed before it, so the transaction has
    // ended by the time the change is over. If either delete throws, commit is not reached.
    core::TransactionScope transaction(ModGlobali::Connessione);
    // The links go before the product they name, so at no step does a link point at a missing
    // product.
    core::executeBound(QStringLiteral("DELETE FROM PRODTOANAG WHERE PROD_ID=?"), {vb::Variant(id)});
    FinestraElenco::cancellaRecord();
    transaction.commit();
    return true;
}
