// The print dialog: its documents page with its defaults and enabling rules,
// the record it hands to the document print, the party fields, the number
// search, the presets of the main window and the print button.
#include "printing/frmStampe.h"

#include "core/childwindows.h"
#include "core/mainwindowapi.h"
#include "platform/vb/strings.h"
#include "platform/widgets/datepicker.h"
#include "printing/documentspage.h"
#include "printing/numbersearch.h"
#include "printing/partyfields.h"
#include "printdialogsandbox.h"
#include "support/pdfcheck.h"
#include "support/pickerkeys.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// The preset that names the one invoice the print tests store: F 1 of
// account 001, 15 March 2001.
DocumentPrintPreset storedInvoicePreset()
{
    // The outgoing flag is left at its default, since only the incoming preset further down sets
    // it to false. The invoice it names is therefore looked up among the outgoing documents in
    // FATTURE.
    DocumentPrintPreset preset;
    preset.tipo = QStringLiteral("F");
    preset.contoId = QStringLiteral("001");
    preset.numero = QStringLiteral("1");
    // Kind, account, number and date must agree with the row each print test inserts ('F', 1,
    // '001', '2001-03-15'). Changing one of them here without the INSERT leaves those tests with
    // nothing to print.
    preset.data = vb::DateSerial(2001, 3, 15);
    return preset;
}

TEST_F(PrintDialogTest, DocumentsPageOpensOnItsDefaults)
{
    frmStampe& d = *dialog;
    // Whatever was chosen before, the page starts afresh.
    d.optMov[1]->setChecked(true);
    d.optDoc[0]->setChecked(true);
    d.txtFatt_Num->setText(QStringLiteral("12"));
    // Choosing the family is what resets the page. The direction, kind and number set above differ
    // from the defaults, so the checks below pass only if this call undoes all three.
    d.setTipoStampa(QStringLiteral("doc"));

    EXPECT_TRUE(page->optTipoStampaDoc[0]->isChecked());
    EXPECT_TRUE(page->cckLogo->isChecked() && page->cckLogo->isEnabled());
    EXPECT_TRUE(page->cckTestoLogo->isEnabled());
    EXPECT_TRUE(d.optMov[0]->isChecked());
    EXPECT_TRUE(d.optDoc[2]->isChecked());
    EXPECT_TRUE(d.optDoc[0]->isEnabled() && d.optDoc[3]->isEnabled());
    EXPECT_FALSE(d.cckPrevTotale->isChecked() || d.cckPrevTotale->isEnabled());
    EXPECT_TRUE(d.parties->txtV_Alias->isReadOnly());
    EXPECT_EQ(d.cmbSetData->currentText(), QStringLiteral("Per Anno"));
    EXPECT_EQ(d.dtpDal->customFormat(), QStringLiteral("yyyy"));
    EXPECT_EQ(d.cmbConto_ID->currentText(), QStringLiteral("**Tutti**"));
    // The two entries are "**Tutti**" and account 001. The account "OLD" belongs to another year
    // and joins the list only when every year's accounts are loaded, as on activation or by a
    // preset.
    EXPECT_EQ(d.cmbConto_ID->count(), 2) << "the accounts of the current year";
    EXPECT_TRUE(d.txtFatt_Num->text().isEmpty());
    EXPECT_EQ(d.parties->txtAna_ID->text(), QStringLiteral("0"));
    // The dialog keeps the chosen indexes beside the radio buttons. They have to agree with the
    // buttons checked above: direction 0 for optMov[0], kind 2 for optDoc[2].
    EXPECT_EQ(d.tipoStampaValue, 0);
    EXPECT_EQ(d.movValue, 0);
    EXPECT_EQ(d.docValue, 2);
    // The dialog has not been shown here, so isVisible() would be false for every child.
    // isVisibleTo(&d) asks instead whether the frame would appear once the dialog does.
    EXPECT_TRUE(page->frTipoStampaDoc->isVisibleTo(&d) && d.frTipoDoc->isVisibleTo(&d) && d.parties->frIntest->isVisibleTo(&d));
    EXPECT_FALSE(d.frTipoDocCCk->isVisibleTo(&d));
    // The label of the chosen family is purple and the others are grey. The key test further down
    // sees the purple move to lblPagamenti when the payments are chosen.
    EXPECT_EQ(d.lblDocumenti->palette().color(QPalette::WindowText), QColor(128, 0, 128));
    EXPECT_EQ(d.lblPagamenti->palette().color(QPalette::WindowText), QColor(128, 128, 128));
    EXPECT_TRUE(messages().isEmpty());
}

// Each step starts from the state the one before it left, so the order of the table is part of the
// test, and a step inserted in the middle changes what the later rows must expect.
TEST_F(PrintDialogTest, EnablingRulesFollowDirectionAndKind)
{
    frmStampe& d = *dialog;
    struct Step {
        const char* name;
        std::function<void()> act;
        bool documento;        // "Documento" enabled
        bool elenco;           // "Elenco" selected
        bool logo;             // logo box ticked and enabled
        bool quotes;           // "Preventivo" and "Ordine" enabled
        bool prevTotale;       // ticked and enabled
        bool carrier;          // carrier code unlocked
    };
    // Incoming disables "Documento" and so forces "Elenco". Going back to outgoing enables
    // "Documento" again but does not select it, which is why the list stays chosen and the logo
    // stays off in every row after "incoming". The carrier column is true in one row only, the
    // outgoing transport document.
    const Step steps[] = {
        {"list", [&] { page->optTipoStampaDoc[1]->setChecked(true); }, true, true, false, true, false, false},
        {"document", [&] { page->optTipoStampaDoc[0]->setChecked(true); }, true, false, true, true, false, false},
        {"incoming", [&] { d.optMov[1]->setChecked(true); }, false, true, false, false, false, false},
        {"outgoing again keeps the list", [&] { d.optMov[0]->setChecked(true); }, true, true, false, true, false, false},
        {"quote", [&] { d.optDoc[0]->setChecked(true); }, true, true, false, true, true, false},
        {"transport document", [&] { d.optDoc[1]->setChecked(true); }, true, true, false, true, false, true},
        {"order", [&] { d.optDoc[3]->setChecked(true); }, true, true, false, true, false, false},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(page->optTipoStampaDoc[0]->isEnabled(), step.documento) << step.name;
        EXPECT_EQ(page->optTipoStampaDoc[1]->isChecked(), step.elenco) << step.name;
        // Ticked and enabled are tested as one condition, so a false in the table says only that
        // the two do not hold together. The same goes for the quotes and prevTotale columns.
        EXPECT_EQ(page->cckLogo->isChecked() && page->cckLogo->isEnabled(), step.logo) << step.name;
        EXPECT_EQ(d.optDoc[0]->isEnabled() && d.optDoc[3]->isEnabled(), step.quotes) << step.name;
        EXPECT_EQ(d.cckPrevTotale->isChecked() && d.cckPrevTotale->isEnabled(), step.prevTotale) << step.name;
        EXPECT_EQ(!d.parties->txtV_Alias->isReadOnly(), step.carrier) << step.name;
    }
    // Incoming chooses "Fattura"; the record takes the page's print kind also
    // when another page's options wrote the value the dialog keeps.
    d.tipoStampaValue = 3;
    // The loop ended on outgoing with the order chosen, so this is a real change of direction.
    // Orders and quotes are not on offer for incoming documents, and the choice has to move from
    // index 3 to index 2.
    d.optMov[1]->setChecked(true);
    EXPECT_TRUE(d.optDoc[2]->isChecked());
    const TypeStampaDoc record = page->RiempiType();
    // Modalita is 1, the index of "Elenco" which incoming has just forced, and not the 3 written
    // into the dialog's value above. RiempiType must therefore read the page's own buttons.
    EXPECT_EQ(record.Modalita, 1);
    EXPECT_EQ(record.Mov, 1);
    EXPECT_EQ(record.Doc, 2);
    EXPECT_FALSE(record.Logo || record.TestoLogo);
}

