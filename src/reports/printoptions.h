#pragma once

#include "platform/vb/date.h"

#include <QString>

// The print-option records: the print dialog fills the record of the family
// it prints from its controls and hands it to that family's print job
// (printjobs.h), which copies it and works on its copy. They are plain values
// that start zeroed; a fill overwrites only the record of its family.
//
// Shared codes:
// - Mov: 0 outgoing documents (FATTURE), 1 incoming (DOC_ENTRATA).
// - SetData, SetDataScad, SetDataPag: the list index of a "Per Anno",
//   "Per Mese", "Per Data" combo, -1 for none; with their two dates they make
//   one period (core/periods.h).
// - Ana_ID 0 and an empty Alias: no party chosen.
// - Conto_ID, Tipo, TipoScad: "**Tutti**" means any; an empty text means no
//   condition on its field.

// Text of the "every value" entry of the dialog's combos.
inline const QString kTutti = QStringLiteral("**Tutti**");

// Family "doc": the documents and the document register list.
struct TypeStampaDoc {
    int Modalita = 0;          // 0 "Documento", 1 "Elenco" (the register list)
    bool Logo = false;         // the logo picture in the page header
    bool TestoLogo = false;    // the letterhead text under the logo
    int Mov = 0;
    int Doc = 0;               // 0 P, 1 B, 2 F, 3 O, 4 N, 5 R
    bool PrevTotale = false;   // the TOTALE block on quotes (orders always)
    int SetData = 0;
    vb::Date Dal;
    vb::Date Al;
    QString Conto_ID;
    QString Fatt_Num;          // as typed (compared as text); empty = any
    int Ana_ID = 0;            // holder
    QString Alias;
    int V_Ana_ID = 0;          // carrier
    QString V_Alias;
};

// Family "anag": the registry reports.
struct TypeStampaAnag {
    int Modalita = 0;          // 3 "Scheda anagrafica", 4 "Elenco anagrafiche", 5 "Rubrica"
    int Ana_ID = 0;
    QString Alias;
    bool Cliente = false;
    bool Fornitore = false;
    bool Altro = false;
    bool Personale = false;
    bool Vettore = false;
    QString ModPag_ID;         // payment-terms id as text; empty = any
    QString Tipo;              // contact type or "**Tutti**"
};

// Family "cli": the client and supplier reports.
struct TypeStampaClienti {
    int Modalita = 0;          // 0 "Elenco", 1 "Lista documenti", 2 "Fatture/Ric. fiscali",
                               // 3 "Preventivi/Ordini", 4 "Elenco clienti/fornitori"
    int Mov = 0;
    bool Fattura = false;
    bool NotaCredito = false;
    bool Preventivo = false;
    bool Ricevuta = false;
    bool DDT = false;
    bool Ordine = false;
    QString Conto_ID;
    int SetData = 0;
    vb::Date Dal;
    vb::Date Al;
    int Ana_ID = 0;
    QString Alias;
    bool DettIva = false;      // "Stampa il dettaglio documenti"
};

// Family "pag": the payments report.
struct TypeStampaPag {
    int Mov = 0;
    bool Fattura = false;
    bool Ricevuta = false;
    QString Conto_ID;
    QString Fatt_Num;          // empty = any
    int SetData = 0;           // the document date
    vb::Date Dal;
    vb::Date Al;
    bool DataScad = false;     // apply the due-date period
    int SetDataScad = 0;
    vb::Date ScadDal;
    vb::Date ScadAl;
    QString TipoScad;          // instalment type or "**Tutti**"
    bool DataPag = false;      // apply the payment-date period
    int SetDataPag = 0;
    vb::Date PagDal;
    vb::Date PagAl;
    int StatoPag = 0;          // the payment-state code (0 = any), below
    QString StatoPagDescr;     // its text, printed in the heading
    QString MezPag;            // payment means description; empty = any
    int Ana_ID = 0;
    QString Alias;
};

// The entries of the payment-state combo in list order, with their codes.
struct PaymentStateChoice {
    const char* text;
    int code;
};
inline constexpr PaymentStateChoice kPaymentStateChoices[] = {
    {"Qualunque", 0},
    {"Solo scadenze da versare", 5},
    {"Solo documenti senza alcun versamento", 2},
    {"Solo documenti con pagamenti parziali", 1},
    {"Solo documenti con versamenti uguali alle rate", 6},
    {"Solo documenti con versamenti diversi dalle rate", 3},
    {"Solo documenti saldati", 4},
    {"Solo documenti non saldati", 7},
};

// Family "arc": the archive reports. Which fields carry values depends on
// Modalita.
struct TypeStampaArc {
    int Modalita = 0;          // 0 "Articoli", 1 "Articoli con fatturato", 2 "Descrizioni libere"
    bool Merce = false;
    bool Servizio = false;
    QString Iva;               // empty = any
    QString PrezzoDa;
    QString PrezzoA;
    QString QtaFattDa;
    QString QtaFattA;
    QString FattNettoDa;
    QString FattNettoA;
    QString FattLordoDa;
    QString FattLordoA;
};

// Family "tab": the code-table lists.
struct TypeStampaTab {
    int Modalita = 0;          // 6 "Aliquote iva", 7 "Conti", 8 "Comuni", 9 "Mezzi di pag.",
                               // 10 "Modalità di pag.", 11 "Prodotti", 12 "Consegne"
};

// What the VAT summary window shows, as its print reads it: the window fills
// it from its controls and hands it to ModStampaRiep::StampaRiep.
struct TypeStampaRiep {
    bool Mese = true;          // the month summary (false: the year summary)
    bool Uscita = true;        // print the outgoing month report
    bool Entrata = true;       // print the incoming month report
    bool PerAliquota = false;  // the outgoing month report by VAT rate, not by document
    QString Conto_ID;          // the account filter; empty = every account
    vb::Date Data;             // its month and year (the year alone for the year summary)
};
