// The registry entry editor driven through its controls: loading a party,
// a new party with its code, the category rule, addresses and contacts
// through the sub-editors, products, the checks and the save.

#include "registrysandbox.h"

#include "platform/widgets/flexgrid.h"
#include "registry/frmModAnag.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QLabel>
#include <functional>

namespace {

constexpr int Yes = 6;
constexpr int No = 7;
constexpr int Ok = 1;

class EntryEditor : public RegistrySandbox {
protected:
    void SetUp() override
    {
        RegistrySandbox::SetUp();
        ModGlobali::PAESE = QStringLiteral("I");
        ModGlobali::REGIONE = QStringLiteral("LA");
        ModGlobali::PROVINCIA = QStringLiteral("RM");
        ModGlobali::COMUNE = QStringLiteral("ROMA");
    }

    void TearDown() override
    {
        delete editor;
        ModGlobali::PAESE.clear();
        ModGlobali::REGIONE.clear();
        ModGlobali::PROVINCIA.clear();
        ModGlobali::COMUNE.clear();
        ModGlobali::TROVA_DATI_COMUNE = false;
        RegistrySandbox::TearDown();
    }

    frmModAnag& open(long id, const QString& categoria = QStringLiteral("Clienti"))
    {
        editor = new frmModAnag;
        editor->setCategoria(categoria);
        editor->setIDanag(id);
        editor->show();
        editor->activateWindow();
        QApplication::setActiveWindow(editor);
        return *editor;
    }

    // The codes of the grid's data rows, and the text of one column, joined by "|".
    QString codes() const { return column(1); }
    QString column(int col) const
    {
        QStringList texts;
        for (int row = 1; row < editor->fxgRec->rows(); ++row)
            texts << editor->fxgRec->textMatrix(row, col);
        return texts.join(QLatin1Char('|'));
    }
    // The rows shown in the current view, by code.
    QString visibleCodes() const
    {
        QStringList texts;
        for (int row = 1; row < editor->fxgRec->rows(); ++row)
            if (editor->fxgRec->rowHeight(row) > 0)
                texts << editor->fxgRec->textMatrix(row, 1);
        return texts.join(QLatin1Char('|'));
    }
    int rowWithCode(const QString& code, int from = 1) const
    {
        for (int row = from; row < editor->fxgRec->rows(); ++row)
            if (editor->fxgRec->textMatrix(row, 1) == code)
                return row;
        return -1;
    }
    // A new address or contact started from row, as the Ins key does with the grid focused.
    void insertFrom(int row)
    {
        if (!editor->frRecapiti->isVisible())
            editor->VisLblRecapiti();
        editor->fxgRec->setRow(row);
        editor->fxgRec->setFocus();
        editor->Inserisci();
    }
    bool closed() const { return editor.isNull() || !editor->isVisible(); }