TEST_F(PrintDialogTest, RecordTakesTheChoicesAsTheJobReadsThem)
{
    frmStampe& d = *dialog;
    const long party = addParty(QStringLiteral("ROSSI"), QStringLiteral("Ferramenta Rossi"));
    d.cmbSetData->setCurrentIndex(1);
    EXPECT_EQ(d.dtpDal->customFormat(), QStringLiteral("MMMM yyyy"));
    // In a date serial the whole part is the day and the fraction is the time, so 0.75 makes this
    // 18:00 on 20 November. The record must drop the fraction, or a comparison by day at the edge
    // of the period would depend on the hour.
    d.dtpDal->setValue(vb::Variant(vb::Date(vb::DateSerial(2024, 11, 20).serial + 0.75)));
    d.dtpAl->setValue(vb::Variant(vb::DateSerial(2025, 2, 3)));
    d.cmbConto_ID->setCurrentIndex(1);
    // The number goes in by key events, so that a filter on the keys would show: the letter in
    // "1a2" has to arrive. The party's code below is set directly, because there the lookup is
    // tested and not the typing.
    QTest::keyClicks(d.txtFatt_Num, QStringLiteral("1a2"));
    d.parties->txtAlias->setText(QStringLiteral("rossi"));
    const TypeStampaDoc record = page->RiempiType();
    EXPECT_EQ(record.SetData, 1);
    EXPECT_EQ(vb::dateText(record.Dal), QStringLiteral("20/11/2024")) << "the day only";
    EXPECT_EQ(record.Dal.serial, vb::DateSerial(2024, 11, 20).serial);
    EXPECT_EQ(vb::dateText(record.Al), QStringLiteral("03/02/2025"));
    EXPECT_EQ(record.Conto_ID, QStringLiteral("001"));
    EXPECT_EQ(record.Fatt_Num, QStringLiteral("1a2")) << "the number as typed";
    EXPECT_EQ(record.Ana_ID, party);
    EXPECT_EQ(record.Alias, QStringLiteral("ROSSI")) << "the stored code replaces the typed one";
    // No carrier was entered, and the page still stands on outgoing invoices, where the carrier
    // does not apply. The record then carries id 0.
    EXPECT_EQ(record.V_Ana_ID, 0);
}

