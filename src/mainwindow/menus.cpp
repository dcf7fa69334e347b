/*
 * Turns a table of rows into the main window's menus and finds the resulting items by name. build
 * stores the bar, the icon folder and the click handler, records every name, then has addRows walk
 * the table down to PopMenu. The rows after it stay unbuilt until item or menu misses a name and
 * calls addPopups. Those lookups are const, so the hashes and the index they fill are mutable.
 * build must come first, since addRows uses the bar, folder and handler it stores. A filter on the
 * bar holds back the Alt letters of hidden menus.
 */
#include "mainwindow/menus.h"

#include "core/icons.h"

#include <QAction>
#include <QEvent>
#include <QFile>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QShortcutEvent>
#include <algorithm>

namespace mainwindow {

namespace {

// Bit flags for Row::start: addRows tests Hidden and Disabled with &, so 3 would make an item both
// hidden and greyed. A further state needs the next free bit, 4.
enum Start { Shown = 0, Hidden = 1, Disabled = 2 };

// The bar takes the Alt letter of every menu it holds, hidden ones too, and
// would open a hidden menu on its letter. This lets a letter through only
// when a shown menu of the bar bears it.
class ShownMenuLetters : public QObject {
public:
    // The bar is the parent, so the filter is deleted with it and build need not keep a pointer.
    explicit ShownMenuLetters(QMenuBar* bar) : QObject(bar) { bar->installEventFilter(this); }