    QPointer<frmModAnag> editor;
};

TEST_F(EntryEditor, LoadsPartyWithAddressesAndContactsInBothViews)
{
    const long ana = addParty(QStringLiteral("ROSMAR1"), {}, QStringLiteral("Rossi"), QStringLiteral("Mario"), QStringLiteral("CA"));
    const long billing = addAddress(ana, 2, QStringLiteral("Via Roma"));
    addContact(ana, billing, 5, QStringLiteral("06 1"), QStringLiteral("Ufficio"));
    addContact(ana, billing, 8, QStringLiteral("a@b.it"));
    addAddress(ana, 3, QStringLiteral("Via Po"));
    addAddress(ana, 4, QStringLiteral("Via Vettore"));
    addContact(ana, 0, 6, QStringLiteral("333"), QStringLiteral("Mario"));
    execute(QStringLiteral("UPDATE ANAGRAFICA SET SCONTO=1234.5, MODPAG_ID=3"));

    frmModAnag& e = open(ana);

    EXPECT_EQ(e.txtAlias->text(), QStringLiteral("ROSMAR1"));
    EXPECT_EQ(e.txtCognome->text(), QStringLiteral("Rossi"));
    EXPECT_EQ(e.txtSconto->text(), QStringLiteral("1.234,50"));
    EXPECT_EQ(e.txtModPag_Descrizione->text(), QStringLiteral("RIMESSA DIRETTA"));
    // Altro stored beside Cliente shows Altro alone.
    EXPECT_FALSE(e.cckCategoria[0]->isChecked());
    EXPECT_TRUE(e.cckCategoria[4]->isChecked());
    EXPECT_TRUE(e.txtAlias->isReadOnly());
    EXPECT_FALSE(e.AnagModificata);
    EXPECT_EQ(codes().toStdString(), "A|R|IC|C|C|S|R|IC|C|S|R|IC|C|S");
    EXPECT_EQ(column(2).section(QLatin1Char('|'), 1, 1), QStringLiteral("Per fatturazione"));
    EXPECT_EQ(visibleCodes().toStdString(), "R|IC|C|C|S|R|IC|C|S|R|IC|C|S");
    EXPECT_EQ(column(4).toStdString(),
              "333|Via Roma|Numero|06 1|a@b.it||Via Po|Numero|[Nessun contatto presente!]||Via Vettore|Numero|[Nessun contatto presente!]|");

    // The tree pictures of the address view: a heading, a contact, the last contact.
    const auto pictured = [&](int row) {
        const QSignalBlocker quiet(e.fxgRec);   // the highlight stays where it is
        e.fxgRec->setRow(row);
        e.fxgRec->setCol(2);
        return !e.fxgRec->cellPicture().isNull();
    };
    EXPECT_TRUE(pictured(3) && pictured(4) && pictured(5));
    EXPECT_FALSE(pictured(2));

    e.VisLblRubrica();
    // The contacts view: own contacts and the contacts of addresses, no placeholders.
    EXPECT_EQ(visibleCodes().toStdString(), "A|C|C");
    EXPECT_FALSE(pictured(4));
    e.VisLblRecapiti();
    EXPECT_EQ(visibleCodes().toStdString(), "R|IC|C|C|S|R|IC|C|S|R|IC|C|S");
}

TEST_F(EntryEditor, NewPartyTakesCategoryOfTheListAndFirstPaymentTerms)
{
    struct Case {
        const char* word;
        int ticked;
    } cases[] = {{"Clienti", 0}, {"Fornitori", 1}, {"Vettori", 2}, {"Personale", 3}, {"Altro", 4}, {"Tutti", 0}, {"xyz", 0}};
    for (const Case& c : cases) {
        frmModAnag& e = open(0, QString::fromLatin1(c.word));
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(e.cckCategoria[i]->isChecked(), i == c.ticked) << c.word << " " << i;
        EXPECT_EQ(e.txtModPag_ID->text(), QStringLiteral("1"));
        EXPECT_FALSE(e.txtAlias->isReadOnly());
        EXPECT_FALSE(e.AnagModificata);
        EXPECT_EQ(codes().toStdString(), "A|R");
        delete editor;
    }
}

TEST_F(EntryEditor, CategoryRuleKeepsOneKindAndNeverNone)
{
    frmModAnag& e = open(0, QStringLiteral("Clienti"));
    e.cckCategoria[1]->setChecked(true);
    EXPECT_TRUE(e.cckCategoria[0]->isChecked() && e.cckCategoria[1]->isChecked());
    e.cckCategoria[4]->setChecked(true);   // Altro stands alone
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(e.cckCategoria[i]->isChecked()) << i;
    e.cckCategoria[4]->setChecked(false);  // the last box cannot go: Cliente comes back
    EXPECT_TRUE(e.cckCategoria[0]->isChecked());
    e.cckCategoria[0]->setChecked(false);  // nor can Cliente: Altro comes back
    EXPECT_TRUE(e.cckCategoria[4]->isChecked());
    EXPECT_TRUE(e.AnagModificata);
}

TEST_F(EntryEditor, NewPartyWithGeneratedCodeTwoAddressesAndAContactIsSaved)
{
    addParty(QStringLiteral("OTHER1"), QStringLiteral("Altra"));
    frmModAnag& e = open(0);
    e.txtRagione_sociale->setText(QStringLiteral("Łódź Trading"));
    e.GeneraID();
    EXPECT_EQ(e.txtAlias->text(), QStringLiteral("Łódź2"));

    // The first address: the defaults of the settings, billing (item 1 of the kinds).
    insertFrom(rowWithCode(QStringLiteral("R")));
    ASSERT_EQ(e.OperazioneRec, QStringLiteral("ins"));
    EXPECT_TRUE(e.frIndirizzo->isVisibleTo(&e));
    EXPECT_EQ(e.txtCitta->text(), QStringLiteral("ROMA"));
    EXPECT_EQ(e.txtCap->text(), QStringLiteral("00100"));
    EXPECT_EQ(e.lstTipoRec->item(1)->checkState(), Qt::Checked);
    e.lstTipoRec->item(0)->setCheckState(Qt::Checked);   // ticking another kind unticks the first
    EXPECT_EQ(e.lstTipoRec->item(1)->checkState(), Qt::Unchecked);
    e.txtIndirizzo->setText(QStringLiteral("Via \"Dante\"; 1"));
    e.OkRec();
    EXPECT_EQ(e.OperazioneRec, QStringLiteral("vis"));
    EXPECT_EQ(codes().toStdString(), "A|NR|IC|C|S");

    // A contact of that address, started from its placeholder.
    insertFrom(rowWithCode(QStringLiteral("C")));
    ASSERT_EQ(e.OperazioneRubr, QStringLiteral("ins"));
    e.cbTipo->setCurrentText(QStringLiteral("E-Mail"));
    e.txtNumero->setText(QStringLiteral("info@lodz.pl"));
    e.txtDescrizione->setText(QStringLiteral("Biuro"));
    e.OkRubr();
    EXPECT_EQ(codes().toStdString(), "A|NR|IC|NC|S");

    // The second address, started from the first and left open in its
    // sub-editor: the save commits it.
    insertFrom(rowWithCode(QStringLiteral("NR")));
    EXPECT_EQ(e.lstTipoRec->item(0)->checkState(), Qt::Checked);   // with a billing address item 0 is proposed
    e.lstTipoRec->item(1)->setCheckState(Qt::Checked);
    e.txtIndirizzo->setText(QStringLiteral("Via Po"));
    e.Salva();

    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(closed());
    EXPECT_EQ(rows(QStringLiteral("SELECT ALIAS, RAGIONE_SOCIALE, TIPO, ISCLIENTE, MODPAG_ID FROM ANAGRAFICA WHERE ALIAS<>'OTHER1'")),
              QStringLiteral("Łódź2|Łódź Trading|1|-1|1"));
    EXPECT_EQ(rows(QStringLiteral("SELECT R.INDIRIZZO, R.CITTA, T.TIPO_ID FROM RECAPITI R JOIN R_REC_TIPO T ON R.REC_ID=T.REC_ID ORDER BY R.REC_ID")),
              QStringLiteral("Via \"Dante\"; 1|ROMA|2;Via Po|ROMA|3"));
    EXPECT_EQ(rows(QStringLiteral("SELECT C.NUMERO, C.DESCRIZIONE, C.TIPO_ID, R.INDIRIZZO FROM RUBRICA C JOIN RECAPITI R ON C.REC_ID=R.REC_ID")),
              QStringLiteral("info@lodz.pl|Biuro|8|Via \"Dante\"; 1"));
}

TEST_F(EntryEditor, ANewOwnContactTakesThePlaceOfTheNoContactRowWhereverTheCursorStands)
{
    const long ana = addParty(QStringLiteral("ACME1"), QStringLiteral("Acme"));
    addAddress(ana, 2, QStringLiteral("Via Roma"));
    struct Case {
        const char* name;
        std::function<int()> start;
    };
    const Case cases[] = {
        {"the party's no-contact row", [this] { return rowWithCode(QStringLiteral("A")); }},
        // Where the main window's "new contact" command puts the cursor.
        {"the address's no-contact row", [this] { return rowWithCode(QStringLiteral("C")); }},
        {"the heading row", [] { return 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmModAnag& e = open(ana);
        e.VisLblRubrica();
        insertFrom(c.start());
        ASSERT_EQ(e.OperazioneRubr, QStringLiteral("ins"));
        e.txtNumero->setText(QStringLiteral("333"));
        e.OkRubr();
        EXPECT_EQ(visibleCodes().toStdString(), "NA");
        e.VisLblRecapiti();
        EXPECT_EQ(visibleCodes().toStdString(), "R|IC|C|S") << "the address keeps its own row";
        EXPECT_TRUE(column(4).contains(QStringLiteral("[Nessun contatto presente!]")));
        e.Salva();
        EXPECT_TRUE(closed());
        EXPECT_EQ(rows(QStringLiteral("SELECT REC_ID, NUMERO FROM RUBRICA")), QStringLiteral("0|333"));
        execute(QStringLiteral("DELETE FROM RUBRICA"));
    }
}

TEST_F(EntryEditor, ContactsChangedAndDeletedThroughTheSubEditors)
{
    const long ana = addParty(QStringLiteral("ACME1"), QStringLiteral("Acme"));
    const long rec = addAddress(ana, 2, QStringLiteral("Via Roma"));
    const long phone = addContact(ana, rec, 5, QStringLiteral("111"));
    const long fax = addContact(ana, rec, 7, QStringLiteral("222"));
    frmModAnag& e = open(ana);
    e.VisLblRecapiti();

    // Change the phone.
    e.fxgRec->setRow(rowWithCode(QStringLiteral("C")));
    e.Modifica();
    ASSERT_EQ(e.OperazioneRubr, QStringLiteral("mod"));
    e.txtNumero->setText(QStringLiteral("112"));
    e.OkRubr();
    // Delete the fax after the question; a No first changes nothing but the mark.
    const int faxRow = rowWithCode(QStringLiteral("C"));
    e.fxgRec->setRow(faxRow);
    ui.answerMessage(No);
    e.Elimina();
    EXPECT_EQ(codes().toStdString(), "A|R|IC|MC|C|S");
    e.fxgRec->setRow(faxRow);
    ui.answerMessage(Yes);
    e.Elimina();
    EXPECT_EQ(codes().toStdString(), "A|R|IC|MC|EC|S");
    EXPECT_EQ(messages(), QStringList(2, QStringLiteral("Eliminare il contatto selezionato?")));
    e.Salva();

    EXPECT_TRUE(closed());
    EXPECT_EQ(rows(QStringLiteral("SELECT RUBR_ID, NUMERO FROM RUBRICA")), QStringLiteral("%1|112").arg(phone));
    (void)fax;
}

TEST_F(EntryEditor, DeletedAddressTakesItsBlockAndANewOneDeletedAgainVanishes)
{
    const long ana = addParty(QStringLiteral("ACME1"), QStringLiteral("Acme"));
    const long rec = addAddress(ana, 2, QStringLiteral("Via Roma"));
    addContact(ana, rec, 5, QStringLiteral("111"));
    frmModAnag& e = open(ana);

    insertFrom(rowWithCode(QStringLiteral("R")));
    e.txtIndirizzo->setText(QStringLiteral("Via Temporanea"));
    e.OkRec();
    EXPECT_EQ(codes().toStdString(), "A|R|IC|C|S|NR|IC|C|S");
    e.fxgRec->setRow(rowWithCode(QStringLiteral("NR")));
    ui.answerMessage(Yes);
    e.Elimina();
    // The new address went with its heading, placeholder and separator.
    EXPECT_EQ(codes().toStdString(), "A|R|IC|C|S");

    e.fxgRec->setRow(rowWithCode(QStringLiteral("R")));
    ui.answerMessage(Yes);
    e.Elimina();
    EXPECT_EQ(codes().toStdString(), "A|R|ER|EIC|EC|ES");
    EXPECT_EQ(column(3).section(QLatin1Char('|'), 1, 1), QStringLiteral("[Nessun recapito presente!]"));
    e.Salva();

    EXPECT_TRUE(closed());
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM RECAPITI")), QStringLiteral("0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM R_REC_TIPO")), QStringLiteral("0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM RUBRICA")), QStringLiteral("0"));
}

TEST_F(EntryEditor, SaveRefusalsKeepTheEditorOpenWithNothingWritten)
{
    const long acme = addParty(QStringLiteral("ACME1"), QStringLiteral("Acme"));
    const long other = addParty(QStringLiteral("BETA1"), QStringLiteral("Beta"));
    addAddress(other, 2, QStringLiteral("Via Uno"));
    addAddress(other, 2, QStringLiteral("Via Due"));
    struct Case {
        long id;
        const char* alias;
        const char* message;
    } cases[] = {
        {0, "", "Inserire un codice."},
        {0, "acme1", "Codice anagrafica già presente in archivio."},
        // A stored entry's code unlocked with "Modifica" is checked too.
        {other, "ACME1", "Inserire un solo recapito di fatturazione."},
        {acme, "Beta1", "Codice anagrafica già presente in archivio."},
    };
    const QString before = registryDump();
    for (const Case& c : cases) {
        frmModAnag& e = open(c.id);
        e.cmdModAna_ID->click();
        e.txtAlias->setText(QString::fromUtf8(c.alias));
        ui.answerMessage(Ok);
        e.Salva();
        EXPECT_EQ(messages().last(), QString::fromUtf8(c.message)) << c.alias;
        EXPECT_FALSE(editor.isNull());
        delete editor;
    }
    EXPECT_EQ(registryDump(), before);
}

TEST_F(EntryEditor, FailedSaveIsReportedAndKeepsTheUsersInput)
{
    const long ana = addParty(QStringLiteral("ACME1"), QStringLiteral("Acme"));
    runSql(database, QStringLiteral("CREATE TRIGGER NO_CONTACTS BEFORE INSERT ON RUBRICA BEGIN SELECT RAISE(ABORT, 'guasto'); END"));
    const QString before = registryDump();
    frmModAnag& e = open(ana);
    e.txtRagione_sociale->setText(QStringLiteral("Acme nuova"));
    e.VisLblRubrica();
    insertFrom(e.fxgRec->row());
    e.txtNumero->setText(QStringLiteral("06 55"));
    e.OkRubr();
    ui.answerMessage(Ok);   // the standard error report

    e.Salva();

    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().front().contains(QStringLiteral("frmModAnag_Salva")));
    EXPECT_FALSE(editor.isNull());
    EXPECT_EQ(registryDump(), before);
    EXPECT_EQ(e.txtRagione_sociale->text(), QStringLiteral("Acme nuova"));
    EXPECT_EQ(rowWithCode(QStringLiteral("NA")) > 0, true);
    EXPECT_TRUE(e.AnagModificata);
}

TEST_F(EntryEditor, ClosingAsksToSaveAndARefusedSaveKeepsItOpen)
{
    const long ana = addParty(QStringLiteral("ACME1"), QStringLiteral("Acme"));
    frmModAnag& e = open(ana);
    e.show();
    e.cmdModAna_ID->click();
    e.txtAlias->clear();
    ui.answerMessage(Yes);   // save?
    ui.answerMessage(Ok);    // "Inserire un codice."
    EXPECT_FALSE(e.close());
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Salvare l'anagrafica codice  denominazione Acme?"),
                                       QStringLiteral("Inserire un codice.")}));
    ui.answerMessage(No);
    EXPECT_TRUE(e.close());
    EXPECT_EQ(rows(QStringLiteral("SELECT ALIAS FROM ANAGRAFICA")), QStringLiteral("ACME1"));
}