// The carrier narrows only outgoing transport documents. Where it cannot
// apply its box is locked and empty, the record carries no carrier, the
// selection does not use one and the register list prints none; a carrier
// typed for transport documents goes when another kind is chosen.
TEST_F(PrintDialogTest, ACarrierThatCannotApplyIsEmptiedLockedAndNeitherSelectsNorPrints)
{
    frmStampe& d = *dialog;
    PartyFields& p = *d.parties;
    const long carrier = addParty(QStringLiteral("VETT"), QStringLiteral("Trasporti Veloci"));
    // The rows are dated in the current year because the test leaves the period as the page opened
    // it. Fixed dates would fall out of the list when the year changes.
    const int year = vb::Year(vb::Now());
    // The invoice has no carrier (NULL) and the transport document has VETT. A carrier still
    // applied after switching to invoices would drop "Cliente Fattura" from the list, so the
    // mistake would show in the printed text. The one arg(year) fills every %1 in the statement.
    runSql(database, QStringLiteral("INSERT INTO FATTURE (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, RAGIONE_SOCIALE, V_ALIAS) "
                                    "VALUES ('F', 1, '001', %1, '%1-01-10', 'Cliente Fattura', NULL), "
                                    "('B', 1, '001', %1, '%1-01-11', 'Cliente Trasporto', 'VETT')")
                         .arg(year));
    runSql(database, QStringLiteral("INSERT INTO DOC_ENTRATA (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, RAGIONE_SOCIALE) "
                                    "VALUES ('B', 'D7', '001', %1, '%1-01-12', 'Fornitore Trasporto')")
                         .arg(year));
    // Prints the list as the page stands: the text printed, or the messages shown.
    const auto printed = [&] {
        // Messages accumulate over the whole test. Remembering the count before the click lets
        // mid(shown) return only what this print added.
        const qsizetype shown = messages().size();
        d.cmdStampa->click();
        if (d.resultPath.isEmpty())
            return QStringLiteral("<nothing printed> ") + messages().mid(shown).join(QLatin1Char(' '));
        const QString text = pdfcheck::pageText(d.resultPath);
        // The text is read first and the file removed afterwards, so each step leaves no PDF
        // behind for the next.
        QFile::remove(d.resultPath);
        return text;
    };
    struct Step {
        const char* name;
        std::function<void()> act;
        bool open;              // the carrier box can be typed into
        const char* carrier;    // the carrier the record carries
        const char* listed;     // a document the list prints
    };
    // The steps build on each other. The second changes the direction only and relies on the
    // transport documents chosen in the first, and the third changes the kind only. In this way
    // the carrier typed in one step is still in the box when the next has to empty it.
    const Step steps[] = {
        {"incoming transport documents",
         [&] {
             // The direction has to come first. Choosing incoming selects the invoices (index 2)
             // by itself, and would override a kind chosen before it.
             d.optMov[1]->setChecked(true);
             d.optDoc[1]->setChecked(true);
         },
         false, "", "Fornitore Trasporto"},
        {"outgoing transport documents", [&] { d.optMov[0]->setChecked(true); }, true, "VETT", "Cliente Trasporto"},
        {"outgoing invoices", [&] { d.optDoc[2]->setChecked(true); }, false, "", "Cliente Fattura"},
        {"transport documents again", [&] { d.optDoc[1]->setChecked(true); }, true, "VETT", "Cliente Trasporto"},
        {"incoming again",
         [&] {
             // Direction before kind here too. The step also starts from an open box holding VETT,
             // so it shows that a change to incoming empties the box and does not merely lock it.
             d.optMov[1]->setChecked(true);
             d.optDoc[1]->setChecked(true);
         },
         false, "", "Fornitore Trasporto"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        // The user types the carrier's code: a locked box takes nothing.
        p.txtV_Alias->setFocus();
        p.txtV_Alias->selectAll();
        // Key events are needed here because a read-only QLineEdit refuses typing but still
        // accepts setText. Setting the text from code would not show whether the box is locked.
        QTest::keyClicks(p.txtV_Alias, QStringLiteral("VETT"));
        EXPECT_EQ(!p.txtV_Alias->isReadOnly(), step.open);
        EXPECT_EQ(p.txtV_Alias->text(), QString::fromLatin1(step.carrier));
        const TypeStampaDoc record = page->RiempiType();
        EXPECT_EQ(record.V_Alias, QString::fromLatin1(step.carrier));
        EXPECT_EQ(record.V_Ana_ID, step.open ? carrier : 0);
        // The first step's incoming direction forced the list, and no later step goes back to
        // "Documento". Each print below is therefore the register list, the one that names the
        // carrier after "> Vettore".
        EXPECT_EQ(record.Modalita, 1);
        const QString text = printed();
        EXPECT_TRUE(text.contains(QLatin1String(step.listed))) << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("> Vettore")), step.open) << text.toStdString();
        if (step.open) {
            EXPECT_TRUE(text.contains(QStringLiteral("> Vettore VETT"))) << text.toStdString();
        }
    }
    // An id set from code does not fill a locked box either.
    p.txtV_Ana_ID->setText(QString::number(carrier));
    EXPECT_EQ(p.carrierId(), 0);
    EXPECT_TRUE(p.txtV_Alias->text().isEmpty() && p.txtVettore->text().trimmed().isEmpty());
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
}

// The document number is free text, typed with any key, and compared with
// the documents' numbers as text exactly as typed, blanks included: an
// outgoing "1.000", "01", "abc", "1,5", "0" or " 2 " is no document's
// number, so nothing is printed and the box keeps it; an incoming number is
// the supplier's text.
TEST_F(PrintDialogTest, TheDocumentNumberIsComparedAsTyped)
{
    frmStampe& d = *dialog;
    const int year = vb::Year(vb::Now());
    // The numbers are chosen so that a conversion to a number would find a document: "1.000" could
    // be read as 1000, "01" as 1 and " 2 " as 2. Compared as text, none of them matches.
    runSql(database, QStringLiteral("INSERT INTO FATTURE (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, RAGIONE_SOCIALE) "
                                    "VALUES ('F', 1000, '001', %1, '%1-01-10', 'Cliente Mille'), "
                                    "('F', 1, '001', %1, '%1-01-11', 'Cliente Uno'), "
                                    "('F', 2, '001', %1, '%1-01-12', 'Cliente Due')")
                         .arg(year));
    // One instalment is made for each invoice by selecting from FATTURE, so this has to run after
    // the insert above. The payment cases then search by the same numbers 1000, 1 and 2.
    runSql(database, QStringLiteral("INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, DATA_SCAD, IMPORTO_SCAD, TIPO_DESCR, PAGATO) "
                                    "SELECT FATT_ID, 'E', '%1-02-10', 10, 'Rata', 0 FROM FATTURE")
                         .arg(year));
    // The two suppliers' numbers differ only by the point. As text they are two documents, so each
    // incoming case must print one and leave the other out.
    runSql(database, QStringLiteral("INSERT INTO DOC_ENTRATA (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, RAGIONE_SOCIALE) "
                                    "VALUES ('F', '1.000', '001', %1, '%1-01-12', 'Fornitore Punto'), "
                                    "('F', '1000', '001', %1, '%1-01-13', 'Fornitore Cifre')")
                         .arg(year));
    struct Case {
        const char* name;
        const char* family;
        bool outgoing;
        const char* typed;
        const char* listed;       // the document printed; none: nothing printed
        const char* left;         // a document left out
        const char* message;      // what says nothing was found
    };
    const Case cases[] = {
        {"outgoing document with a thousands point", "doc", true, "1.000", nullptr, nullptr, "Nessun documento trovato."},
        {"outgoing document with a leading zero", "doc", true, "01", nullptr, nullptr, "Nessun documento trovato."},
        {"outgoing document in digits", "doc", true, "1000", "Cliente Mille", "Cliente Uno", ""},
        {"outgoing document, letters", "doc", true, "abc", nullptr, nullptr, "Nessun documento trovato."},
        {"outgoing document, a part of a number", "doc", true, "1,5", nullptr, nullptr, "Nessun documento trovato."},
        {"outgoing document, number 0", "doc", true, "0", nullptr, nullptr, "Nessun documento trovato."},
        {"outgoing document, blanks around", "doc", true, " 2 ", nullptr, nullptr, "Nessun documento trovato."},
        {"outgoing document 2", "doc", true, "2", "Cliente Due", "Cliente Uno", ""},
        {"incoming document, the supplier's text", "doc", false, "1.000", "Fornitore Punto", "Fornitore Cifre", ""},
        {"incoming document, other text", "doc", false, "1000", "Fornitore Cifre", "Fornitore Punto", ""},
        {"outgoing payments with a leading zero", "pag", true, "01", nullptr, nullptr, "Nessuna scadenza trovata."},
        {"outgoing payments in digits", "pag", true, "1", "Cliente Uno", "Cliente Mille", ""},
        {"outgoing payments, a part of a number", "pag", true, "1,5", nullptr, nullptr, "Nessuna scadenza trovata."},
        {"outgoing payments, a blank before", "pag", true, " 1", nullptr, nullptr, "Nessuna scadenza trovata."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Choosing the family resets the documents page, its direction and its print kind
        // included. Both are therefore chosen again for each case, and after this call, not before
        // it.
        d.setTipoStampa(QLatin1String(c.family));
        d.optMov[c.outgoing ? 0 : 1]->setChecked(true);
        // The documents page opens on "Documento", while these cases look for customer names in
        // the list. Incoming forces "Elenco" anyway, so there the call changes nothing.
        if (QLatin1String(c.family) == QLatin1String("doc"))
            page->optTipoStampaDoc[1]->setChecked(true);
        d.txtFatt_Num->clear();
        QTest::keyClicks(d.txtFatt_Num, QString::fromUtf8(c.typed));
        ASSERT_EQ(d.txtFatt_Num->text(), QString::fromUtf8(c.typed)) << "every key reaches the box";
        const qsizetype shown = messages().size();
        // The answer has to be ready before the click, because the message box is answered while
        // the click is still being handled. Only the cases that print nothing get one, as a case
        // that prints shows no box.
        if (!c.listed)
            ui.answerMessage(ui::vbOK);
        d.cmdStampa->click();
        EXPECT_EQ(d.txtFatt_Num->text(), QString::fromUtf8(c.typed)) << "kept as typed";
        if (!c.listed) {
            // A case that printed may have come just before: "1000" prints and "abc" follows. The
            // path must be empty again after a print without result, and not still name the
            // earlier file.
            EXPECT_TRUE(d.resultPath.isEmpty());
            // Exactly one new message is allowed, and its wording depends on the family: documents
            // for "doc", instalments for "pag". The loop then goes on to the next case, as there
            // is no file to read and both names are null.
            EXPECT_EQ(messages().mid(shown), QStringList{QString::fromUtf8(c.message)});
            continue;
        }
        ASSERT_FALSE(d.resultPath.isEmpty()) << messages().mid(shown).join(QLatin1Char('\n')).toStdString();
        const QString text = pdfcheck::pageText(d.resultPath);
        QFile::remove(d.resultPath);
        EXPECT_TRUE(text.contains(QLatin1String(c.listed))) << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1String(c.left))) << text.toStdString();
        EXPECT_EQ(messages().mid(shown), QStringList());
    }
}

