// The count above every list window: the rows the grid lists after each
// change, a deleted row gone from it at once and the empty-list row never
// counted.

#include "numbering/frmConti.h"
#include "places/frmComuni.h"
#include "registry/frmAnagrafica.h"
#include "registry/frmProdotti.h"
#include "tables/frmAliquoteIVA.h"
#include "tables/frmArticoli.h"
#include "tables/frmConsegne.h"
#include "tables/frmDescrLib.h"
#include "tables/frmMezPag.h"
#include "tables/frmModalPag.h"
#include "tables/frmUtenti.h"

#include "support/childwindowsandbox.h"

#include "core/globals.h"
#include "platform/vb/date.h"
#include "platform/widgets/flexgrid.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>

#include <functional>

namespace {

// One list window over its own table, three rows of which it lists.
struct Lista {
    // Printed through SCOPED_TRACE, so a failed expectation inside the loop says which window it
    // belongs to.
    const char* name;
    // A factory rather than a window: the table is built at static initialisation, before a
    // QApplication exists, and Qt allows no widget until then. Each call gives a new window.
    std::function<FinestraElenco*()> make;
    // Emptied before the three rows go in, so the expected counts don't depend on what the table
    // held. Two entries may share a table, as frmArticoli and frmDescrLib share ARTICOLI.
    const char* table;
    const char* rows;          // an INSERT of its three rows
    const char* added;         // an INSERT of a fourth
    const char* query;         // the list query; empty: the window's own
    const char* count;         // the count label before the number
    // Decides where the deletion loop stops: at one row when true, at zero when false.
    bool lastStays;            // the window refuses to delete its last row
    std::function<void(FinestraElenco&)> remove;   // Elimina as the toolbar asks it
};

// Fits the windows whose Elimina takes no argument. The one for frmComuni takes the kind of place
// to delete, so its entry casts to the class and passes "Comune" instead.
void elimina(FinestraElenco& list)
{
    list.Elimina();
}

// Put in place of {anno} by sql(), because the table below holds plain literals. Inserts and query
// get the same string, so the accounts inserted are those the query selects.
const QString Year = QString::number(vb::Year(vb::Today()));

// Each entry inserts exactly three rows and then one more, all matching its list query, since the
// test expects the same numbers from every window. The rows of ARTICOLI therefore carry TIPOLOGIA
// 0 for frmArticoli, whose query asks for 0, and 2 for frmDescrLib.
const Lista Liste[] = {
    {"frmArticoli", [] { return new frmArticoli; }, "ARTICOLI",
     "INSERT INTO ARTICOLI (ART_ID, TIPOLOGIA, DESCRIZIONE) VALUES ('A1', 0, 'Viti'), ('A2', 0, 'Dadi'), "
     "('A3', 0, 'Chiodi')",
     "INSERT INTO ARTICOLI (ART_ID, TIPOLOGIA, DESCRIZIONE) VALUES ('A4', 0, 'Rondelle')",
     "SELECT* FROM ARTICOLI WHERE TIPOLOGIA=0 ORDER BY ART_ID", "Schede trovate: n. ", false, elimina},
    {"frmDescrLib", [] { return new frmDescrLib; }, "ARTICOLI",
     "INSERT INTO ARTICOLI (ART_ID, TIPOLOGIA, DESCRIZIONE) VALUES ('D1', 2, 'Uno'), ('D2', 2, 'Due'), ('D3', 2, 'Tre')",
     "INSERT INTO ARTICOLI (ART_ID, TIPOLOGIA, DESCRIZIONE) VALUES ('D4', 2, 'Quattro')", "", "Schede trovate: n. ",
     false, elimina},
    {"frmModalPag", [] { return new frmModalPag; }, "MOD_PAGAMENTO",
     "INSERT INTO MOD_PAGAMENTO (DESCRIZIONE) VALUES ('30 GG'), ('60 GG'), ('90 GG')",
     "INSERT INTO MOD_PAGAMENTO (DESCRIZIONE) VALUES ('120 GG')", "", "Schede trovate: n. ", true, elimina},
    {"frmMezPag", [] { return new frmMezPag; }, "MEZZI_PAGAMENTO",
     "INSERT INTO MEZZI_PAGAMENTO (DESCRIZIONE) VALUES ('CONTANTI'), ('BONIFICO'), ('ASSEGNO')",
     "INSERT INTO MEZZI_PAGAMENTO (DESCRIZIONE) VALUES ('RI.BA.')", "", "Schede trovate: n. ", true, elimina},
    {"frmConsegne", [] { return new frmConsegne; }, "CONSEGNE",
     "INSERT INTO CONSEGNE (DESCRIZIONE) VALUES ('FRANCO'), ('ASSEGNATO'), ('RITIRO')",
     "INSERT INTO CONSEGNE (DESCRIZIONE) VALUES ('CORRIERE')", "", "Schede trovate: n. ", false, elimina},
    {"frmAliquoteIVA", [] { return new frmAliquoteIVA; }, "ALIQUOTE_IVA",
     "INSERT INTO ALIQUOTE_IVA (IVA_ID, IVA, DESCRIZIONE) VALUES (1, 4, 'Minima'), (2, 10, 'Ridotta'), "
     "(3, 22, 'Ordinaria')",
     "INSERT INTO ALIQUOTE_IVA (IVA_ID, IVA, DESCRIZIONE) VALUES (4, 5, 'Speciale')", "", "Schede trovate: n. ",
     false, elimina},
    {"frmUtenti", [] { return new frmUtenti; }, "UTENTI",
     "INSERT INTO UTENTI (LOGIN, PASSWORD, LIVELLO) VALUES ('anna', 'x', 1), ('bruno', 'x', 1), ('carla', 'x', 1)",
     "INSERT INTO UTENTI (LOGIN, PASSWORD, LIVELLO) VALUES ('dario', 'x', 1)", "", "Schede trovate: n. ", false,
     elimina},
    {"frmAnagrafica", [] { return new frmAnagrafica; }, "ANAGRAFICA",
     "INSERT INTO ANAGRAFICA (ALIAS, RAGIONE_SOCIALE, TIPO, ISCLIENTE) VALUES ('ROSSI', 'Rossi srl', 1, -1), "
     "('BIANCHI', 'Bianchi spa', 1, -1), ('VERDI', 'Verdi snc', 1, -1)",
     "INSERT INTO ANAGRAFICA (ALIAS, RAGIONE_SOCIALE, TIPO, ISCLIENTE) VALUES ('NERI', 'Neri sas', 1, -1)",
     "SELECT ANA_ID, ALIAS, RAGIONE_SOCIALE, NOME, COGNOME, TIPO FROM ANAGRAFICA ORDER BY ALIAS", "Schede trovate: n. ",
     false, elimina},
    {"frmProdotti", [] { return new frmProdotti; }, "PRODOTTI",
     "INSERT INTO PRODOTTI (PROD_ID, DESCRIZIONE) VALUES (5, 'Viti'), (6, 'Bulloni'), (7, 'Dadi')",
     "INSERT INTO PRODOTTI (PROD_ID, DESCRIZIONE) VALUES (8, 'Chiodi')", "", "Schede trovate: n. ", false, elimina},
    {"frmConti", [] { return new frmConti; }, "CONTI_FATTURAZIONE",
     "INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO, DESCRIZIONE, CHAR_SEPARAZIONE) VALUES ('001', {anno}, 'Negozio', "
     "'/'), ('002', {anno}, 'Ingrosso', '/'), ('003', {anno}, 'Web', '/')",
     "INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO, DESCRIZIONE, CHAR_SEPARAZIONE) VALUES ('004', {anno}, 'Estero', "
     "'/')",
     "SELECT* FROM CONTI_FATTURAZIONE WHERE ANNO={anno} ORDER BY CONTO_ID", "Schede trovate: n. ", true, elimina},
    {"frmComuni", [] { return new frmComuni; }, "COMUNE",
     "INSERT INTO COMUNE (ID_PAESE, ID_REGIONE, ID_PROVINCIA, NOME, CAP) VALUES ('I', 'LA', 'RM', 'ANZIO', '00042'), "
     "('I', 'LA', 'RM', 'TIVOLI', '00019'), ('I', 'LA', 'RM', 'NETTUNO', '00048')",
     "INSERT INTO COMUNE (ID_PAESE, ID_REGIONE, ID_PROVINCIA, NOME, CAP) VALUES ('I', 'LA', 'RM', 'ZAGAROLO', '00039')",
     "", "Comuni trovati: n. ", false,
     [](FinestraElenco& list) { static_cast<frmComuni&>(list).Elimina(QStringLiteral("Comune")); }},
};

class ListCounts : public ChildWindowSandbox {
protected:
    // Text without {anno} comes back unchanged. With Year "2011", "WHERE ANNO={anno}" becomes
    // "WHERE ANNO=2011".
    static QString sql(const char* text) { return QString::fromUtf8(text).replace(QStringLiteral("{anno}"), Year); }