TEST_F(EntryEditor, VatNumberAndTaxCodeChecks)
{
    struct Case {
        bool vat;          // the VAT number, else the tax code
        const char* text;
        bool checkOn;
        bool message;
    } cases[] = {
        {true, "01234567890", true, false},  {true, "0123456789A", true, true},  {true, "12 4", true, true},
        {true, "ABC", false, false},         {false, "RSSMRA80A01H501U", true, false},
        {false, "rssmra80a01h501u", true, false}, {false, "12345678901", true, false},   // a company's
        {false, "123456789012", true, true},     {false, "12345678901", false, false}, {false, "Łódź", true, true},
    };
    frmModAnag& e = open(0);
    for (const Case& c : cases) {
        ModGlobali::CTR_PIVA = ModGlobali::CTR_COD_FISC = c.checkOn;
        const qsizetype shownBefore = messages().size();
        if (c.message)
            ui.answerMessage(Ok);
        if (c.vat) {
            e.txtPartita_iva->setText(QString::fromUtf8(c.text));
            e.CtrlPiva();
            e.txtPartita_iva->clear();   // no second message when the focus moves on
        } else {
            e.txtCodice_fiscale->setText(QString::fromUtf8(c.text));
            e.CtrlCodFisc();
        }
        ASSERT_EQ(messages().size() - shownBefore, c.message ? 1 : 0) << c.text;
        if (c.message) {
            EXPECT_EQ(messages().last(), c.vat ? QStringLiteral("La partita iva inserita non è corretta.")
                                               : QStringLiteral("Il codice fiscale inserito non è corretto."));
        }
    }
}