    // Returning true stops an event before the bar sees it; false lets it go on. watched is cast
    // without a check because the constructor installs the filter on a QMenuBar and nowhere else.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The Alt letters arrive as Shortcut events; everything else passes untouched.
        if (event->type() != QEvent::Shortcut)
            return false;
        // The event bears the whole key, Alt+D for instance, and QKeySequence::mnemonic makes the
        // same form from a caption: "&Documento" gives Alt+D and "S&tampe" gives Alt+T. "PopMenu"
        // has no & mark and gives an empty sequence, which equals no letter.
        const QKeySequence key = static_cast<QShortcutEvent*>(event)->key();
        // Visibility is read at each key press, so a menu shown or hidden later needs no notice
        // here. With mnuDocumento hidden, as at start, Alt+D finds no shown match and the loop
        // runs out; once the menu is shown, the same key returns false.
        for (QAction* menu : static_cast<QMenuBar*>(watched)->actions())
            if (menu->isVisible() && QKeySequence::mnemonic(menu->text()) == key)
                return false;
        // No shown menu bears the letter, so the event ends here.
        return true;
    }
};

// One item of the menu tree: its depth (0 a menu of the bar), name, caption,
// state at start and menu icon. An item followed by deeper ones is a
// submenu.
struct Row {
    // At most one more than the row before, as addRows hangs an item on the last open menu. A row
    // of depth 0 needs a deeper row after it: without one it would be taken for a command, and
    // addRows would have no parent to add it to.
    int depth;
    // The key of items_ and menus_, so it must be unique in the tree: a second insert under the
    // same name would replace the first item in the lookups. Read as Latin-1.
    const char* name;
    // Read as UTF-8, because some captions hold accented letters. A & marks the letter after it,
    // && shows a single &, and "-" alone makes a separator.
    const char* caption;
    // An int and not a Start, so that flags can be joined with |. It is applied once, when the
    // item is made.
    int start = Shown;
    // The picture's file name without folder and ".png"; nullptr leaves the item without one. The
    // row of a submenu may have a picture too, as mnuPopToolboxCategorie does.
    const char* icon = nullptr;
};

// The menu tree in its order.
const Row Tree[] = {
    {0, "mnuFile", "&File"},
    {1, "mnuFileNuovo", "&Nuovo...", Shown, "nuovo"},
    {1, "mnuFileApri", "&Apri...", Shown, "apri"},
    {1, "mnuFileSalva", "&Salva", Shown, "salva"},
    {1, "mnuFileChiudi", "&Chiudi"},
    {1, "mnuFileTrattino1", "-"},
    {1, "mnuFileEsci", "&Esci", Shown, "uscita"},

    {0, "mnuModifica", "&Modifica"},
    {1, "mnuModificaModifica", "&Modifica", Shown, "modifica"},
    {1, "mnuModificaElimina", "&Elimina", Shown, "elimina"},
    {1, "mnuModificaFiltroDoc", "Filtro &documenti"},
    {2, "mnuModificaFiltroDocAttiva", "&Attiva...", Shown, "filtro"},
    {2, "mnuModificaFiltroDocDisattiva", "&Disattiva", Disabled, "annullafiltro"},
    {1, "mnuModificaFiltroPag", "Filtro &pagamenti"},
    {2, "mnuModificaFiltroPagAttiva", "&Attiva...", Shown, "filtro"},
    {2, "mnuModificaFiltroPagDisattiva", "&Disattiva", Disabled, "annullafiltro"},

    {0, "mnuStampe", "S&tampe"},
    {1, "mnuStampeDocumenti", "&Documenti...", Shown, "stampa"},
    {1, "mnuStampePagamenti", "&Pagamenti...", Shown, "stampa"},
    {1, "mnuStampeClienti", "&Clienti && Fornitori...", Shown, "stampa"},
    {1, "mnuStampeArchivi", "A&rchivi && Tabelle...", Shown, "stampa"},

    {0, "mnuStrumenti", "&Strumenti"},
    {1, "mnuStrumentiImpostazioni", "&Impostazioni programma..."},
    {1, "mnuStrumentiManutenzione", "&Manutenzione database..."},
    {1, "mnuStrumentiGestAnni", "Crea &anno..."},
    {1, "mnuStrumentiCambia", "&Cambia database..."},
    {1, "mnuStrumentiProtezione", "&Protezione programma..."},
    {1, "mnuStrumentiIntestazione", "In&testazione report..."},
    {1, "mnuStrumentiGestione", "&Gestione numerazione..."},
    {2, "mnuStrumentiGestioneRiempi", "&Riempi vuoti nella numerazione documenti..."},
    {2, "mnuStrumentiGestioneCambiaNum", "&Cambia numero documento..."},
    {2, "mnuStrumentiGestioneSposta", "&Sposta documento su conto..."},
    {1, "mnuStrumentiCestino", "Cesti&no..."},
    {1, "mnuStrumentiAnalisi", "Ana&lisi anomalie...", Shown, "trova"},
    {1, "mnuStrumentiScadenzario", "&Scadenzario...", Shown, "scadenzario"},
    {1, "mnuStrumentiRiepilogo", "&Riepilogo Iva...", Shown, "tabelle"},

    {0, "mnuDocumento", "&Documento", Hidden},
    {1, "mnuDocumentoCambiaAnagrafica", "&Cambia anagrafica...", Shown, "anagrafica"},
    {1, "mnuDocumentoCambiaIndirizzo", "Cambia &indirizzo..."},
    {1, "mnuDocumentoCambiaModalitaPagamento", "Cambia &Modalità di pagamento...", Shown, "pagamenti"},
    {1, "mnuDocumentoApplicaModalitaPagamento", "&Applica modalità di pagamento cliente"},
    {1, "mnuDocumentoTrattino2", "-"},
    {1, "mnuDocumentoDettaglio", "&Dettaglio"},
    {2, "mnuDocumentoDettaglioAggiungi", "&Aggiungi...", Shown, "nuovo"},
    {2, "mnuDocumentoDettaglioModifica", "&Modifica...", Shown, "modifica"},
    {2, "mnuDocumentoDettaglioElimina", "&Elimina", Shown, "elimina"},
    {2, "mnuDocumentoDettaglioTrattino1", "-"},
    {2, "mnuDocumentoDettaglioImposta", "Imposta articolo &generico", Shown, "art100"},
    {2, "mnuDocumentoDettaglioScegliArticolo", "Scegli articolo &specifico...", Shown, "articoli"},
    {2, "mnuDocumentoDettaglioScegliDescrizione", "Scegli &descrizione libera...", Shown, "descrlib"},
    {2, "mnuDocumentoDettaglioApplicaSconto", "A&pplica sconto cliente"},
    {2, "mnuDocumentoDettaglioCalcola", "Ca&lcola % di sconto...", Shown, "calcola"},
    {2, "mnuDocumentoDettaglioCaricaRiga", "&Carica riga da documento collegato...", Shown, "incolla"},
    {1, "mnuDocumentoTrattino3", "-"},
    {1, "mnuDocumentoPagamenti", "&Pagamenti...", Shown, "pagamenti"},
    {1, "mnuDocumentoDocumentiCollegati", "Documenti c&ollegati..."},
    {1, "mnuDocumentoCollega", "Co&llega documento...", Shown, "collega"},
    {1, "mnuDocumentoScollega", "&Scollega documento..."},
    {1, "mnuDocumentoGenera", "&Genera..."},
    {1, "mnuDocumentoAllegaFile", "&File allegati..."},

    {0, "mnuAnagrafica", "&Anagrafica", Hidden},
    {1, "mnuAnagraficaCategorie", "&Categorie"},
    {2, "mnuAnagraficaCategorieCategorie", "Categorie", Hidden},
    {2, "mnuAnagraficaCategorieTrattino1", "-", Hidden},
    {2, "mnuAnagraficaCategorieTutte", "&Tutte"},
    {2, "mnuAnagraficaCategorieTrattino2", "-"},
    {2, "mnuAnagraficaCategorieClienti", "&Clienti"},
    {2, "mnuAnagraficaCategorieFornitori", "&Fornitori"},
    {2, "mnuAnagraficaCategorieVettori", "&Vettori"},
    {2, "mnuAnagraficaCategoriePersonale", "&Personale"},
    {2, "mnuAnagraficaCategorieAltro", "&Altro"},
    {2, "mnuAnagraficaCategorieTrattino3", "-", Hidden},
    {2, "mnuAnagraficaCategorieAnnulla", "Annulla", Hidden},
    {1, "mnuAnagraficaPagamenti", "&Pagamenti...", Shown, "pagamenti"},
    {1, "mnuAnagraficaDocumentiCollegati", "&Documenti collegati..."},
    {1, "mnuAnagraficaVisRubrica", "&Rubrica...", Shown, "rubrica"},
    {1, "mnuAnagraficaTrattino1", "-"},
    {1, "mnuAnagraficaGeneraID", "&Genera ID"},
    {1, "mnuAnagraficaModificaID", "&Modifica ID"},
    {1, "mnuAnagraficaSelezionaComune", "&Seleziona comune..."},
    {1, "mnuAnagraficaScegliModalitaPagamento", "Sceg&li modalità di pagamento predefinita..."},
    {1, "mnuAnagraficaTrattino2", "-"},
    {1, "mnuAnagraficaRecapito", "Recapi&to"},
    {2, "mnuAnagraficaRecapitoRecapito", "Recapito", Hidden},
    {2, "mnuAnagraficaRecapitoTrattino0", "-", Hidden},
    {2, "mnuAnagraficaRecapitoNuovo", "&Nuovo", Shown, "nuovo"},
    {2, "mnuAnagraficaRecapitoModifica", "&Modifica", Shown, "modifica"},
    {2, "mnuAnagraficaRecapitoElimina", "&Elimina", Shown, "elimina"},
    {2, "mnuAnagraficaRecapitoTrattino1", "-"},
    {2, "mnuAnagraficaRecapitoOk", "&Ok", Shown, "salva"},
    {2, "mnuAnagraficaRecapitoAnnulla", "&Annulla"},
    {2, "mnuAnagraficaRecapitoTrattino2", "-", Hidden},
    {2, "mnuAnagraficaRecapitoAnnullaPop", "Annulla", Hidden},
    {1, "mnuAnagraficaTrattino3", "-"},
    {1, "mnuAnagraficaRubrica", "Ru&brica"},
    {2, "mnuAnagraficaRubricaRubrica", "Rubrica", Hidden},
    {2, "mnuAnagraficaRubricaTrattino0", "-", Hidden},
    {2, "mnuAnagraficaRubricaNuovo", "&Nuovo", Shown, "nuovo"},
    {2, "mnuAnagraficaRubricaModifica", "&Modifica", Shown, "modifica"},
    {2, "mnuAnagraficaRubricaElimina", "&Elimina", Shown, "elimina"},
    {2, "mnuAnagraficaRubricaTrattino1", "-"},
    {2, "mnuAnagraficaRubricaOk", "&Ok", Shown, "salva"},
    {2, "mnuAnagraficaRubricaAnnulla", "&Annulla"},
    {2, "mnuAnagraficaRubricaTrattino2", "-", Hidden},
    {2, "mnuAnagraficaRubricaAnnullaPop", "Annulla", Hidden},
    {1, "mnuAnagraficaTrattino4", "-"},
    {1, "mnuAnagraficaProdotti", "Pr&odotti"},
    {2, "mnuAnagraficaProdottiProdotti", "Prodotti", Hidden},
    {2, "mnuAnagraficaProdottiTrattino0", "-", Hidden},
    {2, "mnuAnagraficaProdottiNuovo", "&Nuovo", Shown, "nuovo"},
    {2, "mnuAnagraficaProdottiElimina", "&Elimina", Shown, "elimina"},
    {2, "mnuAnagraficaProdottiTrattino2", "-", Hidden},
    {2, "mnuAnagraficaProdottiAnnullaPop", "Annulla", Hidden},

    {0, "mnuPagamenti", "&Pagamenti", Hidden},
    {1, "mnuPagamentiPagamenti", "Pagamenti"},
    {1, "mnuPagamentiTrattino1", "-", Hidden},
    {1, "mnuPagamentiNuovo", "&Nuovo...", Hidden, "nuovo"},
    {1, "mnuPagamentiModifica", "&Modifica...", Hidden, "modifica"},
    {1, "mnuPagamentiElimina", "&Elimina", Hidden, "elimina"},
    {1, "mnuPagamentiTrattino2", "-", Hidden},
    {1, "mnuPagamentiRateizza", "&Rateizza..."},
    {1, "mnuPagamentiUnifica", "&Unifica..."},
    {1, "mnuPagamentiPaga", "&Paga", Shown, "pagamenti"},
    {1, "mnuPagamentiAnnullaPaga", "&Annulla pagamento"},
    {1, "mnuPagamentiTrattino4", "-"},
    {1, "mnuPagamentiVisDoc", "Visualizza documento..."},
    {1, "mnuPagamentiTrattino5", "-", Hidden},
    {1, "mnuPagamentiAnnulla", "Annulla", Hidden},

    {0, "mnuFinestra", "Fi&nestra"},
    {1, "mnuFinestraRiduci", "Riduci tutto a &icone"},

    {0, "mnuInformazioni", "&?"},
    {1, "mnuInformazioniGuida", "&Guida..."},
    {1, "mnuInformazioniInformazioniProgramma", "&Informazioni programma..."},
    {1, "mnuInformazioniNarb", "&Narb s.r.l."},

    {0, "mnuPop", "PopMenu", Hidden},
    {1, "mnuPopComuni", "Comuni"},
    {2, "mnuPopComuniComuni", "Comuni"},
    {2, "mnuPopComuniTrattino1", "-"},
    {2, "mnuPopComuniRicarica", "&Ricarica", Shown, "ricarica"},
    {2, "mnuPopComuniTrattino2", "-"},
    {2, "mnuPopComuniNuovo", "&Nuovo...", Shown, "nuovo"},
    {3, "mnuPopComuniNuovoNuovo", "Nuovo"},
    {3, "mnuPopComuniNuovoTrattino1", "-"},
    {3, "mnuPopComuniNuovoPaese", "&Paese"},
    {3, "mnuPopComuniNuovoRegione", "&Regione"},
    {3, "mnuPopComuniNuovoProvincia", "P&rovincia"},
    {3, "mnuPopComuniNuovoComune", "&Comune"},
    {3, "mnuPopComuniNuovoTrattino2", "-"},
    {3, "mnuPopComuniNuovoAnnulla", "Annulla"},
    {2, "mnuPopComuniModifica", "&Modifica...", Shown, "modifica"},
    {3, "mnuPopComuniModificaModifica", "Modifica"},
    {3, "mnuPopComuniModificaTrattino1", "-"},
    {3, "mnuPopComuniModificaPaese", "&Paese"},
    {3, "mnuPopComuniModificaRegione", "&Regione"},
    {3, "mnuPopComuniModificaProvincia", "P&rovincia"},
    {3, "mnuPopComuniModificaComune", "&Comune"},
    {3, "mnuPopComuniModificaTrattino2", "-"},
    {3, "mnuPopComuniModificaAnnulla", "Annulla"},
    {2, "mnuPopComuniElimina", "&Elimina", Shown, "elimina"},
    {3, "mnuPopComuniEliminaElimina", "Elimina"},
    {3, "mnuPopComuniEliminaTrattino1", "-"},
    {3, "mnuPopComuniEliminaPaese", "&Paese"},
    {3, "mnuPopComuniEliminaRegione", "&Regione"},
    {3, "mnuPopComuniEliminaProvincia", "P&rovincia"},
    {3, "mnuPopComuniEliminaComune", "&Comune"},
    {3, "mnuPopComuniEliminaTrattino2", "-"},
    {3, "mnuPopComuniEliminaAnnulla", "Annulla"},
    {2, "mnuPopComuniTrova", "&Trova", Shown, "trova"},
    {3, "mnuPopComuniTrovaTrova", "Trova"},
    {3, "mnuPopComuniTrovaTrattino1", "-"},
    {3, "mnuPopComuniTrovaPaese", "&Paese"},
    {3, "mnuPopComuniTrovaRegione", "&Regione"},
    {3, "mnuPopComuniTrovaProvincia", "P&rovincia"},
    {3, "mnuPopComuniTrovaComune", "&Comune"},
    {3, "mnuPopComuniTrovaTrattino2", "-"},
    {3, "mnuPopComuniTrovaAnnulla", "Annulla"},
    {2, "mnuPopComuniTrattino3", "-"},
    {2, "mnuPopComuniInserisci", "&Inserisci", Shown, "incolla"},
    {2, "mnuPopComuniTrattino4", "-"},
    {2, "mnuPopComuniAnnulla", "Annulla"},
    {1, "mnuPopDocumento", "Documento"},
    {2, "mnuPopDocumentoDocumento", "Documento"},
    {2, "mnuPopDocumentoTrattino1", "-"},
    {2, "mnuPopDocumentoNuovo", "&Nuovo...", Shown, "nuovo"},
    {2, "mnuPopDocumentoModifica", "&Modifica...", Shown, "modifica"},
    {2, "mnuPopDocumentoElimina", "&Elimina...", Shown, "elimina"},
    {2, "mnuPopDocumentoStampa", "&Stampa...", Shown, "stampa"},
    {2, "mnuPopDocumentoTrattino3", "-"},
    {2, "mnuPopDocumentoPagamenti", "&Pagamenti...", Shown, "pagamenti"},
    {2, "mnuPopDocumentoDocumentiCollegati", "Documenti c&ollegati..."},
    {2, "mnuPopDocumentoCollega", "Co&llega documento...", Shown, "collega"},
    {2, "mnuPopDocumentoScollega", "&Scollega documento..."},
    {2, "mnuPopDocumentoGenera", "&Genera..."},
    {2, "mnuPopDocumentoAllegaFile", "&File allegati..."},
    {2, "mnuPopDocumentoTrattino4", "-"},
    {2, "mnuPopDocumentoAnnulla", "Annulla"},
    {1, "mnuPopDettaglio", "Dettaglio"},
    {2, "mnuPopDettaglioDettaglio", "Dettaglio"},
    {2, "mnuPopDettaglioTrattino1", "-"},
    {2, "mnuPopDettaglioNuovo", "&Nuovo...", Shown, "nuovo"},
    {2, "mnuPopDettaglioModifica", "&Modifica...", Shown, "modifica"},
    {2, "mnuPopDettaglioElimina", "&Elimina", Shown, "elimina"},
    {2, "mnuPopDettaglioTrattino2", "-"},
    {2, "mnuPopDettaglioAnnulla", "Annulla"},
    {1, "mnuPopToolbox", "Toolbox"},
    {2, "mnuPopToolboxNome", "Nome toolbox"},
    {2, "mnuPopToolboxTrattino1", "-"},
    {2, "mnuPopToolboxCategorie", "&Categorie", Shown, "filtro"},
    {3, "mnuPopToolboxCategorieCategorie", "Categorie"},
    {3, "mnuPopToolboxCategorieTrattino1", "-"},
    {3, "mnuPopToolboxCategorieTutte", "&Tutte"},
    {3, "mnuPopToolboxCategorieTrattino2", "-"},
    {3, "mnuPopToolboxCategorieMerci", "&Merci"},
    {3, "mnuPopToolboxCategorieServizi", "&Servizi"},
    {3, "mnuPopToolboxCategorieTrattino3", "-"},
    {3, "mnuPopToolboxCategorieAnnulla", "Annulla"},
    {2, "mnuPopToolboxRicarica", "&Ricarica", Shown, "ricarica"},
    {2, "mnuPopToolboxTrattino3", "-"},
    {2, "mnuPopToolboxNuovo", "&Nuovo...", Shown, "nuovo"},
    {2, "mnuPopToolboxModifica", "&Modifica...", Shown, "modifica"},
    {2, "mnuPopToolboxElimina", "&Elimina", Shown, "elimina"},
    {2, "mnuPopToolboxTrattino4", "-"},
    {2, "mnuPopToolboxInserisci", "&Inserisci", Shown, "incolla"},
    {2, "mnuPopToolboxTrattino5", "-"},
    {2, "mnuPopToolboxPagamenti", "&Pagamenti...", Shown, "pagamenti"},
    {2, "mnuPopToolboxDocumentiCollegati", "&Documenti collegati..."},
    {2, "mnuPopToolboxRubrica", "&Rubrica...", Shown, "rubrica"},
    {2, "mnuPopToolboxTrattino6", "-"},
    {2, "mnuPopToolboxAnnulla", "Annulla"},
    {2, "mnuPopToolboxTrattino2", "-"},
    {1, "mnuPopRiepilogo", "Riepilogo"},
    {2, "mnuPopRiepilogoRiepilogo", "Riepilogo iva"},
    {2, "mnuPopRiepilogoTrattino1", "-"},
    {2, "mnuPopRiepilogoDocumento", "Visualizza &documento..."},
    {2, "mnuPopRiepilogoAnno", "Visualizza &anno"},
    {2, "mnuPopRiepilogoMese", "Visualizza &mese"},
    {2, "mnuPopRiepilogoTrattino3", "-"},
    {2, "mnuPopRiepilogoAnnulla", "Annulla"},
    {1, "mnuPopRubrica", "Rubrica"},
    {2, "mnuPopRubricaRubrica", "Rubrica"},
    {2, "mnuPopRubricaTrattino1", "-"},
    {2, "mnuPopRubricaNuovo", "&Nuovo...", Shown, "nuovo"},
    {2, "mnuPopRubricaModifica", "&Modifica...", Shown, "modifica"},
    {2, "mnuPopRubricaElimina", "&Elimina", Shown, "elimina"},
    {2, "mnuPopRubricaTrattino2", "-"},
    {2, "mnuPopRubricaMail", "&Invia Mail..."},
    {2, "mnuPopRubricaWeb", "Visualizza pagina &web..."},
    {2, "mnuPopRubricaTrattino3", "-"},
    {2, "mnuPopRubricaAnnulla", "Annulla"},
};

} // namespace

