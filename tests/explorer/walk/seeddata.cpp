#include "explorer/walk/seeddata.h"

#include "support/rawsqlite.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace explorer {

namespace {

// The party columns every document carries (holder only).
const char* const PartyColumns = "ANA_ID, ALIAS, TIPO_ANAG, RAGIONE_SOCIALE, COGNOME, NOME, INDIRIZZO, CAP, CITTA, "
                                 "PROVINCIA, REGIONE, PAESE, PARTITA_IVA";
const char* const Rossi = "1, 'ROSSI', 1, 'Rossi Mario & C. \"Ditta\"', NULL, NULL, 'Via Roma', '00100', 'ROMA', "
                          "'RM', 'LA', 'I', '01234567890'";
const char* const Verdi = "4, 'VERDI', 0, NULL, 'Verdi', 'Ștefan', 'Corso Como', '20100', 'MILANO', 'MI', 'LO', "
                          "'I', NULL";
const char* const Neri = "5, 'NERI', 1, 'Neri Impianti S.p.A.', NULL, NULL, 'Via Po', '00100', 'ROMA', 'RM', 'LA', "
                         "'I', '09876543210'";

QStringList statements()
{
    QStringList sql;
    // Places: a second region with a province and a town, and a second
    // country whose region code is also one of Italy's.
    sql << "INSERT INTO REGIONE (ID_PAESE, ID_REGIONE, NOME) VALUES ('I', 'LO', 'LOMBARDIA')"
        << "INSERT INTO PROVINCIA (ID_PAESE, ID_REGIONE, ID_PROVINCIA, NOME) VALUES ('I', 'LO', 'MI', 'MILANO')"
        << "INSERT INTO COMUNE (ID_PAESE, ID_REGIONE, ID_PROVINCIA, NOME, CAP) VALUES ('I', 'LO', 'MI', 'MILANO', "
           "'20100')"
        << "INSERT INTO PAESE (ID_PAESE, NOME) VALUES ('F', 'FRANCIA')"
        << "INSERT INTO REGIONE (ID_PAESE, ID_REGIONE, NOME) VALUES ('F', 'LA', 'LANGUEDOC')"
        << "INSERT INTO PROVINCIA (ID_PAESE, ID_REGIONE, ID_PROVINCIA, NOME) VALUES ('F', 'LA', 'MO', "
           "'MONTPELLIER')"
        << "INSERT INTO COMUNE (ID_PAESE, ID_REGIONE, ID_PROVINCIA, NOME, CAP) VALUES ('F', 'LA', 'MO', 'SÈTE', "
           "'34200')";
    // Parties: a client, a supplier, a carrier and a private person.
    sql << "INSERT INTO ANAGRAFICA (ANA_ID, ALIAS, TIPO, RAGIONE_SOCIALE, PARTITA_IVA, ISCLIENTE, MODPAG_ID, SCONTO) "
           "VALUES (1, 'ROSSI', 1, 'Rossi Mario & C. \"Ditta\"', '01234567890', -1, 5, 0)"
        << "INSERT INTO ANAGRAFICA (ANA_ID, ALIAS, TIPO, RAGIONE_SOCIALE, ISFORNITORE) "
           "VALUES (2, 'BIANCHI', 1, 'Bianchi Forniture S.r.l.', -1)"
        << "INSERT INTO ANAGRAFICA (ANA_ID, ALIAS, TIPO, RAGIONE_SOCIALE, ISVETTORE) "
           "VALUES (3, 'VETTORE', 1, 'Trasporti Veloci', -1)"
        << "INSERT INTO ANAGRAFICA (ANA_ID, ALIAS, TIPO, COGNOME, NOME, CODICE_FISCALE, ISCLIENTE, ISALTRO) "
           "VALUES (4, 'VERDI', 0, 'Verdi', 'Ștefan', 'VRDSFN80A01F205X', -1, -1)";
    for (int id = 1; id <= 4; ++id) {
        const bool rome = id != 4;
        sql << QStringLiteral("INSERT INTO RECAPITI (REC_ID, ANA_ID, INDIRIZZO, NCIVICO, CAP, CITTA, PROVINCIA, "
                              "REGIONE, PAESE) VALUES (%1, %1, 'Via %2', '1', '%3', '%4', '%5', '%6', 'I')")
                   .arg(id)
                   .arg(QString::fromLatin1(rome ? "Roma" : "Como"), QString::fromLatin1(rome ? "00100" : "20100"),
                        QString::fromLatin1(rome ? "ROMA" : "MILANO"), QString::fromLatin1(rome ? "RM" : "MI"),
                        QString::fromLatin1(rome ? "LA" : "LO"))
            << QStringLiteral("INSERT INTO R_REC_TIPO (REC_ID, TIPO_ID) VALUES (%1, 2)").arg(id)
            << QStringLiteral("INSERT INTO RUBRICA (ANA_ID, REC_ID, TIPO_ID, NUMERO, DESCRIZIONE) "
                              "VALUES (%1, 0, 5, '06 1234%1', 'Ufficio')")
                   .arg(id);
    }
    // Rossi's address has a contact beside the party's own: the contact
    // commands act on the one the user selected.
    sql << "INSERT INTO RUBRICA (ANA_ID, REC_ID, TIPO_ID, NUMERO, DESCRIZIONE) VALUES (1, 1, 8, "
           "'info@rossi.example', 'Posta')"
        // A client with an invoice and its instalment, whom a walk may
        // delete: the invoice keeps its copy of the party.
        << "INSERT INTO ANAGRAFICA (ANA_ID, ALIAS, TIPO, RAGIONE_SOCIALE, PARTITA_IVA, ISCLIENTE, MODPAG_ID, SCONTO) "
           "VALUES (5, 'NERI', 1, 'Neri Impianti S.p.A.', '09876543210', -1, 5, 0)"
        << "INSERT INTO RECAPITI (REC_ID, ANA_ID, INDIRIZZO, NCIVICO, CAP, CITTA, PROVINCIA, REGIONE, PAESE) VALUES "
           "(5, 5, 'Via Po', '3', '00100', 'ROMA', 'RM', 'LA', 'I')"
        << "INSERT INTO R_REC_TIPO (REC_ID, TIPO_ID) VALUES (5, 2)"
        << "INSERT INTO RUBRICA (ANA_ID, REC_ID, TIPO_ID, NUMERO, DESCRIZIONE) VALUES (5, 0, 5, '06 7654321', "
           "'Centralino')"
        << "INSERT INTO PRODOTTI (PROD_ID, DESCRIZIONE) VALUES (1, 'Viteria')"
        << "INSERT INTO PRODOTTI (PROD_ID, DESCRIZIONE) VALUES (2, 'Trasporti')"
        << "INSERT INTO PRODTOANAG (ANA_ID, PROD_ID) VALUES (2, 1)"
        << "INSERT INTO PRODTOANAG (ANA_ID, PROD_ID) VALUES (3, 2)"
        << "INSERT INTO PRODTOANAG (ANA_ID, PROD_ID) VALUES (1, 2)";
    // A rate with decimals, as the rate editor stores it.
    sql << "INSERT INTO ALIQUOTE_IVA (IVA, DESCRIZIONE, TIPO_IVA) VALUES (6.4, '6,4%', 'I')";
    // The generic article, a payment term and a payment means changed or
    // added as a user does: each "Ricrea ..." of the maintenance has
    // something to put back.
    sql << "UPDATE ARTICOLI SET DESCRIZIONE = 'Articolo generico (rinominato)' WHERE ART_ID = '100'"
        << "INSERT INTO MOD_PAGAMENTO (DESCRIZIONE) VALUES ('A 60 GG DATA FATTURA')"
        << "INSERT INTO MEZZI_PAGAMENTO (DESCRIZIONE) VALUES ('RID')";
    // Articles of both categories.
    sql << "INSERT INTO ARTICOLI (ART_ID, TIPOLOGIA, CATEGORIA, DESCRIZIONE, PREZZO, IVA, ALIAS) VALUES "
           "('VITE', 0, 'M', 'Vite 3x10', 10.15, 22, 'V1')"
        << "INSERT INTO ARTICOLI (ART_ID, TIPOLOGIA, CATEGORIA, DESCRIZIONE, PREZZO, IVA, ALIAS) VALUES "
           "('POSA', 0, 'S', 'Posa in opera', 0.05, 10, NULL)"
        << "INSERT INTO ARTICOLI (ART_ID, TIPOLOGIA, CATEGORIA, DESCRIZIONE, PREZZO, IVA, ALIAS) VALUES "
           "('LIBRO', 0, 'M', 'Libro \"Ș\" esente', 12.5, 1001, NULL)";
    // Accounts of two years, and their counters past the documents below.
    sql << "INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO, DESCRIZIONE, CHAR_SEPARAZIONE, PRE_FATT_NUM, VISIBILE) "
           "VALUES ('001', 2010, 'Conto principale', '/', 0, -1)"
        << "INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO, DESCRIZIONE, CHAR_SEPARAZIONE, PRE_FATT_NUM, VISIBILE) "
           "VALUES ('010', 2011, 'Conto principale', '/', 0, -1)"
        // The generic account of the year, which "Ricrea il conto generico"
        // makes again: no document uses it, so a walk may delete it first.
        << "INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO, DESCRIZIONE, CHAR_SEPARAZIONE, PRE_FATT_NUM, VISIBILE) "
           "VALUES ('001', 2011, 'Generico', '/', -1, -1)"
        << "INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO, DESCRIZIONE, CHAR_SEPARAZIONE, PRE_FATT_NUM, VISIBILE) "
           "VALUES ('002', 2011, 'Secondo conto', '-', -1, -1)"
        << "INSERT INTO NUMERAZIONE (ANNO, CONTO_ID, F, R, N, B, O, P) VALUES (2010, '001', 2, 1, 1, 1, 1, 1)"
        << "INSERT INTO NUMERAZIONE (ANNO, CONTO_ID, F, R, N, B, O, P) VALUES (2011, '010', 6, 2, 5, 2, 2, 2)"
        << "INSERT INTO NUMERAZIONE (ANNO, CONTO_ID, F, R, N, B, O, P) VALUES (2011, '001', 1, 1, 1, 1, 1, 1)"
        << "INSERT INTO NUMERAZIONE (ANNO, CONTO_ID, F, R, N, B, O, P) VALUES (2011, '002', 2, 1, 1, 1, 1, 1)";

    // Documents: id, type, number, account, date, party, taxable, VAT, total.
    struct Document {
        int id;
        const char* tipo;
        int number;
        const char* conto;
        const char* data;
        const char* party;
        const char* taxable;
        const char* vat;
        const char* total;
    };
    // F 1: 22% 30,45 - 5,00 = 25,45 (VAT 5,599 -> 5,60), 10% 0,05 (VAT
    // 0,005 -> 0,01), exempt 25,00: taxable 25,50, VAT 5,61, total 56,11.
    const Document documents[] = {
        {1, "F", 1, "010", "2011-01-15", Rossi, "25.5", "5.61", "56.11"},
        {2, "N", 1, "010", "2011-02-01", Rossi, "10.15", "2.23", "12.38"},   // 22% of 10,15 = 2,233
        {3, "R", 1, "010", "2011-02-10", Verdi, "5", "0.2", "5.2"},          // 1,5 x 3,33 = 4,995 -> 5,00 at 4%
        {4, "P", 1, "010", "2011-03-01", Rossi, "22.5", "4.95", "27.45"},
        {5, "B", 1, "010", "2011-03-02", Rossi, "0", "0", "0"},
        {6, "O", 1, "010", "2011-03-05", Verdi, "15", "1.5", "16.5"},
        {7, "F", 1, "001", "2010-12-20", Rossi, "100", "22", "122"},
        {8, "F", 1, "002", "2011-03-10", Verdi, "0.1", "0.01", "0.11"},      // 5% of 0,10 = 0,005
        {9, "F", 1, "010", "2011-03-11", Verdi, "50", "11", "61"},           // in the trash, below: 22% of 50
        {10, "N", 2, "010", "2011-03-11", Verdi, "10", "2.2", "12.2"},       // 9's credit note: 22% of 10
        {11, "F", 2, "010", "2011-03-08", Rossi, "1245", "273.9", "1518.9"}, // 22% of 1.245
        {12, "N", 3, "010", "2011-03-09", Rossi, "100", "22", "122"},        // 11's credit note
        {13, "F", 3, "010", "2011-03-10", Neri, "100", "6.4", "106.4"},      // 6,4% of 100
        {14, "F", 4, "010", "2011-03-11", Verdi, "850", "187", "1037"},     // 22% of 850
        {15, "N", 4, "010", "2011-03-11", Verdi, "50", "11", "61"},         // 14's credit note: 22% of 50
        {16, "F", 5, "010", "2011-03-11", Rossi, "300", "66", "366"},       // 22% of 300
        {17, "N", 5, "010", "2011-03-11", Rossi, "20", "4.4", "24.4"},      // 16's, in the trash: 22% of 20
    };
    for (const Document& d : documents)
        sql << QStringLiteral("INSERT INTO FATTURE (FATT_ID, TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, MODPAG_ID, "
                              "DESCR_PAG, IMPONIBILE_IVA, IMP_IVA, TOT_FATT, STATO_PAG, %1) VALUES (%2, '%3', %4, "
                              "'%5', %6, '%7', 5, '2 RATE 30/60 GG DATA FATTURA', %8, %9, %10, 'N', %11)")
                   .arg(QString::fromLatin1(PartyColumns))
                   .arg(d.id)
                   .arg(QString::fromLatin1(d.tipo))
                   .arg(d.number)
                   .arg(QString::fromLatin1(d.conto), QString::fromLatin1(d.data).left(4), QString::fromLatin1(d.data),
                        QString::fromLatin1(d.taxable), QString::fromLatin1(d.vat), QString::fromLatin1(d.total),
                        QString::fromUtf8(d.party));
    sql << "UPDATE FATTURE SET ELIMINATO = -1 WHERE FATT_ID IN (9, 17)";
    sql << "UPDATE FATTURE SET V_ANA_ID = 3, V_ALIAS = 'VETTORE', V_RAGIONE_SOCIALE = 'Trasporti Veloci', "
           "D_ANA_ID = 1, D_ALIAS = 'ROSSI', D_RAGIONE_SOCIALE = 'Rossi Mario & C.', D_CAUSALE = 'Vendita' "
           "WHERE FATT_ID = 5";
    // Lines: document, number, article, description, quantity, price,
    // discount, amount, VAT code, its description and kind.
    sql << "INSERT INTO DETT_FATTURE VALUES (1, 1, 'VITE', 'V1', 'Vite 3x10', 3, 10.15, 0, 30.45, 22, '22%', 'I')"
        << "INSERT INTO DETT_FATTURE VALUES (1, 2, 'POSA', NULL, 'Posa' || char(13, 10) || 'in opera', 1, 0.05, 0, "
           "0.05, 10, '10%', 'I')"
        << "INSERT INTO DETT_FATTURE VALUES (1, 3, 'LIBRO', NULL, 'Libro \"Ș\" esente', 2, 12.5, 0, 25, 1001, "
           "'Esente', 'E')"
        << "INSERT INTO DETT_FATTURE VALUES (1, 4, NULL, NULL, 'Sconto', 1, -5, 0, -5, 22, '22%', 'I')"
        << "INSERT INTO DETT_FATTURE VALUES (2, 1, 'VITE', 'V1', 'Reso vite', 1, 10.15, 0, 10.15, 22, '22%', 'I')"
        << "INSERT INTO DETT_FATTURE VALUES (3, 1, NULL, NULL, 'Carta', 1.5, 3.33, 0, 5, 4, '4%', 'I')"
        << "INSERT INTO DETT_FATTURE VALUES (4, 1, NULL, NULL, 'Preventivo', 10, 2.5, 10, 22.5, 22, '22%', 'I')"
        << "INSERT INTO DETT_FATTURE VALUES (5, 1, 'VITE', 'V1', 'Vite 3x10', 4, 0, 0, 0, 22, '22%', 'I')"
        << "INSERT INTO DETT_FATTURE VALUES (6, 1, 'POSA', NULL, 'Posa in opera', 2, 7.5, 0, 15, 10, '10%', 'I')"
        << "INSERT INTO DETT_FATTURE VALUES (7, 1, NULL, NULL, 'Consulenza', 1, 100, 0, 100, 22, '22%', 'I')"
        << "INSERT INTO DETT_FATTURE VALUES (8, 1, NULL, NULL, 'Giornale', 1, 0.1, 0, 0.1, 5, '5%', 'I')"
        << "INSERT INTO DETT_FATTURE VALUES (9, 1, NULL, NULL, 'Montaggio', 2, 25, 0, 50, 22, '22%', 'I')"
        << "INSERT INTO DETT_FATTURE VALUES (10, 1, NULL, NULL, 'Reso montaggio', 1, 10, 0, 10, 22, '22%', 'I')"
        << "INSERT INTO DETT_FATTURE VALUES (11, 1, NULL, NULL, 'Fornitura', 1, 1245, 0, 1245, 22, '22%', 'I')"
        << "INSERT INTO DETT_FATTURE VALUES (12, 1, NULL, NULL, 'Reso fornitura', 1, 100, 0, 100, 22, '22%', 'I')"
        << "INSERT INTO DETT_FATTURE VALUES (13, 1, NULL, NULL, 'Prodotto', 1, 100, 0, 100, 6.4, '6,4%', 'I')"
        << "INSERT INTO DETT_FATTURE VALUES (14, 1, NULL, NULL, 'Impianto', 1, 850, 0, 850, 22, '22%', 'I')"
        << "INSERT INTO DETT_FATTURE VALUES (15, 1, NULL, NULL, 'Reso impianto', 1, 50, 0, 50, 22, '22%', 'I')"
        << "INSERT INTO DETT_FATTURE VALUES (16, 1, NULL, NULL, 'Manutenzione', 1, 300, 0, 300, 22, '22%', 'I')"
        << "INSERT INTO DETT_FATTURE VALUES (17, 1, NULL, NULL, 'Reso manutenzione', 1, 20, 0, 20, 22, '22%', 'I')";
    // Each credit note is linked to its invoice.
    sql << "INSERT INTO DOCTODOC (DOC_ID1, DOC_TIPO1, DOC_NUM1, DOC_CONTO1, DOC_DATA1, DOC_ID2, DOC_TIPO2, DOC_NUM2, "
           "DOC_CONTO2, DOC_DATA2) VALUES (1, 'F', 1, '010', '2011-01-15', 2, 'N', 1, '010', '2011-02-01')"
        << "INSERT INTO DOCTODOC (DOC_ID1, DOC_TIPO1, DOC_NUM1, DOC_CONTO1, DOC_DATA1, DOC_ID2, DOC_TIPO2, DOC_NUM2, "
           "DOC_CONTO2, DOC_DATA2) VALUES (9, 'F', 1, '010', '2011-03-11', 10, 'N', 2, '010', '2011-03-11')"
        << "INSERT INTO DOCTODOC (DOC_ID1, DOC_TIPO1, DOC_NUM1, DOC_CONTO1, DOC_DATA1, DOC_ID2, DOC_TIPO2, DOC_NUM2, "
           "DOC_CONTO2, DOC_DATA2) VALUES (11, 'F', 2, '010', '2011-03-08', 12, 'N', 3, '010', '2011-03-09')"
        << "INSERT INTO DOCTODOC (DOC_ID1, DOC_TIPO1, DOC_NUM1, DOC_CONTO1, DOC_DATA1, DOC_ID2, DOC_TIPO2, DOC_NUM2, "
           "DOC_CONTO2, DOC_DATA2) VALUES (14, 'F', 4, '010', '2011-03-11', 15, 'N', 4, '010', '2011-03-11')"
        // The note in the trash, its invoice not: the link marks the note's
        // side gone, as the move to the trash leaves it.
        << "INSERT INTO DOCTODOC (DOC_ID1, DOC_TIPO1, DOC_NUM1, DOC_CONTO1, DOC_DATA1, DOC_ID2, DOC_TIPO2, DOC_NUM2, "
           "DOC_CONTO2, DOC_DATA2, DOC_ELIM2) VALUES (16, 'F', 5, '010', '2011-03-11', 17, 'N', 5, '010', "
           "'2011-03-11', -1)";
    // The incoming document (its number holds a separator) and instalments
    // of both directions; its id is also an outgoing document's.
    sql << "INSERT INTO DOC_ENTRATA (FATT_ID, TIPO, CONTO_ID, FATT_NUM, DATA_FATT, ANNO, IMPONIBILE_IVA, IMP_IVA, "
           "IMP_NON_DETR, IVA_NON_DETR, NON_IMPONIBILE, ESENTE, ALTRO_NON_IMP, TOT_FATT, MODPAG_ID, DESCR_PAG, "
           "STATO_PAG, ANA_ID, ALIAS, TIPO_ANAG, RAGIONE_SOCIALE) VALUES (1, 'F', '010', '45/A', '2011-02-15', "
           "2011, 100, 22, 0, 0, 0, 0, 0, 122, 3, 'RIMESSA DIRETTA', 'N', 2, 'BIANCHI', 1, "
           "'Bianchi Forniture S.r.l.')"
        << "INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, DATA_SCAD, IMPORTO_SCAD, TIPO_DESCR, PAGATO, DATA_PAG, "
           "MEZ_PAG) VALUES (1, 'E', '2011-02-14', 28.05, 'Rata', -1, '2011-02-14', 'BONIFICO')"
        << "INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, DATA_SCAD, IMPORTO_SCAD, TIPO_DESCR, PAGATO) VALUES (1, 'E', "
           "'2011-03-16', 28.06, 'Saldo', 0)"
        << "INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, DATA_SCAD, IMPORTO_SCAD, TIPO_DESCR, PAGATO) VALUES (1, 'U', "
           "'2011-03-15', 122, 'Saldo', 0)"
        << "INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, DATA_SCAD, IMPORTO_SCAD, TIPO_DESCR, PAGATO) VALUES (7, 'E', "
           "'2011-01-19', 122, 'Saldo', 0)"
        // The credit note's refund on its invoice, not yet paid.
        << "INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, DATA_SCAD, IMPORTO_SCAD, TIPO_DESCR, PAGATO, MEZ_PAG, NOTE, "
           "NC_ID, BLOCCATO) VALUES (1, 'E', '2011-02-01', -12.38, 'Rimborso', 0, 'ND', 'Nota di credito n°1 del "
           "01/02/2011', 2, -1)"
        // The invoice's first instalment is paid, 28,05 of 56,11: it stands
        // partly paid, and locked.
        << "UPDATE FATTURE SET STATO_PAG = 'P', BLOCCATA = -1 WHERE FATT_ID = 1"
        // The invoice in the trash has instalments of its own, the first
        // paid, and its credit note's refund, paid too: partly paid, locked.
        << "INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, DATA_SCAD, IMPORTO_SCAD, TIPO_DESCR, PAGATO, DATA_PAG, "
           "MEZ_PAG) VALUES (9, 'E', '2011-03-11', 30.5, 'Rata', -1, '2011-03-11', 'BONIFICO')"
        << "INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, DATA_SCAD, IMPORTO_SCAD, TIPO_DESCR, PAGATO) VALUES (9, 'E', "
           "'2011-04-10', 30.5, 'Saldo', 0)"
        << "INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, DATA_SCAD, IMPORTO_SCAD, TIPO_DESCR, PAGATO, DATA_PAG, MEZ_PAG, "
           "NOTE, NC_ID, BLOCCATO) VALUES (9, 'E', '2011-03-11', -12.2, 'Rimborso', -1, '2011-03-11', 'ND', "
           "'Nota di credito n°2 del 11/03/2011', 10, -1)"
        << "UPDATE FATTURE SET STATO_PAG = 'P', BLOCCATA = -1 WHERE FATT_ID = 9"
        // An unpaid invoice whose only instalment is its credit note's refund.
        << "INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, DATA_SCAD, IMPORTO_SCAD, TIPO_DESCR, PAGATO, MEZ_PAG, NOTE, "
           "NC_ID, BLOCCATO) VALUES (11, 'E', '2011-03-09', -122, 'Rimborso', 0, 'ND', 'Nota di credito n°3 del "
           "09/03/2011', 12, -1)"
        // The deletable party's invoice, unpaid.
        << "INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, DATA_SCAD, IMPORTO_SCAD, TIPO_DESCR, PAGATO) VALUES (13, 'E', "
           "'2011-04-09', 106.4, 'Saldo', 0)"
        // Another unpaid invoice whose only instalment is its credit note's
        // refund, for the note's move to the trash (the refund above is
        // unlinked by another plan).
        << "INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, DATA_SCAD, IMPORTO_SCAD, TIPO_DESCR, PAGATO, MEZ_PAG, NOTE, "
           "NC_ID, BLOCCATO) VALUES (14, 'E', '2011-03-11', -61, 'Rimborso', 0, 'ND', 'Nota di credito n°4 del "
           "11/03/2011', 15, -1)"
        // An invoice whose only paid instalment is the paid refund of its
        // credit note in the trash: partly paid and locked until the note
        // is deleted for good, then unpaid.
        << "INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, DATA_SCAD, IMPORTO_SCAD, TIPO_DESCR, PAGATO) VALUES (16, 'E', "
           "'2011-04-10', 341.6, 'Saldo', 0)"
        << "INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, DATA_SCAD, IMPORTO_SCAD, TIPO_DESCR, PAGATO, DATA_PAG, MEZ_PAG, "
           "NOTE, NC_ID, BLOCCATO) VALUES (16, 'E', '2011-03-11', -24.4, 'Rimborso', -1, '2011-03-11', 'ND', "
           "'Nota di credito n°5 del 11/03/2011', 17, -1)"
        << "UPDATE FATTURE SET STATO_PAG = 'P', BLOCCATA = -1 WHERE FATT_ID = 16";
    // The settings as a user saved them, naming the rate with decimals as
    // the default: "Ricrea la tabella delle aliquote" takes that rate away.
    sql << "INSERT INTO IMPOSTAZIONI (IVA) VALUES ('6,4%')";
    // Free pages in the file, as deletes leave them: a compaction has
    // something to take away.
    sql << "CREATE TABLE SCARTO (DATI BLOB)" << "INSERT INTO SCARTO VALUES (zeroblob(100000))" << "DROP TABLE SCARTO";
    return sql;
}

} // namespace

bool seedDatabase(const QString& file, QString* error)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        if (error)
            *error = QStringLiteral("cannot open ") + file;
        return false;
    }
    jet::prepareConnection(db);
    bool ok = rawsql::tryExec(db, QStringLiteral("BEGIN"));
    for (const QString& statement : statements()) {
        if (!ok)
            break;
        ok = rawsql::tryExec(db, statement);
        if (!ok && error)
            *error = statement + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db));
    }
    ok = ok && rawsql::tryExec(db, QStringLiteral("COMMIT"));
    jet::releaseStatements(db);
    sqlite3_close(db);
    return ok;
}

bool seedAttachment(const QString& base)
{
    // Supplier BIANCHI, account 010, invoice "45/A" of 15/02/2011: the "/"
    // of its number cannot stand in a file name.
    const QString folder = base + QStringLiteral("/BIANCHI/010");
    if (!QDir().mkpath(folder))
        return false;
    QFile file(folder + QStringLiteral("/F20110215-45_A-0.pdf"));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("%PDF-1.4\n%%EOF\n");
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

} // namespace explorer