// A wrong VAT number and a wrong tax code: leaving one for the other tells
// the first and takes the focus back to it, and the second box, which loses
// the focus then, does not answer with its own message and take it back in
// turn (which went on until the program ran out of stack).
TEST_F(EntryEditor, TwoWrongCodesDoNotTakeTheFocusFromEachOther)
{
    ModGlobali::CTR_PIVA = ModGlobali::CTR_COD_FISC = true;
    frmModAnag& e = open(0);
    e.show();
    e.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
    e.txtPartita_iva->setFocus();
    e.txtPartita_iva->setText(QStringLiteral("0123456789A"));
    e.txtCodice_fiscale->setText(QStringLiteral("12A"));
    ui.answerMessage(Ok);
    e.txtCodice_fiscale->setFocus();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("La partita iva inserita non è corretta.")});
    EXPECT_EQ(QApplication::focusWidget(), e.txtPartita_iva);
}

TEST_F(EntryEditor, ProductsLinkedAndUnlinked)
{
    const long ana = addParty(QStringLiteral("ACME1"), QStringLiteral("Acme"));
    const long bolts = addProduct(QStringLiteral("Bulloni"));
    const long nuts = addProduct(QStringLiteral("Dadi"));
    const long screws = addProduct(QStringLiteral("Viti"));
    linkProduct(ana, bolts);
    frmModAnag& e = open(ana);
    e.VisLblProdotti();

    e.InserisciProd(nuts);
    ui.answerMessage(Ok);
    e.InserisciProd(nuts);   // already there
    EXPECT_EQ(messages().last(), QStringLiteral("Prodotto già inserito."));
    e.InserisciProd(screws);
    e.fxgProd->setRow(3);    // screws, new: unlinking drops the row
    ui.answerMessage(Yes);
    e.EliminaProd();
    e.fxgProd->setRow(1);    // bolts, stored: marked
    ui.answerMessage(Yes);
    e.EliminaProd();
    EXPECT_EQ(e.fxgProd->rows(), 3);
    EXPECT_EQ(e.fxgProd->textMatrix(1, 0), QStringLiteral("E"));
    EXPECT_EQ(e.fxgProd->textMatrix(2, 2), QStringLiteral("Dadi"));
    // No row is current after an unlinking: the question is asked all the
    // same, and neither answer marks a row.
    const QString heading = e.fxgProd->textMatrix(0, 0);
    for (const int answer : {No, Yes}) {
        ui.answerMessage(answer);
        e.EliminaProd();
        EXPECT_EQ(messages().last(), QStringLiteral("Eliminare il collegamento col prodotto?"));
        EXPECT_EQ(e.fxgProd->rows(), 3);
        EXPECT_EQ(e.fxgProd->textMatrix(0, 0), heading);
        EXPECT_EQ(e.fxgProd->textMatrix(1, 0), QStringLiteral("E"));
        EXPECT_EQ(e.fxgProd->textMatrix(2, 0), QStringLiteral("N"));
    }
    e.Salva();

    EXPECT_TRUE(closed());
    EXPECT_EQ(rows(QStringLiteral("SELECT PROD_ID FROM PRODTOANAG")), QString::number(nuts));
}