QStringList Menus::iconKeys()
{
    // addRows takes its key from the row and does not consult this list, so a new picture put on a
    // row has to be entered here as well.
    return {QStringLiteral("anagrafica"), QStringLiteral("art100"),    QStringLiteral("articoli"),
            QStringLiteral("calcola"),    QStringLiteral("collega"),   QStringLiteral("elimina"),
            QStringLiteral("descrlib"),   QStringLiteral("doce"),      QStringLiteral("docu"),
            QStringLiteral("filtro"),     QStringLiteral("trova"),     QStringLiteral("modifica"),
            QStringLiteral("nuovo"),      QStringLiteral("apri"),      QStringLiteral("pagamenti"),
            QStringLiteral("incolla"),    QStringLiteral("stampa"),    QStringLiteral("ricarica"),
            QStringLiteral("rubrica"),    QStringLiteral("salva"),     QStringLiteral("scadenzario"),
            QStringLiteral("tabelle"),    QStringLiteral("annullafiltro"), QStringLiteral("uscita")};
}

namespace {

// Counted from the array itself, so rows can be added without touching a number; an int, to match
// the signed loop indexes.
constexpr int Rows = int(sizeof Tree / sizeof Tree[0]);

// The row of PopMenu, the last menu of the bar.
int popMenuRow()
{
    // The depth is tested along with the name, so only a menu of the bar can match.
    for (int i = 0; i < Rows; ++i)
        if (Tree[i].depth == 0 && QLatin1String(Tree[i].name) == QLatin1String("mnuPop"))
            return i;
    // One past the end stands for not found: build then adds the whole tree at once and leaves
    // nothing waiting.
    return Rows;
}

} // namespace

