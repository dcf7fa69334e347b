#include "core/listinstances.h"

#include "core/toolbars.h"
#include "platform/vb/error.h"

using SceltaDaElenco::Scelta;

#include <QHash>

namespace {

const QString Conteggio = QStringLiteral("Schede trovate: n. ");

IstanzaElenco articoli()
{
    IstanzaElenco i;
    i.nome = QStringLiteral("frmArticoli");
    i.titoli = {QStringLiteral("Codice"), QStringLiteral("Descrizione")};
    i.campi = {QStringLiteral("ART_ID"), QStringLiteral("DESCRIZIONE")};
    i.rigaVuota = QStringLiteral("\t[Nessun articolo presente!]");
    i.conteggio = Conteggio;
    i.cerca = true;
    i.scelta = Scelta::Articolo;
    i.pulsanti = ModToolBar::CaricaIconeArticoli;
    i.guida = 1004;
    i.tagEditor = QStringLiteral("fModArt");
    i.nessunaSelezioneInfo = QStringLiteral("Nessun articolo selezionato.");
    i.nessunaSelezione = QStringLiteral("Nessun articolo selezionato");
    i.titoloModifica = QStringLiteral("Modifica articolo");
    i.titoloElimina = QStringLiteral("Elimine articolo");
    i.domandaIntestazione = QStringLiteral("Articolo corrente:");
    i.domandaCelle = {{QStringLiteral("codice = "), 0}, {QStringLiteral("descrizione = "), 1}};
    i.domanda = QStringLiteral("Eliminare l'articolo selezionato?");
    i.titoloDomanda = QStringLiteral("Elimina articolo");
    return i;
}

IstanzaElenco descrizioniLibere()
{
    IstanzaElenco i;
    i.nome = QStringLiteral("frmDescrLib");
    i.query = QStringLiteral("SELECT* FROM ARTICOLI WHERE TIPOLOGIA=2 ORDER BY ART_ID");
    i.titoli = {QStringLiteral("Codice"), QStringLiteral("Descrizione")};
    i.campi = {QStringLiteral("ART_ID"), QStringLiteral("DESCRIZIONE")};
    i.rigaVuota = QStringLiteral("\t[Nessuna descrizione libera presente!]");
    i.conteggio = Conteggio;
    i.scelta = Scelta::DescrLib;
    i.pulsanti = ModToolBar::CaricaIconeDescr;
    i.guida = 1013;
    i.tagEditor = QStringLiteral("fModDescrLib");
    i.nessunaSelezioneInfo = QStringLiteral("Nessuna descrizione libera selezionata.");
    i.nessunaSelezione = QStringLiteral("Nessuna descrizione libera selezionata");
    i.titoloModifica = QStringLiteral("Modifica descrizione libera");
    i.titoloElimina = QStringLiteral("Elimina descrizione libera");
    i.domandaIntestazione = QStringLiteral("Descrizione libera corrente:");
    i.domandaCelle = {{QStringLiteral("codice = "), 0}, {QStringLiteral("descrizione = "), 1}};
    i.domanda = QStringLiteral("Eliminare la descrizione libera selezionata?");
    i.titoloDomanda = QStringLiteral("Elimina descrizione libera");
    return i;
}

// The three tables of plain descriptions kept through input boxes.
IstanzaElenco descrizioni(const char* nome, const char* query, const char* chiave, Scelta scelta)
{
    IstanzaElenco i;
    i.nome = QLatin1String(nome);
    i.query = QLatin1String(query);
    i.titoli = {QStringLiteral("Codice"), QStringLiteral("Descrizione")};
    i.campi = {QLatin1String(chiave), QStringLiteral("DESCRIZIONE")};
    i.conteggio = Conteggio;
    i.scelta = scelta;
    i.domandaCelle = {{QStringLiteral("Codice = "), 0}, {QStringLiteral("descrizione = "), 1}};
    return i;
}

IstanzaElenco modalitaPagamento()
{
    IstanzaElenco i = descrizioni("frmModalPag", "SELECT* FROM MOD_PAGAMENTO ORDER BY MODPAG_ID", "MODPAG_ID", Scelta::ModalPag);
    i.rigaVuota = QStringLiteral("\t[Nessun elemento presente!]");
    i.pulsanti = ModToolBar::CaricaIconeModPag;
    i.guida = 1025;
    i.nessunaSelezioneInfo = QStringLiteral("Nessuna modalità di pagamento selezionata.");
    i.nessunaSelezione = QStringLiteral("Nessuna modalità di pagamento selezionata");
    i.titoloModifica = QStringLiteral("Modifica modalità di pagamento");
    i.titoloElimina = QStringLiteral("Elimina modalità di pagamento");
    i.domandaIntestazione = QStringLiteral("Modalità di pagamento corrente:");
    i.domanda = QStringLiteral("Eliminare la modalità di pagamento selezionata?");
    i.titoloDomanda = QStringLiteral("Elimina modalità di pagamento");
    return i;
}

IstanzaElenco mezziPagamento()
{
    IstanzaElenco i = descrizioni("frmMezPag", "SELECT* FROM MEZZI_PAGAMENTO ORDER BY MEZ_ID", "MEZ_ID", Scelta::MezPag);
    i.rigaVuota = QStringLiteral("\t[Nessun mezzo di pagamento presente!]");
    i.pulsanti = ModToolBar::CaricaIconeMezPag;
    i.guida = 1024;
    i.nessunaSelezioneInfo = QStringLiteral("Nessun elemento selezionato.");
    i.nessunaSelezione = QStringLiteral("Nessun mezzo di pagamento selezionato");
    i.titoloModifica = QStringLiteral("Modifica mezzo di pagamento");
    i.titoloElimina = QStringLiteral("Elimina mezzo di pagamento");
    i.domandaIntestazione = QStringLiteral("Mezzo di pagamento corrente:");
    i.domanda = QStringLiteral("Eliminare il mezzo di pagamento selezionato?");
    i.titoloDomanda = QStringLiteral("Elimina dati");
    return i;
}

IstanzaElenco consegne()
{
    IstanzaElenco i = descrizioni("frmConsegne", "SELECT* FROM CONSEGNE ORDER BY CONSEGNA_ID", "CONSEGNA_ID", Scelta::Consegna);
    i.rigaVuota = QStringLiteral("\t[Nessun elemento presente!]");
    i.rigaVuotaEliminando = QStringLiteral("\t[Nessuna consegna presente!]");
    i.pulsanti = ModToolBar::CaricaIconeModPag;
    i.guida = 1025;
    i.nessunaSelezioneInfo = QStringLiteral("Nessuna consegna selezionata.");
    i.nessunaSelezione = QStringLiteral("Nessuna consegna selezionata");
    i.titoloModifica = QStringLiteral("Modifica consegna");
    i.titoloElimina = QStringLiteral("Elimina consegna");
    i.domandaIntestazione = QStringLiteral("consegna corrente:");
    i.domanda = QStringLiteral("Eliminare la consegna selezionata?");
    i.titoloDomanda = QStringLiteral("Elimina consegna");
    return i;
}

IstanzaElenco aliquoteIva()
{
    IstanzaElenco i;
    i.nome = QStringLiteral("frmAliquoteIVA");
    i.query = QStringLiteral("SELECT* FROM ALIQUOTE_IVA ORDER BY IVA");
    i.titoli = {QStringLiteral("ID"), QStringLiteral("Aliquota"), QStringLiteral("Descrizione")};
    i.colonne = 4;
    i.campi = {QStringLiteral("IVA_ID"), QStringLiteral("IVA"), QStringLiteral("DESCRIZIONE")};
    i.larghezze = {0, 1000};
    i.centrato = true;
    i.rigaVuota = QStringLiteral("\t\t[Nessuna aliquota IVA presente!]");
    i.conteggio = Conteggio;
    i.colonnaRicerca = 2;
    i.colonnaDescrizione = 2;
    i.colonnaTenuta = 1;
    i.pulsanti = ModToolBar::CaricaIconeAliquote;
    i.guida = 1000;
    i.tagEditor = QStringLiteral("fModAliq");
    i.nessunaSelezioneInfo = QStringLiteral("Nessuna aliquota IVA selezionata.");
    i.nessunaSelezione = QStringLiteral("Nessuna aliquota IVA selezionata");
    i.titoloModifica = QStringLiteral("Modifica aliquota IVA");
    i.titoloElimina = QStringLiteral("Elimina aliquota IVA");
    i.domandaIntestazione = QStringLiteral("Aliquota IVA corrente:");
    i.domandaCelle = {{QStringLiteral("aliquota = "), 1}, {QStringLiteral("descrizione = "), 2}};
    i.domanda = QStringLiteral("Eliminare l'aliquota IVA selezionata?");
    i.titoloDomanda = QStringLiteral("Elimina dati");
    return i;
}

IstanzaElenco utenti()
{
    IstanzaElenco i;
    i.nome = QStringLiteral("frmUtenti");
    // Named columns: the list never reads the password hashes.
    i.query = QStringLiteral("SELECT UTE_ID, LOGIN, LIVELLO FROM UTENTI ORDER BY LOGIN");
    i.titoli = {QStringLiteral("Login"), QStringLiteral("Livello")};
    i.campi = {QStringLiteral("LOGIN"), QStringLiteral("LIVELLO")};
    i.rigaVuota = QStringLiteral("\t[Nessun utente presente!]");
    i.conteggio = Conteggio;
    i.colonnaRicerca = 0;
    i.colonnaDescrizione = 0;
    i.pulsanti = ModToolBar::CaricaIconeUtenti;
    i.guida = 1032;
    i.tagEditor = QStringLiteral("fModUte");
    i.nessunaSelezioneInfo = QStringLiteral("Nessun utente selezionato.");
    i.nessunaSelezione = QStringLiteral("Nessun utente selezionato");
    i.titoloModifica = QStringLiteral("Modifica utente");
    i.titoloElimina = QStringLiteral("Elimina utente");
    i.domandaIntestazione = QStringLiteral("Utente corrente:");
    i.domandaCelle = {{QStringLiteral("Login = "), 0}, {QStringLiteral("Livello = "), 1}};
    i.domanda = QStringLiteral("Eliminare l'utente selezionato?");
    i.titoloDomanda = QStringLiteral("Elimina utente");
    return i;
}

// The list windows of the registry, the places and the accounts: the values
// their windows share with the others; their own texts belong to them.
IstanzaElenco prodotti()
{
    IstanzaElenco i;
    i.nome = QStringLiteral("frmProdotti");
    i.query = QStringLiteral("SELECT* FROM PRODOTTI ORDER BY DESCRIZIONE");
    i.titoli = {QStringLiteral("Codice"), QStringLiteral("Descrizione")};
    i.campi = {QStringLiteral("PROD_ID"), QStringLiteral("DESCRIZIONE")};
    i.rigaVuota = QStringLiteral("\t[Nessun prodotto presente!]");
    i.conteggio = Conteggio;
    i.cerca = true;
    i.scelta = Scelta::Prodotto;
    i.pulsanti = ModToolBar::CaricaIconeProdotti;
    i.guida = 1026;
    i.nessunaSelezioneInfo = QStringLiteral("Nessun prodotto selezionato.");
    i.nessunaSelezione = QStringLiteral("Nessun prodotto selezionato");
    i.titoloModifica = QStringLiteral("Modifica prodotto");
    i.titoloElimina = QStringLiteral("Elimina prodotto");
    i.domandaIntestazione = QStringLiteral("Prodotto corrente:");
    i.domandaCelle = {{QStringLiteral("codice = "), 0}, {QStringLiteral("descrizione = "), 1}};
    i.domanda = QStringLiteral("Eliminare il prodotto selezionato?");
    i.titoloDomanda = QStringLiteral("Elimina prodotto");
    return i;
}

IstanzaElenco anagrafica()
{
    IstanzaElenco i;
    i.nome = QStringLiteral("frmAnagrafica");
    i.titoli = {QStringLiteral("Codice"), QStringLiteral("Nome")};
    i.campi = {QStringLiteral("ALIAS")};
    i.rigaVuota = QStringLiteral("\t[Nessuna anagrafica presente!]");
    i.conteggio = Conteggio;
    i.cerca = true;
    i.scelta = Scelta::Anagrafica;
    i.pulsanti = ModToolBar::CaricaIconeAnag;
    i.guida = 1001;
    i.tagEditor = QStringLiteral("fModAnag");
    i.vociMenu = {QStringLiteral("mnuPopToolboxTrattino5"), QStringLiteral("mnuPopToolboxPagamenti"),
                  QStringLiteral("mnuPopToolboxDocumentiCollegati"), QStringLiteral("mnuPopToolboxRubrica")};
    i.nessunaSelezioneInfo = QStringLiteral("Nessuna anagrafica selezionata.");
    i.nessunaSelezione = QStringLiteral("Nessuna anagrafica selezionata");
    i.titoloModifica = QStringLiteral("Modifica anagrafica");
    i.titoloElimina = QStringLiteral("Elimina anagrafica");
    return i;
}

IstanzaElenco comuni()
{
    IstanzaElenco i;
    i.nome = QStringLiteral("frmComuni");
    i.titoli = {QStringLiteral("Cap"), QStringLiteral("Comune")};
    i.campi = {QStringLiteral("CAP"), QStringLiteral("NOME")};
    i.rigaVuota = QStringLiteral("\t[Nessun comune presente!]");
    i.conteggio = QStringLiteral("Comuni trovati: n. ");
    i.dispariBianche = true;
    i.scelta = Scelta::Comune;
    i.pulsanti = ModToolBar::CaricaIconeComuni;
    i.guida = 1011;
    i.tagEditor = QStringLiteral("fModComuni");
    i.nessunaSelezioneInfo = QStringLiteral("Nessun comune selezionato.");
    return i;
}

IstanzaElenco conti()
{
    IstanzaElenco i;
    i.nome = QStringLiteral("frmConti");
    i.titoli = {QStringLiteral("Codice"), QStringLiteral("Descrizione")};
    i.campi = {QStringLiteral("CONTO_ID"), QStringLiteral("DESCRIZIONE")};
    i.rigaVuota = QStringLiteral("\t[Nessun conto presente!]");
    i.conteggio = Conteggio;
    i.pulsanti = ModToolBar::CaricaIconeConti;
    i.guida = 1012;
    i.tagEditor = QStringLiteral("fModConto");
    return i;
}

const QHash<QString, IstanzaElenco>& tabella()
{
    static const QHash<QString, IstanzaElenco> righe = [] {
        QHash<QString, IstanzaElenco> t;
        for (IstanzaElenco i : {articoli(), descrizioniLibere(), modalitaPagamento(), mezziPagamento(), consegne(),
                                aliquoteIva(), utenti(), prodotti(), anagrafica(), comuni(), conti()})
            t.insert(i.nome, i);
        return t;
    }();
    return righe;
}

} // namespace

const IstanzaElenco& istanzaElenco(const QString& nome)
{
    const auto found = tabella().constFind(nome);
    if (found == tabella().constEnd())
        vb::raise(vb::ErrNo::InvalidProcedureCall);
    return *found;
}
