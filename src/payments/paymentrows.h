#pragma once

#include "core/query.h"
#include "platform/vb/currency.h"
#include "platform/vb/variant.h"

#include <QStringList>
#include <vector>

// The rows of the payments list read from its query, their status pictures,
// the totals panel and the sort order, without widgets.
namespace payments {

// Grid columns of the list.
enum Colonna {
    ColPagId = 0, ColIdDoc, ColStatus, ColMovimento, ColTipoDoc, ColContoDoc, ColNumeroDoc, ColDataDoc, ColTotaleDoc,
    ColDataScad, ColImportoScad, ColTipoScad, ColDataPag, ColCliente, ColNote, ColMezzo, ColContoBancario,
    NumeroColonne
};

// One row of the list: an instalment with its document, or a document
// without instalments (every instalment field Null).
struct RigaPagamento {
    vb::Variant pagId, fattId, dataScad, importoScad, tipoDescr, pagato, dataPag, mezPag, contoBancario, note,
        bloccato, ncId;
    vb::Variant tipo, fattNum, contoId, dataFatt, totFatt, movimento, idDoc, alias, nome, cognome, ragioneSociale;
    int immagine = 0;   // the status picture's resource id, 0 for none

    // The value of a column of the query by its name (the sort keys).
    const vb::Variant& valore(const QString& column) const;
    // The 17 texts of the grid's row.
    QStringList celle() const;
};

// The flags of a status picture and its resource id (97 to 107, 0 none).
struct StatoRata {
    bool pagata = false;
    bool scaduta = false;
    bool bloccata = false;
    bool incoerente = false;
};
int immagineStato(const StatoRata& stato);

// The rows of query, each instalment with its picture. The sums that tell an
// inconsistent document come from one aggregate query, not one per row.
std::vector<RigaPagamento> leggiRighe(const core::BoundQuery& query);

// The fifteen boxes of the totals panel.
struct TotaliPagamenti {
    vb::Currency documenti, documentiRiscossi, documentiResidui;
    vb::Currency interessi, interessiRiscossi, interessiResidui;
    vb::Currency rimborsi, rimborsiRiscossi, rimborsiResidui;
    vb::Currency altro, altroRiscossi, altroResidui;
    vb::Currency importi, riscosso, residuo;
};
TotaliPagamenti calcolaTotali(const std::vector<RigaPagamento>& righe);

// The default sort order and its description.
QString ordinePredefinito();
QString descrizioneOrdinePredefinito();
// A click on the heading of column: its key made the first of the order
// and its label the first line of the description; a second click takes both
// away again and gives back the default order behind the keys still clicked
// (core/headingsort.h; column 2 changes neither).
void cambiaOrdine(int column, QString& ordine, QString& descrizione);
// The key of a column, empty for the status column.
QString chiaveColonna(int column);
// Sorts righe by the keys of ordine ("KEY, KEY"), each ascending; stable,
// so an empty order keeps the query's order.
void ordina(std::vector<RigaPagamento>& righe, const QString& ordine);

} // namespace payments