// An entry with no link shows the placeholder row: unlinking it marks it and
// strikes it through as any stored row, and the save writes nothing for a
// row that names no product. A product picked on the struck placeholder
// takes its place as a live link.
TEST_F(EntryEditor, UnlinkingThePlaceholderStrikesItAndTheSaveSkipsIt)
{
    const long ana = addParty(QStringLiteral("ACME1"), QStringLiteral("Acme"));
    const long bolts = addProduct(QStringLiteral("Bulloni"));
    for (const bool thenPicked : {false, true}) {
        SCOPED_TRACE(thenPicked ? "then a product picked on it" : "saved struck");
        const qsizetype told = messages().size();
        frmModAnag& e = open(ana);
        e.VisLblProdotti();
        ASSERT_EQ(e.fxgProd->rows(), 2);
        ASSERT_EQ(e.fxgProd->textMatrix(1, 2), QStringLiteral("[Nessun prodotto presente!]"));
        e.fxgProd->setRow(1);
        ui.answerMessage(Yes);
        e.EliminaProd();
        const auto struck = [&e] {
            e.fxgProd->setRow(1);
            e.fxgProd->setCol(2);
            return e.fxgProd->cellFontStrikeThrough();
        };
        EXPECT_EQ(e.fxgProd->textMatrix(1, 0), QStringLiteral("E"));
        EXPECT_TRUE(struck());
        if (thenPicked) {
            e.fxgProd->setRow(1);
            e.InserisciProd(bolts);
            EXPECT_EQ(e.fxgProd->textMatrix(1, 0), QStringLiteral("N"));
            EXPECT_EQ(e.fxgProd->textMatrix(1, 2), QStringLiteral("Bulloni"));
            EXPECT_FALSE(struck());
        }
        e.Salva();
        EXPECT_TRUE(closed());
        EXPECT_EQ(messages().mid(told), QStringList{QStringLiteral("Eliminare il collegamento col prodotto?")});
        EXPECT_EQ(rows(QStringLiteral("SELECT PROD_ID FROM PRODTOANAG")), thenPicked ? QString::number(bolts) : QString());
        delete editor;
    }
}

TEST_F(EntryEditor, TownLookUpFillsThePlaceWhenAsked)
{
    frmModAnag& e = open(0);
    insertFrom(rowWithCode(QStringLiteral("R")));
    e.txtPaese->clear();
    e.txtCap->clear();
    e.txtCitta->setText(QStringLiteral("roma"));
    e.txtCitta->setFocus();
    e.txtUfficio->setFocus();   // leaving the town: the setting is off
    EXPECT_TRUE(e.txtPaese->text().isEmpty());
    ModGlobali::TROVA_DATI_COMUNE = true;
    e.txtCitta->setFocus();
    e.txtUfficio->setFocus();
    EXPECT_EQ(e.txtPaese->text() + e.txtRegione->text() + e.txtProvincia->text() + e.txtCap->text(),
              QStringLiteral("ILARM00100"));
}