// The number is the same free text whichever direction is chosen: switching
// either way keeps it as typed.
TEST_F(PrintDialogTest, TheNumberStaysAsTypedWhateverTheDirection)
{
    frmStampe& d = *dialog;
    // The samples cover letters, a point, plain digits, a comma and surrounding blanks. Each is
    // put in under incoming, taken to outgoing and back, so a conversion on either switch would
    // change the text.
    for (const char* typed : {"A/3", "1.000", "12", "1,5", " 7 "}) {
        d.optMov[1]->setChecked(true);
        d.txtFatt_Num->setText(QString::fromUtf8(typed));
        d.optMov[0]->setChecked(true);
        EXPECT_EQ(d.txtFatt_Num->text(), QString::fromUtf8(typed)) << typed;
        d.optMov[1]->setChecked(true);
        EXPECT_EQ(d.txtFatt_Num->text(), QString::fromUtf8(typed)) << typed;
    }
}

// The dialog's activation lists every year's accounts: the account chosen
// stays chosen by its code, wherever the longer list puts it.
TEST_F(PrintDialogTest, ActivationKeepsTheChosenAccountByItsCode)
{
    frmStampe& d = *dialog;
    // An account of an earlier year that sorts before the current year's.
    runSql(database, QStringLiteral("INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO) VALUES ('000', 2001)"));
    d.setTipoStampa(QStringLiteral("doc"));
    // The account 000 just added belongs to 2001, so it must not appear yet. Only the activation
    // below brings in the other years.
    ASSERT_EQ(d.cmbConto_ID->count(), 2) << "the current year's accounts";
    const auto activate = [&] { d.Form_Activate(); };
    // The first "001" is chosen from the short list, where it is the second entry. After
    // activation 000 sorts before it, so a kept index would now point at 000. "OLD" and "000" can
    // be chosen only because the first round has already loaded every year.
    for (const char* account : {"001", "**Tutti**", "OLD", "000", "001"}) {
        d.cmbConto_ID->setCurrentIndex(int(d.cmbConto_ID->findText(QString::fromLatin1(account))));
        // findText gives -1 for an account that is not listed, and setCurrentIndex(-1) clears the
        // choice. This check stops the test there, before the activation is judged on a choice
        // that was never made.
        ASSERT_EQ(d.cmbConto_ID->currentText(), QString::fromLatin1(account));
        activate();
        // The second activation must neither add the accounts again nor lose the choice. The list
        // stays at four entries: "**Tutti**", 000, 001 and OLD.
        activate();
        EXPECT_EQ(d.cmbConto_ID->count(), 4) << "\"**Tutti**\" and every year's accounts";
        EXPECT_EQ(d.cmbConto_ID->currentText(), QString::fromLatin1(account));
        EXPECT_EQ(page->RiempiType().Conto_ID, QString::fromLatin1(account));
    }
    // An account gone from the list leaves "**Tutti**".
    d.cmbConto_ID->setCurrentIndex(int(d.cmbConto_ID->findText(QStringLiteral("OLD"))));
    runSql(database, QStringLiteral("DELETE FROM CONTI_FATTURAZIONE WHERE CONTO_ID='OLD'"));
    activate();
    EXPECT_EQ(d.cmbConto_ID->currentText(), QStringLiteral("**Tutti**"));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
}

