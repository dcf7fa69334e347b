// The links between two outgoing documents (DOCTODOC rows), made and removed
// by hand from a document window or the register, and the refund instalment
// that a link between an invoice and a credit note carries.

#include "mainwindow/MDIForm1.h"

#include "core/datachanges.h"
#include "core/decoders.h"
#include "core/documentwindows.h"
#include "core/errorreport.h"
#include "core/globals.h"
#include "core/levelgate.h"
#include "core/linkwriters.h"
#include "core/listwindow.h"
#include "core/messageboxes.h"
#include "core/query.h"
#include "core/transactionscope.h"
#include "core/windowidentity.h"
#include "core/windowmembers.h"
#include "mainwindow/windowregistry.h"
#include "platform/ui/ui.h"
#include "platform/vb/date.h"
#include "platform/vb/strings.h"

#include <memory>

using core::guarded;
using windowmembers::as;

namespace {

using Documento = ModDocumenti::DocumentoCollegato;

Documento leggiDocumento(long id)
{
    return ModDocumenti::LeggiDocumentoCollegato(id);
}

bool esiste(const QString& sql, std::initializer_list<vb::Variant> values)
{
    return !core::queryBound(sql, values).eof();
}

void esegui(const QString& sql, const std::vector<vb::Variant>& values)
{
    core::executeBound(sql, values);
}

// The heading of the pick list: "<intro>" on one line, the current document
// on the next.
QString intestazione(const QString& intro, const QString& tipo, const QString& conto, const Documento& doc)
{
    const QString nome = tipo.size() > 1 ? tipo : ModDocumenti::DecodeTipoDoc(tipo);
    return intro + vb::vbCrLf + nome + QStringLiteral(" n° ") + QString::number(doc.numero) + QStringLiteral(" conto ")
           + conto + QStringLiteral(" del ") + vb::dateText(doc.data);
}

// The credit note has a link to an invoice, on either side.
bool notaCollegataAFattura(long notaId)
{
    return esiste(QStringLiteral("SELECT DOC_ID1 FROM DOCTODOC WHERE (DOC_ID1=? AND DOC_TIPO2=?) OR (DOC_ID2=? AND "
                                 "DOC_TIPO1=?)"),
                  {vb::Variant(notaId), vb::Variant(QStringLiteral("F")), vb::Variant(notaId),
                   vb::Variant(QStringLiteral("F"))});
}

// The refund instalment of credit note nota on invoice fatturaId.
void scriviRimborso(long fatturaId, const Documento& nota)
{
    ModDocumenti::ScriviRimborso(fatturaId, nota.data, nota);
}

void scriviCollegamento(Documento uno, const QString& tipoUno, const QString& contoUno, const Documento& due)
{
    uno.tipo = tipoUno;
    uno.conto = contoUno;
    ModDocumenti::ScriviCollegamento(uno, due);
}

// The class of a document type, by its code or its name; an unknown text
// counts as an invoice.
long classeTipo(const QString& tipo)
{
    const QString upper = tipo.toUpper();
    static const QStringList classes[] = {
        {QStringLiteral("F"), QStringLiteral("FATTURA")},
        {QStringLiteral("N"), QStringLiteral("NOTA DI CREDITO")},
        {QStringLiteral("R"), QStringLiteral("RICEVUTA FISCALE")},
        {QStringLiteral("B"), QStringLiteral("DOCUMENTO DI TRASPORTO")},
        {QStringLiteral("P"), QStringLiteral("PREVENTIVO")},
        {QStringLiteral("O"), QStringLiteral("ORDINE")},
    };
    for (long index = 0; index < 6; ++index)
        if (classes[index].contains(upper))
            return index;
    return ModDocumenti::TipoF;
}

} // namespace

// Every window that holds either document follows, wherever the link was
// made or removed: their document windows show their links again, and a
// refund written or removed shows in the payments list.
void MDIForm1::linksChanged(long uno, long due, const QString& operazione)
{
    core::changeDone(core::DataChange::links(
        {core::DocumentRef{QStringLiteral("U"), uno}, core::DocumentRef{QStringLiteral("U"), due}}, operazione));
}

long MDIForm1::CaricaListaDocModal(const core::BoundQuery& query, const QString& titolo)
{
    long chosen = 0;
    guarded(QStringLiteral("MDIForm1_CaricaListaDocModal"), [&] {
        std::unique_ptr<QWidget> list(WindowRegistry::create(QStringLiteral("frmListaDocModal"), this));
        if (!list)
            return;
        list->setWindowTitle(QStringLiteral("Lista documenti collegati"));
        as<ListWindow>(list.get()).caricaQuery(query.sql, query.values);
        as<ListWindow>(list.get()).setTitolo(titolo);
        ui::current().showModal(*list);
        chosen = as<DocumentPickList>(list.get()).documentoPreso().value_or(0);
    });
    return chosen;
}