TEST_F(EntryEditor, KeyFiltersOfTheNumberFields)
{
    frmModAnag& e = open(0);
    struct Case {
        QLineEdit* frmModAnag::*box;
        bool checks;
        const char* typed;
        const char* shown;
    } cases[] = {
        {&frmModAnag::txtPartita_iva, true, "12a3-4", "1234"},
        {&frmModAnag::txtPartita_iva, false, "12a3", "12a3"},
        {&frmModAnag::txtPartita_iva, true, "0123456789012", "01234567890"},
        {&frmModAnag::txtCodice_fiscale, true, "rss1mra80", "RSSMRA80"},
        {&frmModAnag::txtCodice_fiscale, false, "ab1", "AB1"},
        {&frmModAnag::txtSconto, true, "1x2,5", "12,5"},
        {&frmModAnag::txtSconto, true, "7.5", "7.5"},   // a point stays as typed: the reader takes it as the decimal key
        {&frmModAnag::txtCodice_fiscale, true, "012345678901", "01234567890"},   // a company's code
    };
    for (const Case& c : cases) {
        ModGlobali::CTR_PIVA = ModGlobali::CTR_COD_FISC = c.checks;
        QLineEdit* box = e.*c.box;
        box->clear();
        box->setFocus();
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        EXPECT_EQ(box->text().toStdString(), c.shown) << c.typed;
        box->clear();
    }
    // The keypad's decimal key types a comma.
    e.txtSconto->clear();
    QTest::keyClick(e.txtSconto, Qt::Key_1);
    QTest::keyClick(e.txtSconto, Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClick(e.txtSconto, Qt::Key_5);
    EXPECT_EQ(e.txtSconto->text(), QStringLiteral("1,5"));
}

// Keyboard-only entry goes on through the filtered fields: Tab moves on,
// Ctrl+A selects, and neither leaves a character behind.
TEST_F(EntryEditor, EditingAndFocusKeysPassTheKeyFilters)
{
    frmModAnag& e = open(0);
    e.show();
    QApplication::setActiveWindow(e.window());
    ModGlobali::CTR_PIVA = ModGlobali::CTR_COD_FISC = true;
    for (QLineEdit* box : std::initializer_list<QLineEdit*>{e.txtPartita_iva, e.txtCodice_fiscale, e.txtModPag_ID, e.txtSconto}) {
        SCOPED_TRACE(box->objectName().toStdString());
        box->setText(QStringLiteral("12"));
        box->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), box);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(box->selectedText(), QStringLiteral("12"));
        QTest::keyClick(box, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_NE(QApplication::focusWidget(), box);
        EXPECT_FALSE(box->text().contains(QLatin1Char('\t')));
        EXPECT_TRUE(box->text().startsWith(QStringLiteral("12"))) << box->text().toStdString();   // Sconto shows "12,00"
    }
}

TEST_F(EntryEditor, PaymentTermsShowTheirDescription)
{
    const long ana = addParty(QStringLiteral("ACME1"), QStringLiteral("Acme"));
    frmModAnag& e = open(ana);
    struct Case {
        const char* typed;
        const char* description;
        bool marked;
    } cases[] = {{"2", "A VISTA FATTURA", false}, {"999", "", true}, {"", "", true}, {"1; --", "", true}};
    for (const Case& c : cases) {
        e.AnagModificata = false;
        e.txtModPag_ID->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(e.txtModPag_Descrizione->text(), QString::fromLatin1(c.description)) << c.typed;
        EXPECT_EQ(e.AnagModificata, c.marked) << c.typed;
    }
    // Picked in the payment-terms list.
    e.AnagModificata = false;
    e.InserisciModPag(3);
    EXPECT_EQ(e.txtModPag_Descrizione->text(), QStringLiteral("RIMESSA DIRETTA"));
    EXPECT_FALSE(e.AnagModificata);
}

TEST_F(EntryEditor, TypedTextInEveryBoxIsSavedExactly)
{
    frmModAnag& e = open(0);
    ModGlobali::CTR_PIVA = ModGlobali::CTR_COD_FISC = false;
    const QString text = QStringLiteral("Ł'\";--%[_");   // fits the shortest box
    for (QLineEdit* box : {e.txtRagione_sociale, e.txtCognome, e.txtNome, e.txtPartita_iva, e.txtCodice_fiscale})
        box->setText(text);
    e.txtAlias->setText(QStringLiteral("Ł'; --"));
    insertFrom(rowWithCode(QStringLiteral("R")));
    for (QLineEdit* box : {e.txtUfficio, e.txtIndirizzo, e.txtNCivico, e.txtCitta, e.txtCap, e.txtProvincia, e.txtRegione, e.txtPaese})
        box->setText(text);
    e.OkRec();
    e.Salva();

    EXPECT_TRUE(closed());
    EXPECT_EQ(rows(QStringLiteral("SELECT ALIAS, RAGIONE_SOCIALE, COGNOME, NOME, PARTITA_IVA, CODICE_FISCALE FROM ANAGRAFICA")),
              QStringLiteral("Ł'; --|") + QStringList(5, text).join(QLatin1Char('|')));
    // Each box keeps as much as its field holds.
    QStringList kept;
    for (int length : {150, 50, 10, 30, 10, 2, 2, 3})
        kept << text.left(length);
    EXPECT_EQ(rows(QStringLiteral("SELECT UFFICIO, INDIRIZZO, NCIVICO, CITTA, CAP, PROVINCIA, REGIONE, PAESE FROM RECAPITI")).toStdString(),
              kept.join(QLatin1Char('|')).toStdString());
}