// Call it once, before any lookup. names_ is appended to without being cleared, and until build
// has run popupsFrom_ is -1 and the hashes are empty, so item and menu return nullptr.
void Menus::build(QMenuBar* bar, const QString& iconFolder, Click click)
{
    bar_ = bar;
    iconFolder_ = iconFolder;
    // Stored before addRows runs, because each command's connection copies click_ when it is made;
    // a handler stored later would not reach the items already there.
    click_ = std::move(click);
    new ShownMenuLetters(bar);
    // Takes the popup rows too, so names() is complete although those rows have no QAction yet.
    // Passing one of their names to item is what builds them.
    for (const Row& row : Tree)
        names_.append(QString::fromLatin1(row.name));
    const int pop = popMenuRow();
    // PopMenu itself is made with the bar; its rows below wait.
    addRows(0, std::min(pop + 1, Rows), {});
    // The waiting rows run from the one after mnuPop to the end of the table, so mnuPop must stay
    // the last row of depth 0: a bar menu placed after it would not appear until a popup was asked
    // for. Were mnuPop not found, pop would be Rows, the min above would cut pop + 1 back to Rows,
    // and -1 here would say that nothing waits.
    popupsFrom_ = pop + 1 < Rows ? pop + 1 : -1;
}

// Both lookups call this on a miss, so a name that stands in no row builds the popups as well,
// though still only once.
void Menus::addPopups() const
{
    // Negative before build, after the popups are made, and when PopMenu has no rows below it.
    if (popupsFrom_ < 0)
        return;
    const int from = popupsFrom_;
    // Cleared before the rows are added, so a second call finds nothing waiting and no item is
    // made twice; from keeps the old value for the call below.
    popupsFrom_ = -1;
    // from - 1 is the row of mnuPop, whose QMenu build has already put in menus_. It is handed
    // over as the one open menu because the first waiting row has depth 1 and needs a parent at
    // depth 0.
    addRows(from, Rows, {menus_.value(QString::fromLatin1(Tree[from - 1].name))});
}