void MDIForm1::CollegaDoc(const QString& tipo, const QString& conto, long id)
{
    guarded(QStringLiteral("MDIForm1_CollegaDoc"), [&] {
        if (!levelgate::allowChange())
            return;
        const core::BoundQuery candidates{
            QStringLiteral("SELECT FATT_ID, TIPO, FATT_NUM, DATA_FATT, CONTO_ID FROM FATTURE WHERE"
                           " NOT FATT_ID IN (SELECT DOC_ID1 FROM DOCTODOC WHERE DOC_ID2=?)"
                           " AND NOT FATT_ID IN (SELECT DOC_ID2 FROM DOCTODOC WHERE DOC_ID1=?)"
                           " AND NOT ELIMINATO AND NOT FATT_ID=?"),
            {vb::Variant(id), vb::Variant(id), vb::Variant(id)}};
        Documento corrente = leggiDocumento(id);
        corrente.tipo = tipo;
        corrente.conto = conto;
        const long scelto = CaricaListaDocModal(
            candidates, intestazione(QStringLiteral("Lista documenti da collegare a"), tipo, conto, corrente));
        if (scelto <= 0)
            return;
        const Documento altro = leggiDocumento(scelto);
        const long classeA = classeTipo(tipo);
        const long classeB = classeTipo(altro.tipo);
        bool ammesso = ModDocumenti::ControllaTipiDoc(classeA, classeB, conto, altro.conto, id);
        // A credit note refers to one invoice only, whichever side links it.
        if (ammesso && classeA == ModDocumenti::TipoF && classeB == ModDocumenti::TipoN)
            ammesso = !notaCollegataAFattura(scelto);
        if (!ammesso) {
            ModDocumenti::MsgErrore(QStringLiteral("Impossibile collegare il documento con quello selezionato."));
            return;
        }
        const bool rimborso = classeA == ModDocumenti::TipoN || classeB == ModDocumenti::TipoN;
        {
            // The refund and the link are written together or not at all.
            const core::RunningChange running(core::DataChange::writes(
                QStringLiteral("Collega documenti"), {QStringLiteral("PAGAMENTI"), QStringLiteral("DOCTODOC")}));
            core::TransactionScope transaction(ModGlobali::Connessione);
            if (rimborso) {
                const bool notaCorrente = classeA == ModDocumenti::TipoN;
                scriviRimborso(notaCorrente ? scelto : id, notaCorrente ? corrente : altro);
            }
            scriviCollegamento(corrente, tipo, conto, altro);
            transaction.commit();
        }
        linksChanged(id, scelto, QStringLiteral("Collega documenti"));
        ModDocumenti::MsgInfo(QStringLiteral("Documenti collegati."));
    });
}

void MDIForm1::ScollegaDoc(const QString& tipo, const QString& conto, long id)
{
    guarded(QStringLiteral("MDIForm1_ScollegaDoc"), [&] {
        if (!levelgate::allowChange())
            return;
        const core::BoundQuery linked{
            QStringLiteral("SELECT FATT_ID, TIPO, FATT_NUM, DATA_FATT, CONTO_ID FROM FATTURE WHERE"
                           " ( FATT_ID IN (SELECT DOC_ID1 FROM DOCTODOC WHERE DOC_ID2=?)"
                           " OR FATT_ID IN (SELECT DOC_ID2 FROM DOCTODOC WHERE DOC_ID1=?)) AND NOT ELIMINATO"),
            {vb::Variant(id), vb::Variant(id)}};
        const Documento corrente = leggiDocumento(id);
        const long scelto = CaricaListaDocModal(
            linked, intestazione(QStringLiteral("Lista documenti da scollegare da"), tipo, conto, corrente));
        if (scelto <= 0)
            return;
        const Documento altro = leggiDocumento(scelto);
        const long classeA = classeTipo(tipo);
        const long classeB = classeTipo(altro.tipo);
        // A link with a credit note carries the refund written on the other
        // document; unlinking takes that refund only, never another link's.
        long notaId = 0;
        long portatoreId = 0;
        if (classeA == ModDocumenti::TipoN || classeB == ModDocumenti::TipoN) {
            notaId = classeA == ModDocumenti::TipoN ? id : scelto;
            portatoreId = classeA == ModDocumenti::TipoN ? scelto : id;
        }
        const ModDocumenti::RimborsiCollegamento rimborsi =
            notaId > 0 ? ModDocumenti::LeggiRimborsiCollegamento(portatoreId, notaId) : ModDocumenti::RimborsiCollegamento{};
        if (rimborsi.esistono) {
            QString domanda = QStringLiteral("Esistono delle scadenze riferite alla")
                              + QStringLiteral(" nota di credito da scollegare.")
                              + QStringLiteral(" Il rimborso verrà eliminato. Continuare?");
            if (rimborsi.pagati)
                domanda += vb::vbCrLf + QStringLiteral(" ATTENZIONE: la scadenza risulta pagata!");
            if (ModDocumenti::YesNO(domanda) != ui::vbYes) {
                ModDocumenti::MsgErrore(QStringLiteral("Documenti non scollegati."));
                return;
            }
        }
        {
            // The refund goes with its link, never one without the other.
            const core::RunningChange running(core::DataChange::writes(
                QStringLiteral("Scollega documenti"), {QStringLiteral("PAGAMENTI"), QStringLiteral("DOCTODOC")}));
            core::TransactionScope transaction(ModGlobali::Connessione);
            if (rimborsi.esistono)
                ModDocumenti::EliminaRimborsiCollegamento(portatoreId, notaId);
            const QString link = QStringLiteral("DELETE FROM DOCTODOC WHERE DOC_ID1=? AND DOC_ID2=?");
            esegui(link, {vb::Variant(id), vb::Variant(scelto)});
            esegui(link, {vb::Variant(scelto), vb::Variant(id)});
            transaction.commit();
        }
        linksChanged(id, scelto, QStringLiteral("Scollega documenti"));
        ModDocumenti::MsgInfo(QStringLiteral("Documenti scollegati."));
    });
}