TEST_F(EntryEditor, PanelLabelsAndKeys)
{
    const long ana = addParty(QStringLiteral("ACME1"), QStringLiteral("Acme"));
    addAddress(ana, 2, QStringLiteral("Via Roma"));
    frmModAnag& e = open(ana);
    const auto colour = [](QLabel* label) { return label->palette().color(QPalette::WindowText).name().toStdString(); };
    const std::string purple = "#800080", white = "#ffffff", grey = "#808080";

    // Hovering: another label turns white, the one hovered before grey; the
    // active label stays purple and greys the others.
    e.SetColoriLabel(QStringLiteral("Prodotti"));
    e.SetColoriLabel(QStringLiteral("Contatti"));
    EXPECT_EQ(colour(e.lblRubrica), white);
    EXPECT_EQ(colour(e.lblProdotti), grey);
    EXPECT_EQ(colour(e.lblPreferenze), purple);
    e.SetColoriLabel(QStringLiteral("Preferenze"));
    EXPECT_EQ(colour(e.lblRubrica), grey);

    // Alt+R shows the addresses; Alt+P while an address is edited does nothing.
    QTest::keyClick(&e, Qt::Key_R, Qt::AltModifier);
    EXPECT_TRUE(e.frRecapiti->isVisible());
    e.fxgRec->setFocus();
    e.Modifica();
    ASSERT_EQ(e.OperazioneRec, QStringLiteral("mod"));
    QTest::keyClick(&e, Qt::Key_P, Qt::AltModifier);
    EXPECT_TRUE(e.frRecapiti->isVisible());
    QTest::keyClick(&e, Qt::Key_L, Qt::AltModifier);   // Annulla
    EXPECT_EQ(e.OperazioneRec, QStringLiteral("vis"));
    QTest::keyClick(&e, Qt::Key_P, Qt::AltModifier);
    EXPECT_TRUE(e.frPreferenze->isVisible());
    QTest::keyClick(&e, Qt::Key_O, Qt::AltModifier);   // nothing to confirm here
    EXPECT_TRUE(e.frPreferenze->isVisible());

    // Del in a text box edits the text only.
    e.txtSconto->setFocus();
    QTest::keyClick(e.txtSconto, Qt::Key_Delete);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM RECAPITI")), QStringLiteral("1"));
    EXPECT_TRUE(messages().isEmpty());
}

// The window's Alt keys act wherever the focus is and type nothing into the
// box that has it.
TEST_F(EntryEditor, AltKeysActAndTypeNothingIntoTheFocusedBox)
{
    const long ana = addParty(QStringLiteral("ACME1"), QStringLiteral("Acme"));
    const long rec = addAddress(ana, 2, QStringLiteral("Via Roma"));
    const long phone = addContact(ana, rec, 5, QStringLiteral("111"));
    frmModAnag& e = open(ana);
    e.txtAlias->setFocus();
    const struct {
        Qt::Key key;
        QWidget* panel;
    } panels[] = {{Qt::Key_R, e.frRecapiti}, {Qt::Key_D, e.frProdotti}, {Qt::Key_C, e.frRecapiti},
                  {Qt::Key_P, e.frPreferenze}};
    for (const auto& c : panels) {
        QTest::keyClick(e.txtAlias, c.key, Qt::AltModifier);
        EXPECT_TRUE(c.panel->isVisible()) << qPrintable(c.panel->objectName());
    }
    EXPECT_EQ(e.txtAlias->text(), QStringLiteral("ACME1"));

    // Alt+O confirms the contact being edited from its number box.
    e.VisLblRecapiti();
    e.fxgRec->setRow(rowWithCode(QStringLiteral("C")));
    e.Modifica();
    ASSERT_EQ(e.OperazioneRubr, QStringLiteral("mod"));
    e.txtNumero->setText(QStringLiteral("112"));
    e.txtNumero->setFocus();
    QTest::keyClick(e.txtNumero, Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(e.OperazioneRubr, QStringLiteral("vis"));
    e.Salva();
    EXPECT_EQ(rows(QStringLiteral("SELECT RUBR_ID, NUMERO FROM RUBRICA")), QStringLiteral("%1|112").arg(phone));
}

} // namespace


namespace {

// The Anagrafica menu's address, contact and product commands ready the
// editor before the main window runs them: an edit of an address, or any
// contact command, with the addresses closed is refused; otherwise the
// nearest row of the command's kind is selected.
TEST_F(EntryEditor, TheMenusRowCommandsSelectTheirKindOfRowOrAreRefused)
{
    const long ana = addParty(QStringLiteral("ROSMAR1"), {}, QStringLiteral("Rossi"), QStringLiteral("Mario"), QStringLiteral("C"));
    const long billing = addAddress(ana, 2, QStringLiteral("Via Roma"));
    addContact(ana, billing, 5, QStringLiteral("06 1"), QStringLiteral("Ufficio"));
    frmModAnag& e = open(ana);
    const auto selected = [&] { return e.fxgRec->textMatrix(e.fxgRec->row(), 1); };

    ui.answerMessage(Ok);
    ui.answerMessage(Ok);
    EXPECT_FALSE(e.PreparaRecapito(true));
    EXPECT_FALSE(e.PreparaContatto(false));
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Selezionare un recapito."), QStringLiteral("Selezionare un contatto.")}));
    EXPECT_FALSE(e.frRecapiti->isVisible());

    EXPECT_TRUE(e.PreparaRecapito(false));
    EXPECT_TRUE(e.frRecapiti->isVisible());
    EXPECT_EQ(selected(), QStringLiteral("R"));
    // From a contact, the address it belongs to.
    e.fxgRec->setRow(rowWithCode(QStringLiteral("C")));
    EXPECT_TRUE(e.PreparaRecapito(true));
    EXPECT_EQ(e.fxgRec->row(), rowWithCode(QStringLiteral("R")));
    // From the address, its contact below the contacts' heading.
    EXPECT_TRUE(e.PreparaContatto(false));
    EXPECT_EQ(selected(), QStringLiteral("C"));
    EXPECT_EQ(messages().size(), 2);

    e.PreparaProdotti();
    EXPECT_TRUE(e.frProdotti->isVisible());
    EXPECT_FALSE(e.frRecapiti->isVisible());
}

} // namespace