TEST_F(PrintDialogTest, PartyFieldsFindThePartyByCodeOrPick)
{
    PartyFields& p = *dialog->parties;
    const long rossi = addParty(QStringLiteral("ROSSI"), QStringLiteral("Rossi & Figli"));
    const long hostile = addParty(QStringLiteral("x' OR '1'='1"), QStringLiteral("Ostile"));
    struct Case {
        QString typed;
        long id;
        bool named;
    };
    // The lookup takes the whole code, whatever its case: "ROSS" finds nothing, "rossi" finds
    // ROSSI. Quotes in a code are part of its text, so the third code finds its own party and the
    // fourth, with other quotes, finds none. The fourth also follows a hit, so a miss has to clear
    // the id and name already shown.
    const Case cases[] = {
        {QStringLiteral("ROSS"), 0, false},
        {QStringLiteral("rossi"), rossi, true},
        {QStringLiteral("x' OR '1'='1"), hostile, true},
        {QStringLiteral("x\" OR \"1\"=\"1"), 0, false},
        {QString(), 0, false},
    };
    for (const Case& c : cases) {
        // Setting the text is enough to start the lookup; the box does not have to lose the focus
        // first. The id, its box and the name are all expected to be up to date when the call
        // returns.
        p.txtAlias->setText(c.typed);
        EXPECT_EQ(p.holderId(), c.id) << c.typed.toStdString();
        EXPECT_EQ(p.txtAna_ID->text(), QString::number(c.id)) << c.typed.toStdString();
        EXPECT_EQ(!p.txtIntestatario->text().trimmed().isEmpty(), c.named) << c.typed.toStdString();
    }
    p.txtAlias->setText(QStringLiteral("ROSSI"));
    EXPECT_TRUE(p.txtIntestatario->text().startsWith(QStringLiteral("Rossi && Figli"))) << "an ampersand shown as itself";
    // A caption longer than its box shows its beginning, the party's name,
    // whichever way the party was found.
    const long longName = addParty(QStringLiteral("COOP"), QStringLiteral("Società Cooperativa Agricola e Zootecnica "
                                                                           "dell''Alta Valle del Tevere a r.l."));
    p.txtAlias->setText(QStringLiteral("COOP"));
    // This makes sure the caption really is wider than its box. With a name that fits, a cursor at
    // the beginning would prove nothing about what the user sees.
    EXPECT_GT(p.txtIntestatario->fontMetrics().horizontalAdvance(p.txtIntestatario->text()), p.txtIntestatario->width());
    // QLineEdit::setText leaves the cursor at the end and scrolls a long text to its tail. The
    // cursor has to be brought back to 0 for the beginning of the name to show.
    EXPECT_EQ(p.txtIntestatario->cursorPosition(), 0);
    // The id box already holds the id of COOP, and setting the same text again would signal no
    // change. Going to ROSSI first makes the next line a real lookup by id.
    p.txtAna_ID->setText(QString::number(rossi));
    p.txtAna_ID->setText(QString::number(longName));
    EXPECT_EQ(p.txtIntestatario->cursorPosition(), 0);
    // A party is found first, so that the id is not 0 when "abc" arrives. The 0 below then shows
    // that text which is no number clears the party, rather than that there never was one.
    p.txtAlias->setText(QStringLiteral("ROSSI"));
    p.txtAna_ID->setText(QStringLiteral("abc"));
    EXPECT_EQ(p.txtAna_ID->text(), QStringLiteral("0"));
    EXPECT_EQ(p.holder().ANA_ID, 0);

    // A pick from the registry list reaches the code box last focused, while
    // the dialog is shown.
    p.InserisciAnag(rossi);
    EXPECT_EQ(p.holderId(), 0) << "hidden";
    dialog->show();
    // The focus decides which box takes the pick, and a widget can hold the focus only in a window
    // that is shown. The rest of this part depends on the window being there.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    p.txtV_Alias->setFocus();
    p.InserisciAnag(rossi);
    EXPECT_EQ(p.carrierId(), 0) << "the carrier box is locked but for transport documents";
    p.txtAlias->setFocus();
    p.InserisciAnag(rossi);
    EXPECT_EQ(p.holderId(), rossi);
    EXPECT_EQ(p.txtAlias->text(), QStringLiteral("ROSSI"));

    // Which list the holder's double-click opens follows the direction.
    main.calls.clear();
    // The first double-click happens under outgoing and asks for the list without a prefix, the
    // second under incoming and asks for "F_". The two search buttons follow: the first opens the
    // "**Tutti**" list and the second the carriers' "V_".
    QTest::mouseDClick(p.txtAlias, Qt::LeftButton);
    dialog->optMov[1]->setChecked(true);
    QTest::mouseDClick(p.txtAlias, Qt::LeftButton);
    p.CmdCercaAnag[0]->click();
    p.CmdCercaAnag[1]->click();
    EXPECT_EQ(main.calls, (QStringList{QStringLiteral("CaricaAnag()"), QStringLiteral("CaricaAnag(F_)"),
                                       QStringLiteral("CaricaAnag(**Tutti**)"), QStringLiteral("CaricaAnag(V_)")}));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
}

TEST_F(PrintDialogTest, PagesShowNeitherBoxesInTheDatePickersNorADropDownOfTheirOwn)
{
    // The dialog's pickers hold a date always: no page may show their box,
    // with which the period would be dropped from the print. A list dropped
    // down once and closed stays closed when a page is shown: a drop-down
    // showing by itself would take the user's next click.
    frmStampe& d = *dialog;
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    // The list is dropped down and closed once before any page is shown, since this is the state
    // from which it must not open again by itself.
    d.cmbSetData->showPopup();
    d.cmbSetData->hidePopup();
    // "doc" comes last because the checks after the loop need the documents page in front, with
    // its start date visible and filled.
    for (const char* family : {"pag", "cli", "arc", "anag", "doc"}) {
        d.setTipoStampa(QString::fromLatin1(family));
        // findChildren walks the whole dialog, so the pickers on pages not in front are checked
        // too, each time a family is chosen.
        for (const widgets::DatePicker* picker : d.findChildren<widgets::DatePicker*>())
            EXPECT_FALSE(picker->checkBox()) << family << " " << picker->objectName().toStdString();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << family;
    }
    EXPECT_TRUE(d.dtpDal->isVisible());
    EXPECT_FALSE(d.dtpDal->value().isNull());
}

