#include "register/generation.h"

#include "core/datachanges.h"
#include "core/decoders.h"
#include "core/documenttotals.h"
#include "core/errorreport.h"
#include "core/globals.h"
#include "core/levelgate.h"
#include "core/linkwriters.h"
#include "core/messageboxes.h"
#include "core/numberboxes.h"
#include "core/paymentstate.h"
#include "core/query.h"
#include "core/transactionscope.h"
#include "platform/ado/recordset.h"
#include "platform/vb/error.h"
#include "platform/vb/variant.h"

#include <vector>

namespace registro {

namespace {

const char* const Codici[] = {"F", "N", "R", "B", "P", "O"};

[[noreturn]] void nonTrovato()
{
    throw vb::Error(-2147221503, QStringLiteral("Impossibile trovare il valore dati"), QStringLiteral("frmGenera"));
}

// A column name that can be written into a statement as it is: letters,
// digits and underscores, not starting with a digit.
bool nomeSemplice(const QString& nome)
{
    if (nome.isEmpty() || nome.front().isDigit())
        return false;
    for (const QChar c : nome)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_'))
            return false;
    return true;
}

// The names of a table's columns but FATT_ID, as the schema has them. The
// names are read from the database file and go into the copy's INSERT: a
// name that is no plain identifier (a file made elsewhere) is left out
// rather than written into the statement.
QStringList colonne(const QString& tabella)
{
    ado::Recordset rs = core::queryBound(QStringLiteral("SELECT * FROM ") + tabella + QStringLiteral(" WHERE 0=1"), {});
    QStringList nomi;
    for (int i = 0; i < rs.fieldCount(); ++i) {
        const QString nome = rs.fields(i).name();
        if (nome.compare(QLatin1String("FATT_ID"), Qt::CaseInsensitive) != 0 && nomeSemplice(nome))
            nomi << nome;
    }
    return nomi;
}

void esegui(const QString& sql, const std::vector<vb::Variant>& values)
{
    core::executeBound(sql, values);
}

// The live document with type, account, year and number, other than escluso.
bool numeroOccupato(const QString& tipo, const QString& conto, long anno, long numero)
{
    return !core::valueBound(QStringLiteral("SELECT TOP 1 FATT_ID FROM FATTURE WHERE FATT_NUM=? AND ANNO=? AND TIPO=? AND "
                                            "CONTO_ID=? AND NOT ELIMINATO"),
                             {vb::Variant(numero), vb::Variant(anno), vb::Variant(tipo), vb::Variant(conto)})
                .isEmpty();
}

// The totals a save of the document would store, worked out from its lines
// by the one computation of a document's totals: a source stored under
// another rule gives the new document the totals its lines make.
core::DocumentTotals totaliRighe(long fattId)
{
    ado::Recordset rs = core::queryBound(QStringLiteral("SELECT IMPORTO, IVA FROM DETT_FATTURE WHERE FATT_ID=?"),
                                         {vb::Variant(fattId)});
    std::vector<core::LineAmount> righe;
    for (; !rs.eof(); rs.moveNext())
        righe.push_back({rs.fields(0).value(), rs.fields(1).value()});
    return core::documentTotals(righe);
}


} // namespace

core::NumberRule regolaNumero()
{
    // A box left blank or holding no number asks for one; a number that no
    // document can have (below 1, past the highest, with a part) finds none.
    core::NumberWords words;
    words.blank = words.notANumber = QStringLiteral("Inserire un numero di documento.");
    words.decimals = words.belowMinimum = words.aboveMaximum =
        QStringLiteral("Nessun documento trovato con i valori impostati.");
    return core::NumberRule::wholeNumber(QStringLiteral("Numero"), 1, core::HighestCode, false).saying(words);
}

long posizioneTipo(const QString& tipo)
{
    for (long i = 0; i < 6; ++i)
        if (tipo == QLatin1String(Codici[i]))
            return i;
    return -1;
}

std::optional<Generato> genera(const RichiestaGenerazione& r)
{
    std::optional<Generato> esito;
    // The source as stored: an open window of it saves its changes first, or
    // the generation stops.
    core::DataChange cambio;
    cambio.operazione = QStringLiteral("Genera documento");
    bool preparato = false;
    core::guarded(QStringLiteral("frmGenera_DocGenerato"), [&] {
        if (!levelgate::allowChange())
            return;
        const core::NumberReading numero = core::readNumber(regolaNumero(), r.numero);
        if (numero.refused()) {
            ModDocumenti::MsgErrore(numero.refusal);
            return;
        }
        const long colonnaNuova = posizioneTipo(r.tipoNuovo);
        if (colonnaNuova < 0)
            nonTrovato();
        long sorgente = r.sorgente;
        if (sorgente == 0) {
            // The number is compared as written, blanks included: "07",
            // " 7" or "1.000" is no document's number.
            const vb::Variant trovato = core::valueBound(
                QStringLiteral("SELECT TOP 1 FATT_ID FROM FATTURE WHERE TIPO=? AND CONTO_ID=? AND CSTR(FATT_NUM)=? AND "
                               "DATA_FATT >= ? AND DATA_FATT < ? ORDER BY ELIMINATO DESC, FATT_ID"),
                {vb::Variant(r.tipo), vb::Variant(r.conto), vb::Variant(r.numero),
                 vb::Variant(vb::DateSerial(vb::Year(r.data), vb::Month(r.data), vb::Day(r.data))),
                 vb::Variant(vb::DateSerial(vb::Year(r.data), vb::Month(r.data), vb::Day(r.data) + 1))});
            sorgente = trovato.isNull() || trovato.isEmpty() ? 0 : trovato.toLong();
        }
        if (sorgente > 0)
            cambio.documents = {core::DocumentRef{QStringLiteral("U"), sorgente}};
        if (!core::prepareChange(cambio))
            return;
        preparato = true;
        ado::Recordset origine = core::queryBound(QStringLiteral("SELECT * FROM FATTURE WHERE FATT_ID=?"),
                                                  {vb::Variant(sorgente)});
        if (origine.eof()) {
            ModDocumenti::MsgErrore(QStringLiteral("Nessun documento trovato con i valori impostati."));
            return;
        }
        const auto campo = [&](const char* nome) { return origine.fields(QLatin1String(nome)).value(); };
        const vb::Variant eliminato = campo("ELIMINATO");
        if (!eliminato.isNull() && eliminato.toDouble() != 0) {
            ModDocumenti::MsgErrore(QStringLiteral("Impossibile generare un documento da uno nel cestino."));
            return;
        }
        const QString tipoOrigine = campo("TIPO").toString();
        const QString contoOrigine = campo("CONTO_ID").toString();
        const long anno = campo("ANNO").toLong();
        const vb::Date dataOrigine = campo("DATA_FATT").isNull() ? vb::Date{} : campo("DATA_FATT").toDate();
        // The link rule again, on the source found: a credit note is linked
        // to one invoice only.
        const bool collega = r.collega
                             && ModDocumenti::ControllaTipiDoc(posizioneTipo(tipoOrigine), colonnaNuova, contoOrigine,
                                                               r.contoNuovo, sorgente);
        if (r.collega && !collega) {
            ModDocumenti::MsgErrore(QStringLiteral("Impossibile collegare il documento con quello selezionato."));
            return;
        }
        // The new document keeps the source's year: an account the user
        // chose that has no numbering in that year is told as such, not as
        // a failure of the program.
        if (core::valueBound(QStringLiteral("SELECT TOP 1 ANNO FROM NUMERAZIONE WHERE ANNO=? AND CONTO_ID=?"),
                             {vb::Variant(anno), vb::Variant(r.contoNuovo)})
                .isEmpty()) {
            ModDocumenti::MsgErrore(QStringLiteral("Impossibile generare il documento: il conto ") + r.contoNuovo
                                    + QStringLiteral(" non ha la numerazione dell'anno ") + QString::number(anno)
                                    + QStringLiteral("."));
            return;
        }

        const core::RunningChange running(
            cambio.writing({QStringLiteral("FATTURE"), QStringLiteral("NUMERAZIONE"), QStringLiteral("DETT_FATTURE"),
                            QStringLiteral("PAGAMENTI"), QStringLiteral("DOCTODOC")}));
        core::TransactionScope transazione(ModGlobali::Connessione);
        const QString contatore = QLatin1String(Codici[colonnaNuova]);
        const vb::Variant prossimo = core::valueBound(
            QStringLiteral("SELECT ") + contatore + QStringLiteral(" FROM NUMERAZIONE WHERE ANNO=? AND CONTO_ID=?"),
            {vb::Variant(anno), vb::Variant(r.contoNuovo)});
        if (prossimo.isEmpty())
            nonTrovato();
        Generato g;
        g.numero = prossimo.isNull() ? 1 : prossimo.toLong();
        for (;;) {
            // The number's neighbours among the live documents bound its
            // date; a date that cannot be read stops the generation.
            const QString candidato = QString::number(g.numero);
            const vb::Date precedente = ModDocumenti::CercaDtPrec(r.tipoNuovo, anno, r.contoNuovo, candidato, false);
            const vb::Date successiva = ModDocumenti::CercaDtSucc(r.tipoNuovo, anno, r.contoNuovo, candidato, false);
            const vb::Date giornoOrigine =
                vb::DateSerial(vb::Year(dataOrigine), vb::Month(dataOrigine), vb::Day(dataOrigine));
            if (r.ultimaDataUtile) {
                g.data = precedente;
                g.dataCambiata = false;
            } else if (giornoOrigine.serial < precedente.serial || giornoOrigine.serial > successiva.serial) {
                // The counter may stand behind live numbers: the source's
                // date after the next live document's would break the order.
                g.data = precedente;
                g.dataCambiata = true;
            } else {
                g.data = dataOrigine;
                g.dataCambiata = false;
            }
            if (!numeroOccupato(r.tipoNuovo, r.contoNuovo, vb::Year(g.data), g.numero))
                break;
            ++g.numero;
        }

        // The header: every column of the source but its key, with the new
        // type, account, number and date, always live, and the totals of
        // its lines.
        const core::DocumentTotals totali = totaliRighe(sorgente);
        const QStringList nomi = colonne(QStringLiteral("FATTURE"));
        QStringList segnaposti;
        std::vector<vb::Variant> valori;
        for (const QString& nome : nomi) {
            segnaposti << QStringLiteral("?");
            const QString n = nome.toUpper();
            if (n == QLatin1String("TIPO"))
                valori.push_back(vb::Variant(r.tipoNuovo));
            else if (n == QLatin1String("CONTO_ID"))
                valori.push_back(vb::Variant(r.contoNuovo));
            else if (n == QLatin1String("FATT_NUM"))
                valori.push_back(vb::Variant(g.numero));
            else if (n == QLatin1String("DATA_FATT"))
                valori.push_back(vb::Variant(g.data));
            else if (n == QLatin1String("ELIMINATO"))
                valori.push_back(vb::Variant(false));
            else if (n == QLatin1String("TOT_FATT"))
                valori.push_back(vb::Variant(totali.total().toDouble()));
            else if (n == QLatin1String("IMPONIBILE_IVA"))
                valori.push_back(vb::Variant(totali.taxable.toDouble()));
            else if (n == QLatin1String("IMP_IVA"))
                valori.push_back(vb::Variant(totali.vat.toDouble()));
            else
                valori.push_back(origine.fields(nome).value());
        }
        esegui(QStringLiteral("INSERT INTO FATTURE ([") + nomi.join(QStringLiteral("], [")) + QStringLiteral("]) VALUES (")
                   + segnaposti.join(QStringLiteral(", ")) + QStringLiteral(")"),
               std::move(valori));
        g.id = core::valueBound(QStringLiteral("SELECT MAX(FATT_ID) FROM FATTURE"), {}).toLong();
        esegui(QStringLiteral("UPDATE NUMERAZIONE SET ") + contatore + QStringLiteral("=? WHERE ANNO=? AND CONTO_ID=?"),
               {vb::Variant(g.numero + 1), vb::Variant(anno), vb::Variant(r.contoNuovo)});
        if (!ModPagamenti::AggiornaStatoPag(g.id, ModPagamenti::MovCassa::Entrate))
            return;

        if (collega) {
            const ModDocumenti::DocumentoCollegato vecchio = ModDocumenti::LeggiDocumentoCollegato(sorgente);
            const ModDocumenti::DocumentoCollegato nuovo = ModDocumenti::LeggiDocumentoCollegato(g.id);
            if (vecchio.tipo == QLatin1String("N") || nuovo.tipo == QLatin1String("N")) {
                const ModDocumenti::DocumentoCollegato& nota = vecchio.tipo == QLatin1String("N") ? vecchio : nuovo;
                const ModDocumenti::DocumentoCollegato& portatore = nuovo.tipo == QLatin1String("N") ? vecchio : nuovo;
                ModDocumenti::ScriviRimborso(portatore.id, portatore.data, nota);
            }
            ModDocumenti::ScriviCollegamento(vecchio, nuovo);
        }

        // The lines, every column copied but the document's key.
        const QStringList righe = colonne(QStringLiteral("DETT_FATTURE"));
        esegui(QStringLiteral("INSERT INTO DETT_FATTURE (FATT_ID, [") + righe.join(QStringLiteral("], ["))
                   + QStringLiteral("]) SELECT ?, [") + righe.join(QStringLiteral("], ["))
                   + QStringLiteral("] FROM DETT_FATTURE WHERE FATT_ID=? ORDER BY NRIGA"),
               {vb::Variant(g.id), vb::Variant(sorgente)});
        transazione.commit();
        esito = g;
        cambio.documents.append(core::DocumentRef{QStringLiteral("U"), g.id});
    });
    // The source's window shows its new link; the lists show the new document.
    if (preparato)
        core::changeDone(cambio);
    return esito;
}

} // namespace registro