// The discount, on leaving its box, shows a number with its two decimals
// and any other text as 0,00: it has no bound and is never refused. The
// payment term is read by its box's rule: what it refuses is kept as typed
// and refused by the save naming the box, never an error box nor another
// figure stored.
TEST_F(EntryEditor, TheDiscountShowsAFigureAndTheTermIsHeldToItsRule)
{
    const long ana = addParty(QStringLiteral("ACME1"), QStringLiteral("Acme"));
    const QString termWhole = QStringLiteral("Il valore di \"Modalità di pagamento\" deve essere un numero intero.");
    const QString termNaN = QStringLiteral("Il valore di \"Modalità di pagamento\" non è un numero valido.");
    const QString termUnknown =
        QStringLiteral("Il valore di \"Modalità di pagamento\" non corrisponde a nessuna modalità di pagamento.");
    const struct {
        const char* discount;
        const char* term;
        const char* shown;     // the discount once its box is left
        QString refusal;       // empty: saved
        const char* stored;    // SCONTO|MODPAG_ID
    } cases[] = {
        {"1.5", "2", "1,50", {}, "1.5|2"},
        {"12,5", "3", "12,50", {}, "12.5|3"},
        {"10", "3", "10,00", {}, "10.0|3"},
        {"7,5", "0", "7,50", {}, "7.5|0"},   // no term, as a new party gets when there are none
        {"abc", "2", "0,00", {}, "0.0|2"},
        {"-", "2", "0,00", {}, "0.0|2"},
        {"", "2", "0,00", {}, "0.0|2"},
        {"12,346", "2", "12,35", {}, "12.35|2"},
        {"150", "2", "150,00", {}, "150.0|2"},
        {"-3", "2", "-3,00", {}, "-3.0|2"},
        {"1.234,5", "2", "1.234,50", {}, "1234.5|2"},
        {"5", "1.000", "5,00", termUnknown, nullptr},
        {"5", "999", "5,00", termUnknown, nullptr},
        {"5", "1,5", "5,00", termWhole, nullptr},
        {"5", "abc", "5,00", termNaN, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.discount) + " " + c.term);
        frmModAnag& e = open(ana);
        e.txtSconto->setText(QString::fromUtf8(c.discount));
        QFocusEvent leaving(QEvent::FocusOut);
        QApplication::sendEvent(e.txtSconto, &leaving);
        EXPECT_EQ(e.txtSconto->text(), QString::fromUtf8(c.shown));
        e.txtModPag_ID->setText(QString::fromUtf8(c.term));
        const qsizetype before = messages().size();
        if (!c.refusal.isEmpty())
            ui.answerMessage(Ok);
        e.Salva();
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(messages().size(), before);
            EXPECT_EQ(rows(QStringLiteral("SELECT SCONTO, MODPAG_ID FROM ANAGRAFICA WHERE ANA_ID=%1").arg(ana)),
                      QString::fromUtf8(c.stored));
        } else {
            EXPECT_EQ(messages().mid(before), QStringList{c.refusal});
            EXPECT_FALSE(closed());
            EXPECT_EQ(e.txtSconto->text(), QString::fromUtf8(c.shown));
            EXPECT_EQ(e.txtModPag_ID->text(), QString::fromUtf8(c.term));
            e.AnagModificata = e.RecModificato = e.RubrModificato = false;
            e.close();
        }
    }
}

// A discount the user did not leave yet is saved as leaving would show it,
// with no message; an emptied one keeps the stored discount.
TEST_F(EntryEditor, ADiscountNotLeftIsSavedAsLeavingShowsIt)
{
    const long ana = addParty(QStringLiteral("ACME1"), QStringLiteral("Acme"));
    execute(QStringLiteral("UPDATE ANAGRAFICA SET SCONTO=4, MODPAG_ID=2 WHERE ANA_ID=%1").arg(ana));
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {{"abc", "0.0"}, {"150", "150.0"}, {"", "4.0"}, {"2,5", "2.5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        execute(QStringLiteral("UPDATE ANAGRAFICA SET SCONTO=4 WHERE ANA_ID=%1").arg(ana));
        frmModAnag& e = open(ana);
        e.txtSconto->setText(QString::fromUtf8(c.typed));
        const qsizetype before = messages().size();
        e.Salva();
        EXPECT_EQ(messages().size(), before) << messages().mid(before).join(u'|').toStdString();
        EXPECT_EQ(rows(QStringLiteral("SELECT SCONTO FROM ANAGRAFICA WHERE ANA_ID=%1").arg(ana)),
                  QString::fromUtf8(c.stored));
        EXPECT_TRUE(closed());
    }
}
