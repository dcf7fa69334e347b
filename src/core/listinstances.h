#pragma once

#include "core/pickprotocol.h"
#include "core/windowkinds.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace widgets {
class ImageList;
class Toolbar;
}

// What sets one list window apart from the others: its columns, texts,
// search column, toolbar and help topic. Every list window of the program is
// a FinestraElenco built on one row of this table.
struct IstanzaElenco {
    std::optional<WindowKind> tipo;  // the window's kind; none for a list made elsewhere
    QString nome;                    // the window's name and tag ("frmArticoli")
    QStringList titoli;              // the titles of row 0, left to right
    int colonne = 3;                 // the grid's columns, the untitled filler last
    QStringList campi;               // the fields a data row shows, left to right
    QString query;                   // the list query its opener sets, when it is fixed
    QList<int> larghezze;            // widths in twips from column 0 (column 0 1150 when none)
    bool centrato = false;           // titled columns aligned left and centred vertically
    QString rigaVuota;               // the empty-list row, cells separated by TAB
    QString rigaVuotaEliminando;     // the one a delete of the last row puts back, when different
    QString conteggio;               // the count label before the number
    int colonnaRicerca = 1;          // the column PosizionaSuRecord compares
    int colonnaDescrizione = 1;      // the column the editor's save is compared with
    int colonnaTenuta = 0;           // the cell a delete keeps to position the list afterwards
    bool dispariBianche = false;     // rows 1, 3, 5 ... white and the even ones grey, not the reverse
    bool cerca = false;              // the search frame Frame2 with txtFind
    QString titoloRicerca = QStringLiteral("Trova descrizione");   // the caption of Frame2
    std::optional<SceltaDaElenco::Scelta> scelta;   // the kind of row it picks for the window underneath
    void (*pulsanti)(widgets::ImageList*, widgets::Toolbar*) = nullptr;   // the toolbar builder
    long guida = 0;                  // help context of F1
    QString tagEditor;               // the tag of the editor window; empty for input boxes
    QString tabella;                 // the table its deletions name to the windows holding a record; none: unnamed
    QStringList vociMenu;            // the main window's popup items the instance shows besides the common ones

    // The texts of the no-selection refusals: the information box of
    // Toolbar, the error box of Modifica and Elimina with their titles.
    QString nessunaSelezioneInfo;
    QString nessunaSelezione;
    QString titoloModifica;
    QString titoloElimina;

    // The deletion question: its first line, one line per labelled cell
    // (label, column), an empty line, the question; and its title.
    QString domandaIntestazione;
    QList<QPair<QString, int>> domandaCelle;
    QString domanda;
    QString titoloDomanda;
};

// The row of the table for the list window of kind tipo; raises vb::Error 5
// when the kind is no list window.
const IstanzaElenco& istanzaElenco(WindowKind tipo);