// One pass in table order, with parents as a stack: parents[d] is the open menu that rows of depth
// d + 1 go into. It is taken by value, so each call works on its own stack. For each row the stack
// is trimmed to its depth, the item is made as a submenu, a separator or a command, and then it
// gets its name, picture and start state.
void Menus::addRows(int from, int to, QList<QMenu*> parents) const
{
    for (int i = from; i < to; ++i) {
        const Row& row = Tree[i];
        const QString name = QString::fromLatin1(row.name);
        const QString caption = QString::fromUtf8(row.caption);
        // Looks ahead in the table and not just up to to: in build the range ends with mnuPop
        // itself, and only the row beyond the range shows that it is a submenu. The test against
        // Rows keeps the last row from reading past the end.
        const bool submenu = i + 1 < Rows && Tree[i + 1].depth > row.depth;
        // Closes the submenus deeper than this row. After mnuModificaFiltroDocDisattiva, depth 2,
        // the stack is mnuModifica, mnuModificaFiltroDoc; mnuModificaFiltroPag, depth 1, cuts it
        // to mnuModifica, so last() is its parent. A row two levels deeper than the one before
        // would pad the stack with a null menu instead.
        parents.resize(row.depth);
        QAction* action = nullptr;
        if (submenu) {
            // addMenu makes a menu owned by the bar or by the parent menu, so menus_ and parents
            // only point to it.
            auto* menu = row.depth == 0 ? bar_->addMenu(caption) : parents.last()->addMenu(caption);
            menu->setObjectName(name);
            menus_.insert(name, menu);
            parents.append(menu);
            // A submenu is shown, hidden, greyed and given its picture through its menuAction, so
            // from here on it is handled like any other item. The QMenu and this action bear the
            // same objectName.
            action = menu->menuAction();
        } else if (caption == QLatin1String("-")) {
            // Separators are named and entered in items_ too, so they can be hidden like the rest,
            // but they get no connection.
            action = parents.last()->addSeparator();
        } else {
            action = parents.last()->addAction(caption);
            // Only commands are connected, so opening a submenu does not run the handler. The
            // lambda holds its own copies of the handler and the name, and bar_ as the context
            // ends the connection when the bar is destroyed.
            QObject::connect(action, &QAction::triggered, bar_, [click = click_, name] { click(name); });
        }
        action->setObjectName(name);
        if (row.icon) {
            const QString key = QString::fromLatin1(row.icon);
            auto icon = icons_.constFind(key);
            if (icon == icons_.constEnd()) {
                const QString file = iconFolder_ + QLatin1Char('/') + key + QStringLiteral(".png");
                // A null QIcon is stored when the file does not exist, so the disk is asked once
                // per key, and the test below then leaves the item without a picture.
                icon = icons_.insert(key, QFile::exists(file) ? core::iconOnFirstUse(file) : QIcon());
            }
            if (!icon->isNull())
                action->setIcon(*icon);
        }
        // start is split into its bits: 0 gives shown and enabled, 1 hidden, 2 greyed. For mnuPop
        // this takes the whole menu off the bar, while its submenus keep a state of their own.
        action->setVisible(!(row.start & Hidden));
        action->setEnabled(!(row.start & Disabled));
        // Submenus and separators are entered as well, so item finds every row built so far.
        items_.insert(name, action);
    }
}

// The first lookup finds the items of the bar's menus, and mnuPop itself, without building the
// popups. Only a miss does that, and the second lookup then gives the item or nullptr. The action
// belongs to its menu, not to the caller.
QAction* Menus::item(const QString& name) const
{
    if (QAction* found = items_.value(name))
        return found;
    addPopups();
    return items_.value(name);
}

// Finds submenus only: the name of a command gives nullptr here, though item finds it. Asking for
// "mnuPop" is a hit and does not fill it; asking for one of its submenus, such as "mnuPopToolbox",
// does.
QMenu* Menus::menu(const QString& name) const
{
    if (QMenu* found = menus_.value(name))
        return found;
    addPopups();
    return menus_.value(name);
}

// Reads the table and not the QAction, so a text set on the item later does not show here, and the
// popups need not be built. The & marks are still in the result, and a separator gives "-".
QString Menus::caption(const QString& name) const
{
    for (const Row& row : Tree)
        if (name == QLatin1String(row.name))
            return QString::fromUtf8(row.caption);
    // A name that stands in no row gives a null string.
    return {};
}

} // namespace mainwindow