TEST_F(PrintDialogTest, NumberSearchListsTheChoiceAndTakesThePick)
{
    frmStampe& d = *dialog;
    runSql(database, QStringLiteral("INSERT INTO FATTURE (FATT_ID, TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT) VALUES "
                                    "(5, 'F', 31, 'OLD', 2001, '2001-06-07'), (6, 'F', 32, 'OLD', 2001, '2001-12-31 10:00:00'), "
                                    "(7, 'N', 33, 'OLD', 2001, '2001-06-08')"));
    // Index 1 is the period by month. The end date of 1 December therefore stands for the whole
    // month and takes in invoice 32 of 31 December at 10:00. Document 33 lies in the period but is
    // of kind N, so the query gives two rows.
    d.cmbSetData->setCurrentIndex(1);
    d.dtpDal->setValue(vb::Variant(vb::DateSerial(2001, 6, 1)));
    d.dtpAl->setValue(vb::Variant(vb::DateSerial(2001, 12, 1)));
    // The answer is the FATT_ID the list returns as picked. 5 is the invoice numbered 31 of 7 June
    // 2001, and the checks below expect its number and date to be brought into the dialog.
    main.answer = 5;
    d.cmdCercaNumDoc->click();
    EXPECT_EQ(main.calls, QStringList{QStringLiteral("Lista documenti da stampare")});
    // The listed documents: invoices of June to December 2001, the last day's evening included.
    EXPECT_EQ(programRows(main.lastQuery).size(), 2);
    EXPECT_EQ(d.txtFatt_Num->text(), QStringLiteral("31"));
    EXPECT_EQ(vb::dateText(d.dtpDal->value().toDate()), QStringLiteral("07/06/2001"));
    // The pick names one exact day, so the period has to change from months to single dates. Left
    // on months, the print would take in the other documents of June.
    EXPECT_EQ(d.cmbSetData->currentText(), QStringLiteral("Per Data"));
    EXPECT_EQ(d.cmbConto_ID->currentText(), QStringLiteral("**Tutti**")) << "the account is not among this year's";

    // Nothing picked: nothing changes.
    main.answer = 0;
    d.txtFatt_Num->setText(QStringLiteral("9"));
    d.cmdCercaNumDoc->click();
    EXPECT_EQ(d.txtFatt_Num->text(), QStringLiteral("9"));

    // The account goes to the list as a value: no text changes what it selects.
    runSql(database, QStringLiteral("INSERT INTO FATTURE (FATT_ID, TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT) VALUES "
                                    "(8, 'F', 34, 'x\" OR \"1\"=\"1', 2001, '2001-02-01'), "
                                    "(9, 'F', 35, 'OLD'' ORDER BY FATT_ID --', 2001, '2001-02-02')"));
    // These cases build the query directly, without the dialog, because such accounts could not be
    // chosen in its list. An empty account means no restriction, so it gives all four invoices;
    // "%" is an ordinary character and matches no account.
    struct Case {
        const char* account;
        QStringList numbers;
    } cases[] = {
        {"", {"31", "32", "34", "35"}},
        {"OLD", {"31", "32"}},
        {"x\" OR \"1\"=\"1", {"34"}},
        {"x' OR '1'='1", {}},
        {"OLD' ORDER BY FATT_ID --", {"35"}},
        {"%", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account);
        printing::NumberSearch search;
        search.kinds = {QStringLiteral("F"), QStringLiteral("R")};
        search.account = QString::fromUtf8(c.account);
        // With period kind 0 only the year counts: from and to are both 1 January 2001, and
        // invoices of February, June and December are still found.
        search.periodKind = 0;
        search.from = search.to = vb::DateSerial(2001, 1, 1);
        QStringList numbers;
        for (const QString& row : programRows(printing::numberSearchQuery(search)))
            numbers << row.section(QLatin1Char('|'), 2, 2);
        // The numbers are sorted so that the comparison does not depend on the order in which the
        // query returns its rows.
        numbers.sort();
        EXPECT_EQ(numbers, c.numbers);
    }
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
}

TEST_F(PrintDialogTest, AFamilyWithoutItsPagePrintsNothing)
{
    frmStampe& d = *dialog;
    runSql(database, QStringLiteral("INSERT INTO ARTICOLI (ART_ID, TIPOLOGIA, CATEGORIA, DESCRIZIONE, PREZZO, IVA) "
                                    "VALUES ('A1', 0, 'M', 'Viti', 1, 22)"));
    // These names belong to no page of the dialog; the archive page, for one, is "arc" and not
    // "archivi". Such a family ends without file and without message, unlike a known one with
    // nothing to print, which says so in a box.
    for (const char* family : {"archivi", "Tab", "xyz"}) {
        d.setTipoStampa(QString::fromLatin1(family));
        d.cmdStampa->click();
        EXPECT_TRUE(d.resultPath.isEmpty()) << family;
    }
    EXPECT_TRUE(ui.opened().isEmpty());
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
}

TEST_F(PrintDialogTest, PrintButtonPrintsAndOpensTheFile)
{
    frmStampe& d = *dialog;
    runSql(database, QStringLiteral("INSERT INTO FATTURE (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, RAGIONE_SOCIALE) "
                                    "VALUES ('F', 1, '001', 2001, '2001-03-15', 'Cliente')"));
    // Nothing in the period: the job says so and nothing opens.
    ui.answerMessage(ui::vbOK);
    // The only invoice is of 2001 and the page opens on another period, so this first click finds
    // nothing. The preset below moves the period to the invoice's date, and the same button then
    // prints it.
    d.cmdStampa->click();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Nessun documento trovato.")});
    EXPECT_TRUE(ui.opened().isEmpty());
    EXPECT_TRUE(d.resultPath.isEmpty());

    d.presetDocument(storedInvoicePreset());
    d.cmdStampa->click();
    ASSERT_FALSE(d.resultPath.isEmpty());
    // Exactly one file may have been opened, and it has to be the one the dialog reports as its
    // result. The check also protects front() on the next line, which needs a list that is not
    // empty.
    ASSERT_EQ(ui.opened().size(), 1);
    EXPECT_EQ(ui.opened().front().toLocalFile(), d.resultPath);
    EXPECT_TRUE(QFile::exists(d.resultPath));
    QFile::remove(d.resultPath);
}