    // The table must be filled before this call, as the window loads its list here. The window
    // returned lives until the test deletes its frame.
    FinestraElenco* open(const Lista& lista)
    {
        FinestraElenco* list = lista.make();
        // The places window is brought to its place, then shown, as the main
        // window opens it; the others are shown, then given their query.
        auto* places = dynamic_cast<frmComuni*>(list);
        if (places) {
            places->setPaese(QStringLiteral("I"));
            places->setRegione(QStringLiteral("LA"));
            places->setProvincia(QStringLiteral("RM"));
        }
        child(list);
        // An empty query is the literal "", never null, because its first character is read here.
        // In that case the window is given back the query its own istanza() holds.
        if (!places)
            list->setSqlString(*lista.query ? sql(lista.query) : list->istanza().query);
        // Handles the events queued by showing and loading before the label and the grid are read.
        QApplication::processEvents();
        return list;
    }

    // The data rows the grid shows; the empty-list row is none.
    static int dataRows(const FinestraElenco& list)
    {
        int rows = 0;
        // Row 0 is the header. A row counts when its first column has text: a grid of 4 rows with
        // three records gives 3, one of 2 rows whose second is blank gives 0.
        for (int r = 1; r < list.fxg()->rows(); ++r)
            if (!list.fxg()->textMatrix(r, 0).isEmpty())
                ++rows;
        return rows;
    }
};

TEST_F(ListCounts, EveryListCountsItsRowsAfterEachDeletionAndAddition)
{
    // The places window never deletes the default place: none is set.
    ModGlobali::PAESE = ModGlobali::REGIONE = ModGlobali::PROVINCIA = ModGlobali::COMUNE = QString();
    for (const Lista& lista : Liste) {
        SCOPED_TRACE(lista.name);
        runSql(database, QStringLiteral("DELETE FROM ") + QLatin1String(lista.table));
        runSql(database, sql(lista.rows));
        FinestraElenco* list = open(lista);
        const QString count = QString::fromUtf8(lista.count);
        // Label and grid are compared with the expected number separately, so a label left stale
        // over a correct grid fails, and so does the reverse. For 3 rows the label must read the
        // whole prefix followed by "3".
        const auto expectCount = [&](int rows, const char* after) {
            EXPECT_EQ(list->Label2->text(), count + QString::number(rows)) << after;
            EXPECT_EQ(dataRows(*list), rows) << after;
        };
        expectCount(3, "the load");

        // The middle of the three data rows, so the deletion leaves a neighbour on either side.
        list->fxg()->setRow(2);
        // Queued before the deletion, which asks its question while it runs.
        ui.answerMessage(ui::vbYes);
        lista.remove(*list);
        expectCount(2, "a row deleted");

        // An editor's save reloads the list it added to.
        runSql(database, sql(lista.added));
        list->CaricaDatiRs();
        expectCount(3, "a row added");

        // Starts from the three rows just counted and names what is left after each pass: 2, 1, 0,
        // or 2, 1 where the last row stays. Row 1 is selected again each time, since the remaining
        // rows move up to it.
        for (int left = 2; left >= (lista.lastStays ? 1 : 0); --left) {
            list->fxg()->setRow(1);
            ui.answerMessage(ui::vbYes);
            lista.remove(*list);
            expectCount(left, "down to the last row");
        }
        // An emptied list still has two grid rows, the header and a blank one, which the label
        // must not count.
        if (!lista.lastStays) {
            EXPECT_EQ(list->fxg()->rows(), 2) << "the empty-list row alone";
            EXPECT_TRUE(list->fxg()->textMatrix(1, 0).isEmpty());
        }
        // An answer left over would mean that a deletion went through without asking for
        // confirmation.
        EXPECT_EQ(ui.unusedAnswers(), 0);
        // Deleting a frame deletes the list window inside it, so the next entry starts with no
        // window over a table about to be emptied. The loop runs over the list returned by value,
        // which the deletions don't alter.
        for (QMdiSubWindow* frame : area->subWindowList())
            delete frame;
    }
}

} // namespace
