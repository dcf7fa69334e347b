// Saving a registry entry: the party, its addresses with their kinds, its
// contacts and its product links written together or not at all.

#include "registrysandbox.h"

#include "registry/entrysave.h"
#include "platform/vb/error.h"
#include "support/errorexpect.h"

using registry::GridRow;
using registry::GridRows;

namespace {

// The eleven cells of an address row: the id comes first, then the code that tells saveEntry what
// to do, then the kind. An empty id stands for a row not stored yet. The street sits in cell 4 and
// the town in cell 6.
GridRow address(const QString& id, const QString& code, const QString& kind, const QString& street,
                const QString& town = QStringLiteral("Milano"))
{
    return {id, code, kind, QStringLiteral("Ufficio"), street, QStringLiteral("3"), town,
            QStringLiteral("20100"), QStringLiteral("MI"), QStringLiteral("09"), QStringLiteral("IT")};
}

GridRow contact(const QString& id, const QString& code, const QString& name, const QString& number,
                const QString& kind = QStringLiteral("Telefono"))
{
    // A contact has as many cells as an address but reads them differently: name in cell 3, number
    // in cell 4, and the kind twice, in cells 5 and 6. Its kind decides TIPO_ID: "Telefono" is
    // stored as 5, "E-Mail" as 8.
    return {id, code, {}, name, number, kind, kind, {}, {}, {}, {}};
}

// Stands between an address and its contacts. Its cell 0 holds the text "ID" and no number, so it
// must never be taken for a stored row. Under a deleted address the code becomes "EIC".
GridRow heading(const QString& code = QStringLiteral("IC"))
{
    return {QStringLiteral("ID"), code, QStringLiteral("   Contatti"), QStringLiteral("Nome"),
            QStringLiteral("Numero"), QStringLiteral("Tipo"), QStringLiteral("Tipo"), {}, {}, {}, {}};
}

// Closes the contacts of one address. Under a deleted address it carries "ES" instead of "S".
GridRow separator(const QString& code = QStringLiteral("S"))
{
    return {{}, code, {}, {}, {}, {}, {}, {}, {}, {}, {}};
}

registry::EntryFields company(const QString& alias, const QString& name)
{
    registry::EntryFields fields;
    fields.alias = alias;
    fields.ragioneSociale = name;
    // The flags go by position: the first ends up in ISCLIENTE, the second in ISFORNITORE. With a
    // ragioneSociale the entry is stored with TIPO 1; the entry below that has only cognome and
    // nome gets TIPO 0.
    fields.categorie = {true, false, false, false, false};
    return fields;
}

class EntrySave : public RegistrySandbox {};

TEST_F(EntrySave, NewEntryStoresAddressesContactsAndLinksUnderItsNewIds)
{
    const long product = addProduct(QStringLiteral("Viti"));
    // Position decides the owner. The "NA" contact before the first address belongs to the party
    // itself, while the "NC" rows after a heading belong to the address above them. Row 8 is the
    // placeholder of an address without contacts.
    GridRows grid = {contact({}, QStringLiteral("NA"), QStringLiteral("Centralino"), QStringLiteral("06 1234")),
                     address({}, QStringLiteral("NR"), QStringLiteral("Per fatturazione"), QStringLiteral("Via Roma")),
                     heading(),
                     contact({}, QStringLiteral("NC"), QStringLiteral("Anna"), QStringLiteral("anna@x.it"), QStringLiteral("E-Mail")),
                     contact({}, QStringLiteral("NC"), QStringLiteral("Bruno"), QStringLiteral("333 1")),
                     separator(),
                     address({}, QStringLiteral("NR"), QStringLiteral("Per destinazione"), QStringLiteral("Via Po")),
                     heading(),
                     contact({}, QStringLiteral("C"), {}, registry::nessunContatto()),
                     separator()};

    // An id of 0 asks for a new party, and its id is returned. The second link has neither code
    // nor product and must leave no row in PRODTOANAG.
    const long id = registry::saveEntry(0, company(QStringLiteral("ACME1"), QStringLiteral("Acme")), grid,
                                        {{QStringLiteral("N"), QString::number(product)}, {{}, {}}});

    ASSERT_GT(id, 0);
    // The yes/no columns store true as -1, so a ticked first category reads back as -1 and an
    // unticked one as 0.
    EXPECT_EQ(rows(QStringLiteral("SELECT ALIAS, RAGIONE_SOCIALE, TIPO, ISCLIENTE, ISALTRO FROM ANAGRAFICA")).toStdString(),
              "ACME1|Acme|1|-1|0");
    // saveEntry writes the new REC_IDs into cell 0 of the caller's grid. Reading them there checks
    // that step too, since the queries below compare them with the database.
    const QString billing = grid[1][0], delivery = grid[6][0];
    EXPECT_EQ(rows(QStringLiteral("SELECT R.REC_ID, R.INDIRIZZO, T.TIPO_ID FROM RECAPITI R JOIN R_REC_TIPO T ON R.REC_ID=T.REC_ID "
                                  "WHERE R.ANA_ID=%1 ORDER BY R.REC_ID").arg(id)),
              billing + QStringLiteral("|Via Roma|2;") + delivery + QStringLiteral("|Via Po|3"));
    // REC_ID 0 marks the party's own contact. The order by RUBR_ID matches the grid, so contacts
    // are inserted from top to bottom, and the placeholder of the second address does not appear.
    EXPECT_EQ(rows(QStringLiteral("SELECT REC_ID, TIPO_ID, NUMERO, DESCRIZIONE FROM RUBRICA WHERE ANA_ID=%1 ORDER BY RUBR_ID").arg(id)),
              QStringLiteral("0|5|06 1234|Centralino;") + billing + QStringLiteral("|8|anna@x.it|Anna;") + billing
                  + QStringLiteral("|5|333 1|Bruno"));
    EXPECT_EQ(rows(QStringLiteral("SELECT ANA_ID, PROD_ID FROM PRODTOANAG")), QStringLiteral("%1|%2").arg(id).arg(product));
    // Headings, separators and placeholders are never written and keep their cells.
    EXPECT_EQ(grid[2][0], QStringLiteral("ID"));
    EXPECT_TRUE(grid[5][0].isEmpty());
    EXPECT_TRUE(grid[8][0].isEmpty());
}

TEST_F(EntrySave, StoredEntryChangesAndDeletesInOneSave)
{
    const long ana = addParty(QStringLiteral("ROSMAR1"), {}, QStringLiteral("Rossi"), QStringLiteral("Mario"));
    // The second argument is the kind of address: 2 for billing, 3 for destination. The contact
    // 999 below is given 0 in place of an address, which makes it the party's own.
    const long first = addAddress(ana, 2, QStringLiteral("Via Vecchia"));
    const long firstPhone = addContact(ana, first, 5, QStringLiteral("111"));
    const long second = addAddress(ana, 3, QStringLiteral("Via Nuova"));
    const long own = addContact(ana, 0, 5, QStringLiteral("999"));
    const long kept = addProduct(QStringLiteral("Dadi"));
    const long dropped = addProduct(QStringLiteral("Bulloni"));
    linkProduct(ana, kept);
    linkProduct(ana, dropped);
    const auto id = [](long value) { return QString::number(value); };
    // In the codes a leading M changes a stored row and a leading E deletes it. The first address
    // goes as a whole block, so its heading, contact and separator carry the E as well.
    GridRows grid = {contact(id(own), QStringLiteral("MA"), QStringLiteral("Casa"), QStringLiteral("998")),
                     address(id(first), QStringLiteral("ER"), QStringLiteral("Per fatturazione"), QStringLiteral("Via Vecchia")),
                     heading(QStringLiteral("EIC")),
                     contact(id(firstPhone), QStringLiteral("EC"), {}, QStringLiteral("111")),
                     separator(QStringLiteral("ES")),
                     // The kind changes too: billing instead of destination.
                     address(id(second), QStringLiteral("MR"), QStringLiteral("Per fatturazione"), QStringLiteral("Via Nuovissima")),
                     heading(),
                     // Added and deleted again before saving: nothing to write.
                     contact({}, QStringLiteral("ENC"), {}, QStringLiteral("777")),
                     separator()};
    registry::EntryFields fields;
    fields.alias = QStringLiteral("ROSMAR1");
    fields.cognome = QStringLiteral("Rossi");
    fields.nome = QStringLiteral("Mario");
    fields.categorie = {false, true, false, false, false};

    // A link without a code stays as it is, and "E" removes it. Since the id passed in is not 0,
    // the same id has to come back.
    EXPECT_EQ(registry::saveEntry(ana, fields, grid, {{{}, id(kept)}, {QStringLiteral("E"), id(dropped)}}), ana);

    EXPECT_EQ(rows(QStringLiteral("SELECT TIPO, ISCLIENTE, ISFORNITORE FROM ANAGRAFICA")), QStringLiteral("0|0|-1"));
    EXPECT_EQ(rows(QStringLiteral("SELECT REC_ID, INDIRIZZO FROM RECAPITI")), id(second) + QStringLiteral("|Via Nuovissima"));
    // One row is expected. A kind 3 left beside the new 2, or a kind row that outlived the deleted
    // address, would show up here.
    EXPECT_EQ(rows(QStringLiteral("SELECT REC_ID, TIPO_ID FROM R_REC_TIPO")), id(second) + QStringLiteral("|2"));
    // Only the party's own contact remains, with its new number and description. 111 went with its
    // address, and 777 was never inserted because its "ENC" code joins new and deleted.
    EXPECT_EQ(rows(QStringLiteral("SELECT RUBR_ID, REC_ID, NUMERO, DESCRIZIONE FROM RUBRICA")),
              id(own) + QStringLiteral("|0|998|Casa"));
    EXPECT_EQ(rows(QStringLiteral("SELECT PROD_ID FROM PRODTOANAG")), id(kept));
}

TEST_F(EntrySave, FailureHalfWayLeavesDatabaseAndRowsAsBefore)
{
    const long ana = addParty(QStringLiteral("ACME1"), QStringLiteral("Acme"));
    const long recId = addAddress(ana, 2, QStringLiteral("Via Roma"));
    // The contacts are written after the party and the addresses: refuse them.
    runSql(database, QStringLiteral("CREATE TRIGGER NO_CONTACTS BEFORE INSERT ON RUBRICA BEGIN SELECT RAISE(ABORT, 'guasto'); END"));
    // Taken once the stored rows are in place and before the save, so it is exactly the state the
    // failed save has to return to.
    const QString before = registryDump();
    // One stored address to change and one new address, so that both an UPDATE and an INSERT have
    // already run when the contact "123" is refused.
    GridRows grid = {address(QString::number(recId), QStringLiteral("MR"), QStringLiteral("Per fatturazione"), QStringLiteral("Via Milano")),
                     heading(), contact({}, QStringLiteral("NC"), {}, QStringLiteral("123")), separator(),
                     address({}, QStringLiteral("NR"), QStringLiteral("Per destinazione"), QStringLiteral("Via Po")),
                     heading(), contact({}, QStringLiteral("C"), {}, registry::nessunContatto()), separator()};
    // The new address may already have received its id when the contact fails. This copy shows
    // whether such an id stayed in the grid, where it would name a row that was rolled back.
    const GridRows unsaved = grid;

    EXPECT_THROW(registry::saveEntry(ana, company(QStringLiteral("ACME2"), QStringLiteral("Acme nuova")), grid, {}),
                 vb::Error);

    EXPECT_EQ(registryDump(), before);
    EXPECT_EQ(grid, unsaved);
    // The connection is usable afterwards, outside any transaction.
    runSql(database, QStringLiteral("DROP TRIGGER NO_CONTACTS"));
    // The same grid is saved again as it stands, which works only if the failure left its ids and
    // codes untouched. The count of 1 then shows that the contact went in once and the placeholder
    // not at all.
    EXPECT_EQ(registry::saveEntry(ana, company(QStringLiteral("ACME2"), QStringLiteral("Acme nuova")), grid, {}), ana);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM RUBRICA")), QStringLiteral("1"));
}

// Rows the editor held, removed meanwhile: a changed address or contact is
// written again as a new row, one to delete is already gone; the entry is
// saved with them.
TEST_F(EntrySave, RowsGoneMeanwhileDoNotFailTheSave)
{
    const long ana = addParty(QStringLiteral("ACME1"), QStringLiteral("Acme"));
    // None of these three ids was ever stored: the party has just been added with no address and
    // no contact.
    GridRows grid = {address(QStringLiteral("4242"), QStringLiteral("MR"), QStringLiteral("Per fatturazione"), QStringLiteral("Via Roma")),
                     heading(), contact(QStringLiteral("4343"), QStringLiteral("MC"), QStringLiteral("Ufficio"), QStringLiteral("06 55")),
                     contact(QStringLiteral("4444"), QStringLiteral("EC"), QStringLiteral("Vecchio"), QStringLiteral("06 77")), separator()};

    EXPECT_EQ(registry::saveEntry(ana, company(QStringLiteral("ACME9"), QStringLiteral("Altro nome")), grid, {}), ana);

    EXPECT_EQ(rows(QStringLiteral("SELECT ALIAS, RAGIONE_SOCIALE FROM ANAGRAFICA")), QStringLiteral("ACME9|Altro nome"));
    // The address is looked up by its street because its new id cannot be known beforehand. It
    // must differ from 4242 and also replace 4242 in the grid.
    const QString recId = rows(QStringLiteral("SELECT REC_ID FROM RECAPITI WHERE ANA_ID=%1 AND INDIRIZZO='Via Roma'").arg(ana));
    EXPECT_FALSE(recId.isEmpty());
    EXPECT_NE(recId, QStringLiteral("4242"));
    EXPECT_EQ(grid[0][0], recId);
    // The contact has to follow its address to the new id; a REC_ID of 4242 would tie it to no
    // row. The deleted 06 77 must not come back as a new contact.
    EXPECT_EQ(rows(QStringLiteral("SELECT REC_ID, NUMERO FROM RUBRICA WHERE ANA_ID=%1").arg(ana)),
              recId + QStringLiteral("|06 55"));
}

TEST_F(EntrySave, TypedTextIsStoredExactly)
{
    // The passes share one database and nothing is cleared between them, so each query picks its
    // own party by the id just returned.
    for (const QString& text : hostileTexts()) {
        SCOPED_TRACE(text.left(20).toStdString());
        registry::EntryFields fields = company(text, text);
        fields.cognome = fields.nome = fields.partitaIva = fields.codiceFiscale = text;
        GridRows grid = {address({}, QStringLiteral("NR"), QStringLiteral("Per fatturazione"), text, text), heading(),
                         contact({}, QStringLiteral("NC"), text, text), separator()};
        const long id = registry::saveEntry(0, fields, grid, {});
        // Six columns hold the same text, so the expected line is that text six times, joined by
        // the bar that rows() puts between columns. A text that itself contains a bar still
        // compares correctly.
        EXPECT_EQ(rows(QStringLiteral("SELECT ALIAS, RAGIONE_SOCIALE, COGNOME, NOME, PARTITA_IVA, CODICE_FISCALE FROM ANAGRAFICA WHERE ANA_ID=%1").arg(id)),
                  QStringList(6, text).join(QLatin1Char('|')));
        EXPECT_EQ(rows(QStringLiteral("SELECT INDIRIZZO, CITTA FROM RECAPITI WHERE ANA_ID=%1").arg(id)), text + QLatin1Char('|') + text);
        EXPECT_EQ(rows(QStringLiteral("SELECT NUMERO, DESCRIZIONE FROM RUBRICA WHERE ANA_ID=%1").arg(id)), text + QLatin1Char('|') + text);
    }
    // One party per text: no save overwrote, removed or added a row beyond its own.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM ANAGRAFICA")), QString::number(hostileTexts().size()));
}

TEST_F(EntrySave, PaymentTermsAndDiscount)
{
    const long ana = addParty(QStringLiteral("ACME1"), QStringLiteral("Acme"));
    execute(QStringLiteral("UPDATE ANAGRAFICA SET MODPAG_ID=3, SCONTO=7.5"));
    // A named variable is needed because saveEntry takes the grid by reference to write ids into
    // it. Here it stays empty, so these saves concern the party's own row alone.
    GridRows none;
    registry::EntryFields fields = company(QStringLiteral("ACME1"), QStringLiteral("Acme"));

    // Empty fields keep what is stored.
    registry::saveEntry(ana, fields, none, {});
    EXPECT_EQ(rows(QStringLiteral("SELECT MODPAG_ID, SCONTO FROM ANAGRAFICA")), QStringLiteral("3|7.5"));

    fields.modPagId = QStringLiteral("2");
    // A decimal comma is accepted: "12,50" is stored as 12.5.
    fields.sconto = QStringLiteral("12,50");
    registry::saveEntry(ana, fields, none, {});
    EXPECT_EQ(rows(QStringLiteral("SELECT MODPAG_ID, SCONTO FROM ANAGRAFICA")), QStringLiteral("2|12.5"));

    // A discount that is no number fails the save: nothing is stored.
    fields.alias = QStringLiteral("NUOVO");
    // The alias was changed along with the bad discount on purpose. Finding ACME1 afterwards
    // proves that the whole save was refused and not just the one field.
    fields.sconto = QStringLiteral("tanto");
    EXPECT_THROW(registry::saveEntry(ana, fields, none, {}), vb::Error);
    EXPECT_EQ(rows(QStringLiteral("SELECT ALIAS, SCONTO FROM ANAGRAFICA")), QStringLiteral("ACME1|12.5"));
    // A discount has no bound: 150 and -3 are stored as they are.
    for (const char* discount : {"150", "-3"}) {
        fields.sconto = QString::fromLatin1(discount);
        registry::saveEntry(ana, fields, none, {});
        // The alias is NUOVO now because fields still holds it from the refused save. The column
        // is a real number, so 150 reads back as "150.0" and -3 as "-3.0".
        EXPECT_EQ(rows(QStringLiteral("SELECT ALIAS, SCONTO FROM ANAGRAFICA")),
                  QStringLiteral("NUOVO|%1.0").arg(QLatin1String(discount)));
    }
}

TEST_F(EntrySave, CodeInUseWithoutRegardToCase)
{
    const long acme = addParty(QStringLiteral("Acme1"), QStringLiteral("Acme"));
    addParty(QStringLiteral("Łódź1"), QStringLiteral("Łódź"));
    // except names a party whose own code does not count, so an entry can keep its code when saved
    // again; 0 excepts nobody. Excepting Acme must not hide the code of the other party. SQLite's
    // own NOCASE folds only ASCII letters, which is why "ŁÓDŹ1" is tried. A prefix, a trailing
    // space, a wildcard and a quoted condition must match nothing.
    struct Case {
        const char* alias;
        long except;
        bool inUse;
    } cases[] = {
        {"ACME1", 0, true}, {"acme1", 0, true}, {"Acme1", acme, false}, {"ACME1", acme, false},
        {"ŁÓDŹ1", 0, true}, {"ŁÓDŹ1", acme, true}, {"Acme", 0, false}, {"Acme1 ", 0, false},
        {"%", 0, false}, {"' OR ''='", 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(registry::aliasInUse(QString::fromUtf8(c.alias), c.except), c.inUse) << c.alias << " " << c.except;
}

} // namespace