// The printed fonts are not embedded and show only their code page: a name
// with other letters prints "?" in their place. Before the file opens, the
// user is told which characters of which texts, so as to write them in
// letters that print.
TEST_F(PrintDialogTest, APrintTellsWhichLettersCameOutAsQuestionMarksBeforeTheFileOpens)
{
    // Records what was opened by the time a message box is shown.
    class OpenedAtMessage : public ui::ScriptedUi {
    public:
        int message(const ui::Message& box) override
        {
            // The number of opened files is taken before the box is passed on to be answered, so
            // it shows what had happened when the user saw the message. The base class still does
            // the answering and keeps the box for shown().
            openedBefore << opened().size();
            return ScriptedUi::message(box);
        }
        QList<qsizetype> openedBefore;
    };
    frmStampe& d = *dialog;
    // The names are written as UTF-8 bytes, hence fromUtf8. A hex escape runs on over every hex
    // digit after it: \x98 ends here only because "t" is none, and a letter from a to f in its
    // place would be swallowed. The detail row belongs to invoice 1, so both the customer's name
    // and a line's description hold letters the fonts lack.
    runSql(database, QString::fromUtf8("INSERT INTO FATTURE (FATT_ID, TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, "
                                       "RAGIONE_SOCIALE) VALUES (1, 'F', 1, '001', 2001, '2001-03-15', "
                                       "'Ionescu \xC8\x98tefan');"
                                       "INSERT INTO DETT_FATTURE (FATT_ID, NRIGA, DESCRIZIONE, QUANTITA, PREZZO, IMPORTO, "
                                       "IVA) VALUES (1, 1, '\xD0\x96\xD1\x83\xD0\xBA', 1, 10, 10, 22)"));
    d.presetDocument(storedInvoicePreset());
    // From here on the dialog's messages and opened files go to this object, not to the fixture's
    // ui. That is why the answer is given to it and the checks below read from it.
    OpenedAtMessage boxes;
    boxes.answerMessage(ui::vbOK);
    d.cmdStampa->click();

    ASSERT_FALSE(d.resultPath.isEmpty());
    ASSERT_EQ(boxes.shown().size(), 1);
    const QString text = boxes.shown().front().text;
    EXPECT_EQ(boxes.shown().front().style, ui::vbOKOnly | ui::vbExclamation);
    // For each text the message gives the text in quotes, a colon and the characters that do not
    // print. The second text has three of them, and they are listed one by one with a blank
    // between.
    EXPECT_TRUE(text.contains(QString::fromUtf8("\"Ionescu \xC8\x98tefan\": \xC8\x98"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("\"\xD0\x96\xD1\x83\xD0\xBA\": \xD0\x96 \xD1\x83 \xD0\xBA")))
        << text.toStdString();
    EXPECT_EQ(boxes.openedBefore, QList<qsizetype>{0}) << "told before the file opens";
    ASSERT_EQ(boxes.opened().size(), 1);
    EXPECT_EQ(boxes.opened().front().toLocalFile(), d.resultPath);
    // The file shows the name as the fonts can: with "?" for the letter.
    EXPECT_TRUE(pdfcheck::pageText(d.resultPath).contains(QStringLiteral("Ionescu ?tefan")));
    QFile::remove(d.resultPath);
}

// Without a PDF viewer the print is still written, and the user is told in
// which folder and under which name.
TEST_F(PrintDialogTest, APrintNoViewerOpensSaysWhereTheFileWasWritten)
{
    frmStampe& d = *dialog;
    runSql(database, QStringLiteral("INSERT INTO FATTURE (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, RAGIONE_SOCIALE) "
                                    "VALUES ('F', 1, '001', 2001, '2001-03-15', 'Cliente')"));
    d.presetDocument(storedInvoicePreset());
    // The print itself goes on as usual; only opening the file fails. The answer is for the one
    // message this brings up.
    ui.setDesktopOpens(false);
    ui.answerMessage(ui::vbOK);
    d.cmdStampa->click();

    ASSERT_FALSE(d.resultPath.isEmpty());
    EXPECT_TRUE(QFile::exists(d.resultPath));
    ASSERT_EQ(ui.shown().size(), 1);
    const QString text = ui.shown().at(0).text;
    const QFileInfo written(d.resultPath);
    EXPECT_TRUE(text.contains(QLatin1Char('"') + written.fileName() + QLatin1Char('"'))) << text.toStdString();
    EXPECT_TRUE(written.absolutePath().startsWith(path(QStringLiteral("tmp/"))));
    // The folder stands alone on the last line of the message, after a CR LF, while the file's
    // name is given in quotes further up.
    EXPECT_TRUE(text.endsWith(vb::vbCrLf + written.absolutePath())) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Nessuna associazione"))) << text.toStdString();
    QFile::remove(d.resultPath);
}

TEST_F(PrintDialogTest, PresetOfADocumentSetsThePage)
{
    frmStampe& d = *dialog;
    // The logo text's tick comes from a global setting, so the preset is tried with both values.
    // The second round leaves the setting false, and the incoming preset after the loop runs with
    // it.
    for (const bool text : {true, false}) {
        ModGlobali::STM_TESTO_LOGO = text;
        DocumentPrintPreset preset;
        preset.tipo = QStringLiteral("N");
        preset.contoId = QStringLiteral("OLD");
        preset.numero = QStringLiteral("12");
        preset.data = vb::DateSerial(2001, 2, 3);
        // The second round would otherwise start from a page the first had already filled. The
        // reset puts back the defaults, so each value checked below has to come from the preset
        // again.
        d.setTipoStampa(QStringLiteral("doc"));
        d.presetDocument(preset);
        EXPECT_TRUE(page->optTipoStampaDoc[0]->isChecked());
        EXPECT_TRUE(page->cckLogo->isChecked());
        EXPECT_EQ(page->cckTestoLogo->isChecked(), text);
        EXPECT_TRUE(d.optDoc[4]->isChecked());
        // The account OLD is not in the list the page opens with, so the preset has to load every
        // year's accounts before it can choose this one.
        EXPECT_EQ(d.cmbConto_ID->currentText(), QStringLiteral("OLD")) << "every year's accounts";
        EXPECT_EQ(d.txtFatt_Num->text(), QStringLiteral("12"));
        EXPECT_EQ(d.cmbSetData->currentText(), QStringLiteral("Per Data"));
        EXPECT_EQ(d.dtpAl->customFormat(), QStringLiteral("dd/MM/yyyy"));
        EXPECT_EQ(vb::dateText(d.dtpAl->value().toDate()), QStringLiteral("03/02/2001"));
    }
    DocumentPrintPreset incoming;
    incoming.outgoing = false;
    incoming.tipo = QStringLiteral("R");
    incoming.numero = QStringLiteral("A/7");
    incoming.data = vb::DateSerial(2001, 2, 3);
    d.presetDocument(incoming);
    // An incoming document is printed as a list only and never with a logo, so the preset must end
    // on "Elenco" with both logo boxes unticked although the previous preset had chosen
    // "Documento".
    EXPECT_TRUE(page->optTipoStampaDoc[1]->isChecked());
    EXPECT_FALSE(page->cckLogo->isChecked() || page->cckTestoLogo->isChecked());
    EXPECT_TRUE(d.optMov[1]->isChecked());
    EXPECT_TRUE(d.optDoc[5]->isChecked());
    EXPECT_EQ(d.txtFatt_Num->text(), QStringLiteral("A/7")) << "incoming numbers are free text";
}

TEST_F(PrintDialogTest, KeysAndCloseBox)
{
    frmStampe& d = *dialog;
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    d.txtFatt_Num->setFocus();
    QTest::keyClick(d.txtFatt_Num, Qt::Key_F1);
    EXPECT_EQ(main.calls, QStringList{QStringLiteral("CaricaGuida(1030)")});
    d.txtFatt_Num->clear();
    // The key goes to the number box, which has the focus. The dialog has to take Alt+G from there
    // and change the family without the box receiving a "g".
    QTest::keyClick(d.txtFatt_Num, Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(d.TipoStampa(), QStringLiteral("pag"));
    EXPECT_TRUE(d.txtFatt_Num->text().isEmpty()) << "the letter is not typed";
    EXPECT_EQ(d.lblPagamenti->palette().color(QPalette::WindowText), QColor(128, 0, 128));
    // With Shift held as well the combination is another one and must do nothing. The next key
    // press, the same without Shift, shows that the letter itself works.
    QTest::keyClick(&d, Qt::Key_D, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(d.TipoStampa(), QStringLiteral("pag")) << "Alt alone";
    QTest::keyClick(&d, Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(d.TipoStampa(), QStringLiteral("doc"));
    EXPECT_TRUE(page->frTipoStampaDoc->isVisible());

    // Closing only hides the dialog; the object and its chosen family stay, so that the next
    // opening finds them.
    d.close();
    EXPECT_TRUE(d.isHidden());
    EXPECT_EQ(d.TipoStampa(), QStringLiteral("doc")) << "kept while hidden";
}

TEST_F(PrintDialogTest, InTheMainWindowItsButtonsKeysComeFirstAndAnnullaTakesItsFrame)
{
    // The main window's menus and its other child windows bear the letters
    // of "&Stampa" and "&Annulla" too.
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&Strumenti"));
    window.menuBar()->addMenu(QStringLiteral("F&inestra"));
    auto* area = new QMdiArea;
    window.setCentralWidget(area);
    childwindows::show(area, new QPushButton(QStringLiteral("&Apri")));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    frmStampe& d = *dialog;
    childwindows::show(area, &d, childwindows::Closing::Hides);
    // The frame is kept in a variable because it outlives the closing: the same one has to be
    // hidden with the dialog and shown again with it.
    QMdiSubWindow* frame = area->activeSubWindow();
    ASSERT_EQ(frame->widget(), &d);

    ui.answerMessage(ui::vbOK);
    d.txtFatt_Num->setFocus();
    QTest::keyClick(d.txtFatt_Num, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Nessun documento trovato.")}) << "Alt+S prints";
    EXPECT_TRUE(d.txtFatt_Num->text().isEmpty());
    QTest::keyClick(d.txtFatt_Num, Qt::Key_I, Qt::AltModifier);
    EXPECT_EQ(d.TipoStampa(), QStringLiteral("cli"));
    QTest::keyClick(&d, Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(d.TipoStampa(), QStringLiteral("doc"));
    // Alt+A must close the dialog and not press the other child window's "&Apri". The frame has to
    // go with it, since a hidden dialog inside a visible frame would leave an empty window in the
    // area.
    QTest::keyClick(&d, Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(d.isHidden());
    EXPECT_TRUE(frame->isHidden()) << "no empty frame stays behind";

    childwindows::show(area, &d, childwindows::Closing::Hides);
    EXPECT_TRUE(frame->isVisible());
    d.cmdAnnulla->click();
    EXPECT_TRUE(frame->isHidden());
    // The two frames are the one around the "&Apri" button and the dialog's own. Showing the
    // dialog a second time used the hidden frame again and added no third.
    EXPECT_EQ(area->subWindowList().size(), 2) << "kept for the next opening";
    // The dialog belongs to the fixture, but inside the frame it is also a child of the local
    // window. Taking it out first keeps the window from deleting it at the end of the test, before
    // the fixture does.
    d.setParent(nullptr);
}

} // namespace

// Dates typed into the period's pickers with the keyboard reach the record,
// whole dates and months shown by name alike.
TEST_F(PrintDialogTest, DatesTypedWithTheKeyboardReachTheRecord)
{
    frmStampe& d = *dialog;
    d.cmbSetData->setCurrentIndex(2);
    EXPECT_EQ(d.dtpDal->customFormat(), QStringLiteral("dd/MM/yyyy"));
    // One date is typed with slashes and a one-digit day, the other as eight digits without
    // separators. Both have to arrive as whole dates.
    typeIntoPicker(d.dtpDal, "5/12/2024");
    typeIntoPicker(d.dtpAl, "31012025");
    TypeStampaDoc record = page->RiempiType();
    EXPECT_EQ(vb::dateText(record.Dal), QStringLiteral("05/12/2024"));
    EXPECT_EQ(vb::dateText(record.Al), QStringLiteral("31/01/2025"));

    // The change to months alters only what the pickers show. They keep 5 December 2024 and 31
    // January 2025, and the typing below starts from these.
    d.cmbSetData->setCurrentIndex(1);
    EXPECT_EQ(d.dtpDal->customFormat(), QStringLiteral("MMMM yyyy"));
    typeIntoPicker(d.dtpDal, "150325");
    // Up moves January to February 2025, where the 31st becomes the 28th. Right goes to the year
    // and Down makes it 2024. The day stays 28 although February 2024 has 29 days, since the
    // earlier 31 is not remembered.
    typeIntoPicker(d.dtpAl, "<Up><Right><Down>");
    EXPECT_EQ(d.dtpDal->edit()->text(), QStringLiteral("marzo 2025"));
    EXPECT_EQ(d.dtpAl->edit()->text(), QStringLiteral("febbraio 2024"));
    record = page->RiempiType();
    // The "15" typed first does not become the day. The picker ends on "marzo 2025", and the day
    // in the record is still the 5 from the whole date typed before.
    EXPECT_EQ(vb::dateText(record.Dal), QStringLiteral("05/03/2025")) << "the day stays";
    EXPECT_EQ(vb::dateText(record.Al), QStringLiteral("28/02/2024")) << "the 31st cut to February 2025, then 2024";
}
