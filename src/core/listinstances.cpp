/*
 * Builds one IstanzaElenco row per list window and hands it out by window kind. Each list has a
 * function that starts from elenco, directly or through codici or descrizioni, and then sets the
 * fields in which that list differs; a field it leaves alone keeps the default of the struct.
 * tabella gathers the rows into a map on first use, and istanzaElenco looks them up there. Column
 * numbers count from 0 and refer to the order of titoli, so moving a column means changing each
 * number that points to it.
 */
#include "core/listinstances.h"

#include "core/toolbars.h"
#include "platform/vb/error.h"

#include <initializer_list>
#include <map>
#include <utility>

using SceltaDaElenco::Scelta;

namespace {

using Pulsanti = void (*)(widgets::ImageList*, widgets::Toolbar*);
using Celle = std::initializer_list<std::pair<const char*, int>>;

QString testo(const char* utf8)
{
    // The literals hold accented letters, as in "modalità", and are read as UTF-8 whatever the
    // locale of the machine.
    return QString::fromUtf8(utf8);
}

QStringList testi(std::initializer_list<const char*> utf8)
{
    QStringList list;
    for (const char* text : utf8)
        list << testo(text);
    return list;
}

// What every list sets: its name, its titled columns and the fields they
// show, the empty-list row, the count label, its toolbar and help topic.
IstanzaElenco elenco(WindowKind tipo, std::initializer_list<const char*> titoli,
                     std::initializer_list<const char*> campi, const char* rigaVuota, Pulsanti pulsanti, long guida,
                     const char* conteggio = "Schede trovate: n. ")
{
    IstanzaElenco i;
    i.tipo = tipo;
    // Derived from the kind, so that the name and the key of the map cannot disagree.
    i.nome = windowkinds::name(tipo);
    i.titoli = testi(titoli);
    i.campi = testi(campi);
    i.rigaVuota = testo(rigaVuota);
    i.conteggio = testo(conteggio);
    i.pulsanti = pulsanti;
    i.guida = guida;
    return i;
}

// The lists of codes and descriptions.
IstanzaElenco codici(WindowKind tipo, const char* chiave, const char* rigaVuota, Pulsanti pulsanti, long guida)
{
    // The key goes in column 0 and the description in column 1, which is what the defaults of
    // colonnaRicerca, colonnaDescrizione and colonnaTenuta expect. A list with another layout has
    // to set those three itself.
    return elenco(tipo, {"Codice", "Descrizione"}, {chiave, "DESCRIZIONE"}, rigaVuota, pulsanti, guida);
}

// The refusals when no row is selected: the information box of Toolbar, the
// error box of Modifica and Elimina and their titles.
void rifiuti(IstanzaElenco& i, const char* info, const char* errore, const char* titoloModifica,
             const char* titoloElimina)
{
    // Two separate texts, because a list may word them differently: mezziPagamento says "Nessun
    // elemento selezionato." in one and names the means of payment in the other.
    i.nessunaSelezioneInfo = testo(info);
    i.nessunaSelezione = testo(errore);
    i.titoloModifica = testo(titoloModifica);
    i.titoloElimina = testo(titoloElimina);
}

// The deletion question: its first line, the labelled cells, the question
// and its title.
void domanda(IstanzaElenco& i, const char* intestazione, Celle celle, const char* domanda, const char* titolo)
{
    i.domandaIntestazione = testo(intestazione);
    // Emptied first, so that a second call replaces the cells instead of adding to them.
    i.domandaCelle.clear();
    for (const auto& [etichetta, colonna] : celle)
        i.domandaCelle.append({testo(etichetta), colonna});
    i.domanda = testo(domanda);
    i.titoloDomanda = testo(titolo);
}

// The array behind an initializer_list lives only as long as the list object first made from the
// braces, and copies share it. Being a namespace constant, this one stays valid for every builder
// that passes it on.
const Celle CodiceEDescrizione = {{"codice = ", 0}, {"descrizione = ", 1}};

IstanzaElenco articoli()
{
    // query stays empty here, unlike in the lists whose SELECT is fixed.
    IstanzaElenco i = codici(WindowKind::frmArticoli, "ART_ID", "\t[Nessun articolo presente!]",
                             ModToolBar::CaricaIconeArticoli, 1004);
    i.tabella = testo("ARTICOLI");
    i.cerca = true;
    i.scelta = Scelta::Articolo;
    i.tagEditor = testo("fModArt");
    rifiuti(i, "Nessun articolo selezionato.", "Nessun articolo selezionato", "Modifica articolo", "Elimine articolo");
    domanda(i, "Articolo corrente:", CodiceEDescrizione, "Eliminare l'articolo selezionato?", "Elimina articolo");
    return i;
}

IstanzaElenco descrizioniLibere()
{
    IstanzaElenco i = codici(WindowKind::frmDescrLib, "ART_ID", "\t[Nessuna descrizione libera presente!]",
                             ModToolBar::CaricaIconeDescr, 1013);
    i.tabella = testo("ARTICOLI");
    // Free descriptions share the ARTICOLI table with the articles, so the condition on TIPOLOGIA
    // is what keeps other articles out of this list.
    i.query = testo("SELECT* FROM ARTICOLI WHERE TIPOLOGIA=2 ORDER BY ART_ID");
    i.scelta = Scelta::DescrLib;
    i.tagEditor = testo("fModDescrLib");
    rifiuti(i, "Nessuna descrizione libera selezionata.", "Nessuna descrizione libera selezionata",
            "Modifica descrizione libera", "Elimina descrizione libera");
    domanda(i, "Descrizione libera corrente:", CodiceEDescrizione, "Eliminare la descrizione libera selezionata?",
            "Elimina descrizione libera");
    return i;
}

// The three tables of plain descriptions kept through input boxes.
IstanzaElenco descrizioni(WindowKind tipo, const char* query, const char* chiave, Scelta scelta, const char* rigaVuota,
                          Pulsanti pulsanti, long guida)
{
    // tagEditor is left empty, the value that stands for input boxes. The callers add the table
    // name and the texts.
    IstanzaElenco i = codici(tipo, chiave, rigaVuota, pulsanti, guida);
    i.query = testo(query);
    i.scelta = scelta;
    return i;
}

// Differs from CodiceEDescrizione only in the capital letter of the first label; the columns are
// the same.
const Celle CodiceEDescrizioneMaiuscolo = {{"Codice = ", 0}, {"descrizione = ", 1}};

IstanzaElenco modalitaPagamento()
{
    IstanzaElenco i =
        descrizioni(WindowKind::frmModalPag, "SELECT* FROM MOD_PAGAMENTO ORDER BY MODPAG_ID", "MODPAG_ID",
                    Scelta::ModalPag, "\t[Nessun elemento presente!]", ModToolBar::CaricaIconeModPag, 1025);
    i.tabella = testo("MOD_PAGAMENTO");
    rifiuti(i, "Nessuna modalità di pagamento selezionata.", "Nessuna modalità di pagamento selezionata",
            "Modifica modalità di pagamento", "Elimina modalità di pagamento");
    domanda(i, "Modalità di pagamento corrente:", CodiceEDescrizioneMaiuscolo,
            "Eliminare la modalità di pagamento selezionata?", "Elimina modalità di pagamento");
    return i;
}

IstanzaElenco mezziPagamento()
{
    IstanzaElenco i =
        descrizioni(WindowKind::frmMezPag, "SELECT* FROM MEZZI_PAGAMENTO ORDER BY MEZ_ID", "MEZ_ID", Scelta::MezPag,
                    "\t[Nessun mezzo di pagamento presente!]", ModToolBar::CaricaIconeMezPag, 1024);
    i.tabella = testo("MEZZI_PAGAMENTO");
    rifiuti(i, "Nessun elemento selezionato.", "Nessun mezzo di pagamento selezionato", "Modifica mezzo di pagamento",
            "Elimina mezzo di pagamento");
    domanda(i, "Mezzo di pagamento corrente:", CodiceEDescrizioneMaiuscolo,
            "Eliminare il mezzo di pagamento selezionato?", "Elimina dati");
    return i;
}

IstanzaElenco consegne()
{
    // Shares its toolbar builder and its help topic with modalitaPagamento, so a change to either
    // of them shows in both windows.
    IstanzaElenco i =
        descrizioni(WindowKind::frmConsegne, "SELECT* FROM CONSEGNE ORDER BY CONSEGNA_ID", "CONSEGNA_ID",
                    Scelta::Consegna, "\t[Nessun elemento presente!]", ModToolBar::CaricaIconeModPag, 1025);
    i.tabella = testo("CONSEGNE");
    // The empty list reads "Nessun elemento presente!" when loaded, but this text after its last
    // row is deleted.
    i.rigaVuotaEliminando = testo("\t[Nessuna consegna presente!]");
    rifiuti(i, "Nessuna consegna selezionata.", "Nessuna consegna selezionata", "Modifica consegna",
            "Elimina consegna");
    domanda(i, "consegna corrente:", CodiceEDescrizioneMaiuscolo, "Eliminare la consegna selezionata?",
            "Elimina consegna");
    return i;
}

IstanzaElenco aliquoteIva()
{
    // The two leading tabs skip columns 0 and 1, so the empty-list text lands under the
    // description in column 2; lists with two columns need a single tab.
    IstanzaElenco i =
        elenco(WindowKind::frmAliquoteIVA, {"ID", "Aliquota", "Descrizione"}, {"IVA_ID", "IVA", "DESCRIZIONE"},
               "\t\t[Nessuna aliquota IVA presente!]", ModToolBar::CaricaIconeAliquote, 1000);
    i.tabella = testo("ALIQUOTE_IVA");
    i.query = testo("SELECT* FROM ALIQUOTE_IVA ORDER BY IVA");
    // Three titled columns and the untitled filler; the default of 3 fits the lists with two
    // titles.
    i.colonne = 4;
    // Width 0 hides the ID while its value stays in column 0; the rate next to it gets 1000 twips.
    i.larghezze = {0, 1000};
    i.centrato = true;
    // The description sits in column 2 here, so both comparisons move there from their default of
    // 1.
    i.colonnaRicerca = 2;
    i.colonnaDescrizione = 2;
    // The rate, which is also the column the query sorts by, rather than the hidden ID.
    i.colonnaTenuta = 1;
    i.tagEditor = testo("fModAliq");
    rifiuti(i, "Nessuna aliquota IVA selezionata.", "Nessuna aliquota IVA selezionata", "Modifica aliquota IVA",
            "Elimina aliquota IVA");
    domanda(i, "Aliquota IVA corrente:", {{"aliquota = ", 1}, {"descrizione = ", 2}},
            "Eliminare l'aliquota IVA selezionata?", "Elimina dati");
    return i;
}

IstanzaElenco utenti()
{
    // UTE_ID is selected by the query but is not among the fields shown, so the grid has only the
    // login and the level.
    IstanzaElenco i = elenco(WindowKind::frmUtenti, {"Login", "Livello"}, {"LOGIN", "LIVELLO"},
                             "\t[Nessun utente presente!]", ModToolBar::CaricaIconeUtenti, 1032);
    i.tabella = testo("UTENTI");
    // Named columns: the list never reads the password hashes.
    i.query = testo("SELECT UTE_ID, LOGIN, LIVELLO FROM UTENTI ORDER BY LOGIN");
    // The login is in column 0, so the search and the comparison after a save must look there; the
    // default of 1 would compare levels.
    i.colonnaRicerca = 0;
    i.colonnaDescrizione = 0;
    i.tagEditor = testo("fModUte");
    rifiuti(i, "Nessun utente selezionato.", "Nessun utente selezionato", "Modifica utente", "Elimina utente");
    domanda(i, "Utente corrente:", {{"Login = ", 0}, {"Livello = ", 1}}, "Eliminare l'utente selezionato?",
            "Elimina utente");
    return i;
}

// The list windows of the registry, the places and the accounts: the values
// their windows share with the others; their own texts belong to them.
IstanzaElenco prodotti()
{
    IstanzaElenco i = codici(WindowKind::frmProdotti, "PROD_ID", "\t[Nessun prodotto presente!]",
                             ModToolBar::CaricaIconeProdotti, 1026);
    i.tabella = testo("PRODOTTI");
    // Sorted by description, the column the default colonnaRicerca points to, and not by the code
    // as the payment lists are.
    i.query = testo("SELECT* FROM PRODOTTI ORDER BY DESCRIZIONE");
    i.cerca = true;
    i.titoloRicerca = testo("Trova");
    i.scelta = Scelta::Prodotto;
    rifiuti(i, "Nessun prodotto selezionato.", "Nessun prodotto selezionato", "Modifica prodotto", "Elimina prodotto");
    domanda(i, "Prodotto corrente:", CodiceEDescrizione, "Eliminare il prodotto selezionato?", "Elimina prodotto");
    return i;
}

IstanzaElenco anagrafica()
{
    // Two titles but a single field: campi is shorter than titoli here, so code that walks both
    // must not assume equal lengths.
    IstanzaElenco i = elenco(WindowKind::frmAnagrafica, {"Codice", "Nome"}, {"ALIAS"},
                             "\t[Nessuna anagrafica presente!]", ModToolBar::CaricaIconeAnag, 1001);
    i.tabella = testo("ANAGRAFICA");
    i.cerca = true;
    i.titoloRicerca = testo("Trova nome");
    i.scelta = Scelta::Anagrafica;
    i.tagEditor = testo("fModAnag");
    i.vociMenu = testi({"mnuPopToolboxTrattino5", "mnuPopToolboxPagamenti", "mnuPopToolboxDocumentiCollegati",
                        "mnuPopToolboxRubrica"});
    rifiuti(i, "Nessuna anagrafica selezionata.", "Nessuna anagrafica selezionata", "Modifica anagrafica",
            "Elimina anagrafica");
    return i;
}

IstanzaElenco comuni()
{
    // The last argument replaces the default count label, "Schede trovate: n. ".
    IstanzaElenco i = elenco(WindowKind::frmComuni, {"Cap", "Comune"}, {"CAP", "NOME"}, "\t[Nessun comune presente!]",
                             ModToolBar::CaricaIconeComuni, 1011, "Comuni trovati: n. ");
    i.dispariBianche = true;
    i.scelta = Scelta::Comune;
    i.tagEditor = testo("fModComuni");
    // Set directly instead of through rifiuti, so the error box text and the titles of Modifica
    // and Elimina stay empty for this list.
    i.nessunaSelezioneInfo = testo("Nessun comune selezionato.");
    return i;
}

IstanzaElenco conti()
{
    // Neither tabella nor query is set, so deletions in this list name no table.
    IstanzaElenco i =
        codici(WindowKind::frmConti, "CONTO_ID", "\t[Nessun conto presente!]", ModToolBar::CaricaIconeConti, 1012);
    i.tagEditor = testo("fModConto");
    rifiuti(i, "Nessun conto selezionato.", "Nessun conto selezionato", "Modifica conto", "Elimina conto");
    return i;
}

const std::map<WindowKind, IstanzaElenco>& tabella()
{
    // Built on the first call and then kept unchanged until the program ends, which keeps the
    // references returned by istanzaElenco valid.
    static const std::map<WindowKind, IstanzaElenco> righe = [] {
        std::map<WindowKind, IstanzaElenco> t;
        // A new builder must be added to this list, or the lookup of its kind raises. If two rows
        // had the same kind, emplace would keep the first and drop the second. Reading *i.tipo
        // needs a kind, which elenco sets in every row.
        for (IstanzaElenco i : {articoli(), descrizioniLibere(), modalitaPagamento(), mezziPagamento(), consegne(),
                                aliquoteIva(), utenti(), prodotti(), anagrafica(), comuni(), conti()})
            t.emplace(*i.tipo, i);
        return t;
    }();
    return righe;
}

} // namespace

const IstanzaElenco& istanzaElenco(WindowKind tipo)
{
    const auto found = tabella().find(tipo);
    // The error leaves the function, so the row below is read only when the kind was found.
    if (found == tabella().end())
        vb::raise(vb::ErrNo::InvalidProcedureCall);
    return found->second;
}
