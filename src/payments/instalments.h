#pragma once

#include "core/datachanges.h"
#include "core/paymentslist.h"
#include "platform/vb/currency.h"
#include "platform/vb/date.h"

#include <cstdint>
#include <optional>
#include <vector>

// The writing operations on instalments (PAGAMENTI) behind the payments
// list's commands and the instalment editor. Each passes the level gate,
// runs in one transaction together with the document's payment state that
// follows it, and reports its own failure with the standard error report
// naming routine; true when it was committed. Each names the document it
// changes to the windows that hold it: a window with changes not saved
// saves them after its question or stops the write, and every window that
// holds the document shows it as stored afterwards (its lock, its state).
namespace payments {

// The stored flags and figures of one instalment.
struct DatiRata {
    long pagId = 0;
    long fattId = 0;
    QString movimento;
    std::optional<vb::Date> dataScad;
    vb::Currency importo;
    QString tipo;
    bool pagata = false;
    bool bloccata = false;
    long ncId = 0;
};
std::optional<DatiRata> leggiRata(long pagId);

// The instalment pagId while it and its document are still stored (the
// document not in the trash); otherwise nullopt, after the message that says
// which of the two is gone. The operations below read it inside their
// transaction before they write, so that nothing is written for an
// instalment or a document removed since the list showed it.
std::optional<DatiRata> rataEsistente(long pagId);
// The same for the document docId of movement (PAGAMENTI.MOV_CASSA).
bool documentoEsistente(long docId, const QString& movimento);
// The change that a write of instalments makes to their document docId of
// movement "E" (an outgoing document) or "U" (an incoming one), named to the
// windows that hold it, with the operation's title for its messages.
core::DataChange cambioPagamenti(long docId, const QString& movimento, const QString& operazione);

// TOT_FATT of the document of movement "E" (FATTURE) or "U" (DOC_ENTRATA), to
// the cent; 0 when it has none.
vb::Currency totaleDocumento(long docId, const QString& movimento);

// Pays instalment pagId on day, or cancels its payment; the document's
// payment state follows.
bool pagaRata(long pagId, std::optional<vb::Date> giorno, const QString& routine);
// Deletes instalment pagId; the document's "Saldo", locks and payment state
// follow.
bool eliminaRata(long pagId, const QString& routine);
// Replaces instalment pagId with righe, which take its means, bank account,
// note and movement; unpaid and unlocked. The document's payment state
// follows.
bool rateizza(const RataSelezionata& rata, const std::vector<NuovaRata>& righe, const QString& routine);
// Adds importo to instalment targetId and deletes sourceId; the document's
// payment state follows.
bool unifica(long sourceId, long targetId, vb::Currency importo, const QString& routine);

// The most instalments one calculation of the split dialog makes, by
// number or by amount.
inline constexpr long MassimoRate = 600;

// The split dialog's number of instalments. As it is typed: the number at
// the start of the text (a point is its decimal point, any other character
// ends it, none is 0) held to 1..MassimoRate: the text stays as typed
// within, "1" below, the highest count above ("700" is "600", "1.000" and
// "1,5" stay).
QString numeroRateDigitato(const QString& text);
// As the box is left: that number written as the regional format writes it
// ("1.000" is "1", "1.5" is "1,5"), the highest count above it.
QString numeroRateLasciato(const QString& text);
// The number the box's text shows once left, read the Italian way; nothing
// when the text is no number.
std::optional<double> numeroRateMostrato(const QString& text);
// The count a split by number makes of the box's text as it was left: the
// number rounded to a whole one, halves to even ("1,5" and "2,5" are 2),
// within 0..MassimoRate; nothing when the text is no number.
std::optional<long> numeroRate(const QString& text);

// The split dialog's calculation: count instalments monthly from primaScadenza.
// By amount (perImporto): as many whole instalments of importoRata as
// daRateizzare holds, on exact cents, or as many as the amount still to
// place holds when the last row would otherwise fall below zero; an
// instalment below a cent raises division by zero. By number: importoRata
// divided among numeroRate, each share rounded once to the cent, half up
// (200,99 in 200: 1,00, the last 1,99). The last row absorbs what
// is left so that the rows with those already in the dialog (giaInseriti)
// reach daRateizzare; where the last would fall below zero, the whole cents
// still to place are spread from the first row on instead (0,10 in 12: ten
// rows of 0,01, two of 0,00), so the rows always reach it with none below
// zero. A split by amount into more than MassimoRate instalments is refused.
// Refusals come back as the message to show.
struct CalcoloRate {
    std::vector<NuovaRata> righe;
    QString rifiuto;
};
CalcoloRate calcolaRate(vb::Currency daRateizzare, vb::Currency giaInseriti, vb::Currency importoRata,
                        long numeroRate, bool perImporto, vb::Date primaScadenza, const QString& tipo);

// The kind of the rows of a split: "Rata" for the kinds that count toward the
// document's total, otherwise the split instalment's own kind.
QString tipoRateizzazione(const QString& tipo);

} // namespace payments

namespace payments {

// One instalment as the editor writes it.
struct RataEditor {
    long pagId = 0;                  // 0: a new instalment
    long fattId = 0;
    QString movimento;
    vb::Date dataScad;
    vb::Currency importo;            // signed
    QString tipo;
    bool pagata = false;
    vb::Date dataPag;                // written only for a paid instalment
    QString mezPag;
    QString contoBancario;
    QString note;
    bool bloccata = false;
    // A kind (TIPO) and a means (MEZZI_PAGAMENTO) that no row had, added
    // with the instalment when not empty.
    QString nuovoTipo;
    QString nuovoMezzo;
};
// Inserts or updates the instalment, with its new kind and means; the document's "Saldo", locks and
// payment state follow, all in one transaction.
bool salvaRata(const RataEditor& rata, const QString& routine);

// The document's total minus its other "Rata", "Acconto" and "Saldo"
// instalments of the movement, paid or not (pagId left out).
vb::Currency saldoDocumento(long docId, const QString& movimento, long pagId);

} // namespace payments
