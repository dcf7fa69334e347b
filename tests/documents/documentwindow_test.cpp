// The document window through its controls: the layout of each type, the
// parties by code, pick and address, the terms, the lock box, the lines grid
// and the status panels.

#include "documentwindow.h"
#include "core/mainwindowapi.h"

#include "platform/widgets/flexgrid.h"
#include "platform/widgets/statusbar.h"
#include "platform/widgets/updown.h"
#include "platform/widgets/twips.h"
#include "core/sqlliterals.h"
#include "support/figurecheck.h"

#include <QToolButton>

#include <QApplication>
#include <QMouseEvent>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QScopeGuard>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Opens real document windows on a fresh database, works their controls as a user would, and
// checks what the controls show and what reaches the tables. party() fills the registry that the
// code boxes look up, and focus() makes a window active, which the tests on keys, picks and
// addresses depend on. Message boxes are answered from a script, so an answer must be queued with
// ui.answerMessage() before the action that asks; messages() and ui.shown() then tell what was
// asked. Several tests save or load a document and reopen it in a second window to compare.
class DocumentWindowControlsTest : public DocumentWindowTest {
protected:
    // A party of the registry with one address of each listed kind (2
    // billing, 3 destination, 4 carrier); returns its ANA_ID.
    static long party(const QString& alias, const QString& name, const QList<std::pair<int, QString>>& addresses)
    {
        // The two texts pass through InQuotes because they are set straight into the statement.
        // The party gets payment terms 3, which the test on picks expects to find in the document.
        execute(QStringLiteral("INSERT INTO ANAGRAFICA (ALIAS, TIPO, RAGIONE_SOCIALE, PARTITA_IVA, MODPAG_ID) "
                               "VALUES (%1, 1, %2, '01234567890', 3)")
                    .arg(ModGenerale::InQuotes(alias), ModGenerale::InQuotes(name)));
        const long anaId = value(QStringLiteral("SELECT MAX(ANA_ID) FROM ANAGRAFICA")).toLong();
        // Addresses are inserted in the order given, so a caller can put the preferred kind last
        // and show that the kind decides, not the order.
        for (const auto& [kind, street] : addresses) {
            execute(QStringLiteral("INSERT INTO RECAPITI (ANA_ID, INDIRIZZO, NCIVICO, CAP, CITTA, PROVINCIA, PAESE) "
                                   "VALUES (%1, %2, '3', '56100', 'Pisa', 'PI', 'IT')")
                        .arg(anaId)
                        .arg(ModGenerale::InQuotes(street)));
            // The kind is kept in a table of its own and tied to the newest address, so this must
            // follow the address insert directly.
            execute(QStringLiteral("INSERT INTO R_REC_TIPO (REC_ID, TIPO_ID) VALUES ((SELECT MAX(REC_ID) FROM RECAPITI), %1)")
                        .arg(kind));
        }
        return anaId;
    }

    // Qt gives the keyboard focus to a control of the active window, so the window is shown and
    // activated first. Events are then processed so that the focus change has taken place when the
    // caller goes on.
    static void focus(FrmDocumento& w, QWidget* control)
    {
        w.show();
        QApplication::setActiveWindow(&w);
        control->setFocus();
        QApplication::processEvents();
    }
};

// Heights and positions are in twips and are converted to pixels at the comparison. The two flags
// tell which types show the delivery terms and which the transport data.
struct LayoutCase {
    const char* tipo;
    const char* caption;
    const char* holder;
    int headerHeight;
    int gridTop;
    bool delivery;
    bool transport;
};

TEST_F(DocumentWindowControlsTest, EachTypeIsLaidOutForItself)
{
    // An order has a header 360 twips taller than the others (1620 against 1260) to hold its
    // delivery terms, and its lines start lower by the same 360 (3855 against 3495).
    const LayoutCase cases[] = {
        {"F", "Fattura conto 001 nuovo", "Cliente", 1260, 3495, false, false},
        {"N", "Nota di credito conto 001 nuovo", "Cliente", 1260, 3495, false, false},
        {"R", "Ricevuta fiscale conto 001 nuovo", "Cliente", 1260, 3495, false, false},
        {"P", "Preventivo conto 001 nuovo", "Cliente", 1260, 3495, false, false},
        {"O", "Ordine conto 001 nuovo", "Fornitore", 1620, 3855, true, false},
        {"B", "Documento di trasporto conto 001 nuovo", "Cessionario", 1260, 3495, false, true},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.tipo);
        FrmDocumento& w = open(QString::fromLatin1(c.tipo));
        w.show();
        // These two checks must come before the first call of w.transport() below. That call
        // builds the frame if it is not there, and after it the difference between the types could
        // no longer be seen.
        EXPECT_EQ(w.transportFrame() != nullptr, c.transport) << "the transport frame is built for the type that shows it";
        EXPECT_EQ(w.frDestinatario != nullptr, c.transport) << "so is the recipient's frame";
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(w.lblCessionario->text(), QString::fromUtf8(c.holder));
        EXPECT_EQ(w.frNumeroDoc->height(), widgets::twips(c.headerHeight));
        EXPECT_EQ(w.FrDettaglio->y(), widgets::twips(c.gridTop));
        EXPECT_EQ(w.txtConsegna_ID->isVisible(), c.delivery);
        EXPECT_EQ(w.txtDescr_Consegna->isVisible(), c.delivery);
        EXPECT_EQ(w.transport().frBolle->isVisible(), c.transport);
        EXPECT_EQ(w.frDestinatario->isVisible(), c.transport);
        // The recipient's frame has no border: nothing else may show through it.
        if (c.transport) {
            // Direct children alone are compared: their geometry is given in the window's
            // coordinates, so the rectangles can be intersected as they are.
            for (QWidget* other : w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (other != w.frDestinatario && other->isVisible()) {
                    EXPECT_FALSE(other->geometry().intersects(w.frDestinatario->geometry()))
                        << other->objectName().toStdString();
                }
            }
        }
        // A transport document shows no totals; in the other types they are visible but disabled,
        // since they are calculated and not typed.
        EXPECT_EQ(w.frTotali->isVisible(), !c.transport);
        EXPECT_FALSE(w.frTotali->isEnabled());
        for (QLineEdit* box : {w.txtFatt_Num, w.txtConto_ID, w.txtDescr_Pag, w.transport().txtV_Ragione_Sociale})
            EXPECT_TRUE(box->isReadOnly()) << box->objectName().toStdString();
        EXPECT_EQ(w.txtConto_ID->text(), QStringLiteral("001"));
        // With no lines the grid still has one row under the heading, which holds this notice in
        // the description column.
        EXPECT_EQ(w.dbgDoc->textMatrix(1, 3), QStringLiteral("[Nessuna riga di dettaglio presente!]"));
        EXPECT_EQ(w.TxtAli[0]->text(), QStringLiteral("---"));
        // Filling the controls on opening must not count as a change, or closing an untouched
        // window would ask to save it.
        EXPECT_FALSE(w.Modificato());
    }
}

TEST_F(DocumentWindowControlsTest, ANewTransportDocumentStartsWithItsDefaults)
{
    FrmDocumento& w = open(QStringLiteral("B"));
    w.show();
    // The second means of transport is the default. The carrier's boxes belong to the first, so
    // they start hidden.
    EXPECT_TRUE(w.transport().optD_Mezzo[1]->isChecked());
    EXPECT_FALSE(w.transport().txtV_Alias->isVisible());
    EXPECT_EQ(w.transport().txtD_Colli->text(), QStringLiteral("0"));
    EXPECT_EQ(w.transport().txtD_Peso->text(), QStringLiteral("0"));
    // A date not given is Null, and its box uses a single space as format so that it looks empty.
    EXPECT_TRUE(w.transport().dtpD_Data_Trasporto->value().isNull());
    EXPECT_EQ(w.transport().dtpD_Data_Ritiro->customFormat(), QStringLiteral(" "));
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Label3"))->text(), QStringLiteral("Causale"));

    // Choosing the first means shows the carrier's code box; choosing the third hides the carrier
    // again.
    w.transport().optD_Mezzo[0]->setChecked(true);
    EXPECT_TRUE(w.transport().txtV_Alias->isVisible());
    w.transport().optD_Mezzo[2]->setChecked(true);
    EXPECT_FALSE(w.transport().txtV_Ragione_Sociale->isVisible());
    EXPECT_TRUE(w.Modificato());

    w.transport().udD_Colli->upButton()->click();
    EXPECT_EQ(w.transport().txtD_Colli->text(), QStringLiteral("1"));
    // Four characters are enough for the largest number of packages accepted, 9.999 without its
    // separator.
    EXPECT_EQ(w.transport().txtD_Colli->maxLength(), 4);
}

// The arrows beside the packages and the weight step the number the box
// holds, read by the box's rule as any number typed is: a text the rule
// refuses is told and kept, and nothing is stepped. They count from 0 to 10.
TEST_F(DocumentWindowControlsTest, TransportArrowsStepTheNumberTheBoxHolds)
{
    const QString colliRange = QStringLiteral("Il valore di \"Colli n°\" deve essere compreso tra 0 e 9.999.");
    // An empty box counts as 0. The limits hold for the result of a step: 9,5 up would be 10,5 and
    // becomes 10, and 0,5 down would be -0,5 and becomes 0. A weight of 12,5, already above the
    // limit, is left alone by the up arrow, while the down arrow takes 11,5 back to 10. Weights
    // may be typed with a comma or a point and are shown with a comma; packages must be whole.
    const struct {
        bool weight;    // the weight's box, else the packages'
        const char* typed;
        bool up;
        const char* shown;   // the box's text afterwards
        QString told;        // the refusal; empty: none
    } cases[] = {
        {false, "3", true, "4", {}},
        {false, "", true, "1", {}},
        {false, "4", false, "3", {}},
        {false, "0", false, "0", {}},
        {false, "10", true, "10", {}},
        {false, "1,5", true, "1,5", QStringLiteral("Il valore di \"Colli n°\" deve essere un numero intero.")},
        {false, "-3", true, "-3", colliRange},
        {false, "abc", true, "abc", QStringLiteral("Il valore di \"Colli n°\" non è un numero valido.")},
        {true, "1,5", true, "2,5", {}},
        {true, "1.5", true, "2,5", {}},
        {true, "2,25", false, "1,25", {}},
        {true, "0,5", false, "0", {}},
        {true, "9,5", true, "10", {}},
        {true, "12,5", true, "12,5", {}},
        {true, "12,5", false, "10", {}},
        {true, "abc", true, "abc", QStringLiteral("Il valore di \"Peso Kg.\" non è un numero valido.")},
    };
    FrmDocumento& w = open(QStringLiteral("B"));
    w.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.weight ? "peso " : "colli ") + c.typed + (c.up ? " up" : " down"));
        QLineEdit* box = c.weight ? w.transport().txtD_Peso : w.transport().txtD_Colli;
        widgets::UpDown* arrows = c.weight ? w.transport().udD_Peso : w.transport().udD_Colli;
        box->setText(QString::fromUtf8(c.typed));
        // The list of messages grows through the whole test, so its length is noted here and just
        // what this click adds is compared.
        const qsizetype before = messages().size();
        // The answer is queued for the cases that expect a refusal, and the other cases expect no
        // message at all.
        if (!c.told.isEmpty())
            ui.answerMessage(ui::vbOK);

        (c.up ? arrows->upButton() : arrows->downButton())->click();

        EXPECT_EQ(box->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(messages().mid(before), c.told.isEmpty() ? QStringList() : QStringList{c.told});
    }
}

TEST_F(DocumentWindowControlsTest, AClickOnAFrameOrALabelMovesTheFocusIntoItsGroup)
{
    // Each pair is the name of the control pressed and the name of the control that must have the
    // focus afterwards. The option buttons of a group share one name, so for them the check tells
    // the group and not the button.
    const struct {
        const char* clicked;
        const char* focused;
    } cases[] = {
        {"Label3", "TxtRiferimento"}, {"Label4", "txtModPag_ID"}, {"lblCessionario", "txtAlias"},
        {"Label24", "txtD_Alias"},    {"Label19", "txtD_Peso"},   {"Label12", "txtD_Aspetto"},
        {"frPorto", "optD_Porto"},    {"Label23", "optD_Mezzo"},
    };
    FrmDocumento& w = open(QStringLiteral("B"));
    w.transport().optD_Mezzo[0]->setChecked(true);
    w.transport().optD_Porto[1]->setChecked(true);
    focus(w, w.TxtRiferimento);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clicked);
        QWidget* clicked = w.findChild<QWidget*>(QString::fromLatin1(c.clicked));
        ASSERT_NE(clicked, nullptr);
        // The press is sent straight to the label or frame, at a point just inside its corner, so
        // it does not depend on what lies above it on the screen.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(clicked, &press);
        QApplication::processEvents();
        // Checked first because the name is read through this pointer on the next line.
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.focused));
    }
    w.transport().udD_Colli->upButton()->click();
    EXPECT_EQ(QApplication::focusWidget(), w.transport().txtD_Peso);
}

TEST_F(DocumentWindowControlsTest, ASavedTransportDocumentKeepsItsTransportData)
{
    makeYear(2011);
    // The carrier has an address of kind 4, the one that is looked up for a carrier.
    const long carrier = party(QStringLiteral("VETT"), QStringLiteral("Trasporti & Figli"), {{4, QStringLiteral("Via dei Camion")}});
    FrmDocumento& w = open(QStringLiteral("B"));
    setDate(w, 2011, 3, 12);
    w.TxtRiferimento->setText(QStringLiteral("Vendita"));
    w.transport().optD_Mezzo[0]->setChecked(true);
    w.transport().optD_Porto[1]->setChecked(true);
    w.transport().txtD_Aspetto->setText(QStringLiteral("Scatole"));
    w.transport().txtD_Colli->setText(QStringLiteral("3"));
    // The code is typed in small letters and still finds the party; the stored alias is VETT.
    w.transport().txtV_Alias->setText(QStringLiteral("vett"));
    EXPECT_EQ(w.txtV_Ana_ID->text(), QString::number(carrier));
    // The box shows the ampersand doubled, as a caption needs it, while the table further down
    // holds the name with a single one.
    EXPECT_TRUE(w.transport().txtV_Ragione_Sociale->text().startsWith(QStringLiteral("Trasporti && Figli\r\nVia dei Camion n° 3\r\n")));
    EXPECT_EQ(w.transport().txtV_Ragione_Sociale->cursorPosition(), 0) << "the carrier's name in sight, not the caption's end";
    w.transport().dtpD_Data_Trasporto->setValue(vb::Variant(vb::Date(vb::DateSerial(2011, 3, 12).serial + 0.5)));
    w.Salva();
    // A save that goes well shows no box, so anything shown here means a refusal.
    ASSERT_TRUE(ui.shown().isEmpty());
    // The unused pick-up date and RIFERIMENTO are read as IS NULL and give 1. The text typed into
    // TxtRiferimento is found in D_CAUSALE instead.
    EXPECT_EQ(programRows(QStringLiteral("SELECT D_CAUSALE, D_MEZZO, D_PORTO, D_ASPETTO, D_COLLI, D_DATA_TRASPORTO, "
                                         "D_DATA_RITIRO IS NULL, V_ALIAS, V_RAGIONE_SOCIALE, RIFERIMENTO IS NULL FROM FATTURE")),
              QStringList{QStringLiteral("Vendita|Vettore|Assegnato|Scatole|3|12/03/2011 12:00:00|1|VETT|Trasporti & Figli|1")});

    // The save has given the first window its id, and the second window loads the document from
    // the tables through it.
    FrmDocumento& again = open(QStringLiteral("B"), w.IDdoc());
    EXPECT_TRUE(again.transport().optD_Mezzo[0]->isChecked());
    EXPECT_TRUE(again.transport().optD_Porto[1]->isChecked());
    EXPECT_EQ(again.TxtRiferimento->text(), QStringLiteral("Vendita"));
    // Once the box holds a date its format changes from the blank one to day and time.
    EXPECT_EQ(again.transport().dtpD_Data_Trasporto->customFormat(), QStringLiteral("dd/MM/yyyy   HH:mm:ss"));
    EXPECT_EQ(again.transport().txtV_Alias->text(), QStringLiteral("VETT"));
    EXPECT_EQ(again.transport().txtV_Ragione_Sociale->cursorPosition(), 0);
    // Loading sets the same controls that mark a document as changed when the user edits them, and
    // the mark must be off at the end.
    EXPECT_FALSE(again.Modificato());
}

// The carrier's box is narrower than the carrier's details: it shows them
// from the start, the name first, after the code has filled it, while the
// Tab key has it selected and after the focus has left it.
TEST_F(DocumentWindowControlsTest, TheCarrierBoxShowsTheCarriersDetailsFromTheStart)
{
    makeYear(2011);
    party(QStringLiteral("VETT"), QStringLiteral("Autotrasporti Piemontesi Rapidi S.p.A."),
          {{4, QStringLiteral("Corso Giulio Cesare")}});
    FrmDocumento& w = open(QStringLiteral("B"));
    // The carrier's boxes are visible with this choice alone, and a hidden box could take neither
    // the focus nor the Tab key.
    w.transport().optD_Mezzo[0]->setChecked(true);
    QLineEdit* code = w.transport().txtV_Alias;
    QLineEdit* box = w.transport().txtV_Ragione_Sociale;
    focus(w, code);
    // Typed key by key, the code is looked up while it is still incomplete; the details must be
    // right once the last letter is in.
    QTest::keyClicks(code, QStringLiteral("vett"));
    ASSERT_TRUE(box->text().startsWith(QStringLiteral("Autotrasporti Piemontesi Rapidi S.p.A.\r\nCorso Giulio Cesare")));
    // The character at the box's left edge, as the box last painted itself.
    const auto firstShown = [box] {
        // A line edit settles how far its text is scrolled when it paints. Without the repaint the
        // position would be read from the previous painting.
        box->repaint();
        return box->cursorPositionAt(QPoint(box->contentsRect().left() + 4, box->height() / 2));
    };
    // If the details fitted in the box, the first character would be in sight whatever the code
    // did, and the checks below would prove nothing.
    ASSERT_GT(box->fontMetrics().horizontalAdvance(box->text()), box->width()) << "the details are wider than the box";
    EXPECT_EQ(firstShown(), 0) << "filled by the code";

    // Tab selects the whole text, which would normally leave the cursor at its end and scroll the
    // name out of sight.
    QTest::keyClick(code, Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(box->selectedText(), box->text());
    EXPECT_EQ(firstShown(), 0) << "selected by the Tab key";

    QTest::keyClick(box, Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_NE(QApplication::focusWidget(), box);
    EXPECT_EQ(firstShown(), 0) << "left";
}

// A document of another type has no transport frame: its save writes none
// of the transport columns, new or changed, so that what a stored document
// holds in them (an invoice made from a transport document) stays as it is.
TEST_F(DocumentWindowControlsTest, ADocumentOfAnotherTypeLeavesItsTransportColumnsAsTheyAre)
{
    makeYear(2011);
    // Sixteen columns, the number of NULLs expected after the first save. A column added here must
    // be added to that count too.
    const QString transportColumns = QStringLiteral(
        "SELECT D_CAUSALE, D_MEZZO, D_ASPETTO, D_COLLI, D_PESO, D_PORTO, D_DATA_TRASPORTO, D_DATA_RITIRO, "
        "D_ANNOTAZIONI, D_ANA_ID, D_ALIAS, D_RAGIONE_SOCIALE, V_ANA_ID, V_ALIAS, V_RAGIONE_SOCIALE, V_INDIRIZZO "
        "FROM FATTURE ORDER BY FATT_ID");
    for (const char* tipo : {"F", "N", "R", "P", "O"}) {
        SCOPED_TRACE(tipo);
        // Each type starts from an empty table, so the queries without WHERE read one document and
        // the numbers of the previous round do not matter.
        execute(QStringLiteral("DELETE FROM FATTURE"));
        FrmDocumento& w = open(QString::fromLatin1(tipo));
        setDate(w, 2011, 3, 12);
        w.TxtRiferimento->setText(QStringLiteral("Vendita"));
        w.Salva();
        ASSERT_TRUE(ui.shown().isEmpty());
        ASSERT_GE(w.IDdoc(), 1);
        EXPECT_EQ(rowsOf(databaseFile, transportColumns), QStringList(16, QStringLiteral("NULL")).join(QLatin1Char('|')));

        // Fills the columns behind the window's back, as in an invoice made from a transport
        // document. Some, such as D_DATA_RITIRO, stay Null, so the comparison covers both filled
        // and empty columns.
        execute(QStringLiteral("UPDATE FATTURE SET D_CAUSALE='Vendita', D_MEZZO='Vettore', D_ASPETTO='Scatole', "
                               "D_COLLI='3', D_PESO='12', D_PORTO='Franco', D_DATA_TRASPORTO='2011-03-12 12:30:00', "
                               "D_ANNOTAZIONI='Fragile', D_ANA_ID=7, D_ALIAS='ROSSI', V_ANA_ID=9, V_ALIAS='VETT', "
                               "V_RAGIONE_SOCIALE='Trasporti & Figli'"));
        const QString stored = rowsOf(databaseFile, transportColumns);
        FrmDocumento& again = open(QString::fromLatin1(tipo), w.IDdoc());
        // Values in the transport columns do not make the window build the transport frame; the
        // type alone decides.
        EXPECT_EQ(again.transportFrame(), nullptr);
        // A real change to another column, read back below, proves that the second save did write
        // the row whose transport columns stay the same.
        again.TxtRiferimento->setText(QStringLiteral("Vendita al banco"));
        again.Salva();
        ASSERT_TRUE(ui.shown().isEmpty());
        EXPECT_EQ(value(QStringLiteral("SELECT RIFERIMENTO FROM FATTURE")), QStringLiteral("Vendita al banco"));
        EXPECT_EQ(rowsOf(databaseFile, transportColumns), stored);
    }
}

TEST_F(DocumentWindowControlsTest, APartyIsChosenByItsCodeWithItsPreferredAddress)
{
    // The destination address is stored before the billing one, so taking the first address found
    // would give the wrong street for the holder.
    const long rossi = party(QStringLiteral("ROSSI"), QStringLiteral("Rossi & C. srl"),
                             {{3, QStringLiteral("Via Consegne")}, {2, QStringLiteral("Via Fatture")}});
    // Adds the country if the database does not have it yet. The expected text reads the name from
    // the table, because an existing row may spell it differently.
    execute(QStringLiteral("INSERT INTO PAESE (ID_PAESE, NOME) SELECT 'IT', 'Italia' WHERE NOT EXISTS (SELECT 1 FROM PAESE WHERE ID_PAESE='IT')"));
    FrmDocumento& w = open(QStringLiteral("F"));
    w.txtAlias->setText(QStringLiteral("rossi"));
    EXPECT_EQ(w.txtAna_ID->text(), QString::number(rossi));
    // The box takes over the code as the registry spells it.
    EXPECT_EQ(w.txtAlias->text(), QStringLiteral("ROSSI"));
    EXPECT_EQ(w.LblIntestazione->text(),
              QStringLiteral("Rossi && C. srl\r\nVia Fatture n° 3\r\n56100 Pisa (PI) - %1\r\nP.IVA 01234567890\r\n")
                  .arg(value(QStringLiteral("SELECT NOME FROM PAESE WHERE ID_PAESE='IT'"))));
    EXPECT_TRUE(w.Modificato());

    // The recipient of a document that is not a transport document never
    // changes: its box is not even built, and typed into once built, it
    // changes nothing.
    EXPECT_EQ(w.txtD_Alias, nullptr);
    // Asking for the transport controls builds them, the recipient's code box included, even in an
    // invoice.
    w.transport();
    w.txtD_Alias->setText(QStringLiteral("ROSSI"));
    EXPECT_EQ(w.txtD_Ana_ID->text(), QStringLiteral("0"));

    // A code that matches nothing clears the party.
    w.txtAlias->setText(QStringLiteral("NESSUNO"));
    // An unknown code gives party 0 and empty address lines; the line breaks and blanks that
    // remain are the fixed parts of the layout.
    EXPECT_EQ(w.txtAna_ID->text(), QStringLiteral("0"));
    EXPECT_EQ(w.LblIntestazione->text(), QStringLiteral(" \r\n\r\n  \r\n"));
}

// A main window whose address picker gives back the party's other
// address after the user has clicked elsewhere in the document.
class AddressPickedElsewhere : public core::NoMainWindow {
public:
    // Runs inside the window's CambiaRec, as a picker that stays open until the user has chosen.
    // The focus is moved before the address is handed back, so a window that looked at the focus
    // only then would no longer find a party.
    void CaricaRecapiti(QWidget* asker, long) override
    {
        // The cast holds because the widget that asks is the document window on which the test
        // calls CambiaRec.
        auto& document = static_cast<FrmDocumento&>(*asker);
        document.TxtRiferimento->setFocus();
        QApplication::processEvents();
        document.InserisciIndirizzo(picked);
    }
    // REC_ID of the address to give back; the test sets it before it asks for the picker.
    long picked = 0;
};

// Cambia indirizzo asks for an address of the party whose code box has the
// focus; the address picked goes to that party, wherever the focus went
// while the picker was open.
TEST_F(DocumentWindowControlsTest, AnAddressPickedGoesToThePartyItWasAskedFor)
{
    // The destination address is stored second, so the highest REC_ID below is the one in Via
    // Consegne, not the billing address shown at first.
    const long rossi = party(QStringLiteral("ROSSI"), QStringLiteral("Rossi"),
                             {{2, QStringLiteral("Via Fatture")}, {3, QStringLiteral("Via Consegne")}});
    AddressPickedElsewhere main;
    main.picked = value(QStringLiteral("SELECT MAX(REC_ID) FROM RECAPITI WHERE ANA_ID=%1").arg(rossi)).toLong();
    core::setMainWindow(&main);
    // The registered window is a local variable. The guard is declared after it and so runs before
    // it is destroyed, also when an ASSERT ends the test early.
    const auto unset = qScopeGuard([] { core::setMainWindow(nullptr); });
    FrmDocumento& w = open(QStringLiteral("F"));
    w.txtAlias->setText(QStringLiteral("ROSSI"));
    ASSERT_TRUE(w.LblIntestazione->text().contains(QStringLiteral("Via Fatture")));
    // The focus tells CambiaRec which party is meant; here it is the holder.
    focus(w, w.txtAlias);
    w.CambiaRec();
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(w.LblIntestazione->text().contains(QStringLiteral("Via Consegne"))) << w.LblIntestazione->text().toStdString();
}

TEST_F(DocumentWindowControlsTest, HostileTextInTheCodeBoxesMatchesNothingAndChangesNothing)
{
    party(QStringLiteral("ROSSI"), QStringLiteral("Rossi"), {{2, QStringLiteral("Via Roma")}});
    FrmDocumento& w = open(QStringLiteral("B"));
    // Covers every table of the file, so a statement that reached the wrong one would show as
    // well.
    const QString before = dump();
    // Quotes of both kinds, a statement separator, wildcards and a date literal. The last but one
    // is a real code with a quote added, which must not be taken for the code itself.
    const char* hostile[] = {"\" OR \"1\"=\"1", "x' OR '1'='1", "\"; DELETE FROM ANAGRAFICA; --", "%", "[R]*", "ROSSI\"", "#1/1/2000#"};
    for (const char* text : hostile) {
        SCOPED_TRACE(text);
        for (QLineEdit* code : {w.txtAlias, w.txtD_Alias, w.transport().txtV_Alias}) {
            code->setText(QString::fromUtf8(text));
            EXPECT_TRUE(w.txtAna_ID->text().isEmpty() || w.txtAna_ID->text() == QLatin1String("0"));
        }
        // The boxes for the terms are cleared after each text, so that the next one starts from an
        // empty box.
        for (QLineEdit* term : {w.txtModPag_ID, w.txtConsegna_ID}) {
            term->setText(QString::fromUtf8(text));
            term->clear();
        }
    }
    EXPECT_TRUE(ui.shown().isEmpty());
    EXPECT_EQ(dump(), before);
}

TEST_F(DocumentWindowControlsTest, ATransportDocumentCopiesItsHolderToAnEmptyRecipient)
{
    const long rossi = party(QStringLiteral("ROSSI"), QStringLiteral("Rossi"),
                             {{2, QStringLiteral("Via Fatture")}, {3, QStringLiteral("Via Consegne")}});
    FrmDocumento& w = open(QStringLiteral("B"));
    // Just the holder's code is entered. The recipient is still empty and takes the same party,
    // but with the destination address where the holder has the billing one.
    w.txtAlias->setText(QStringLiteral("ROSSI"));
    EXPECT_EQ(w.txtD_Ana_ID->text(), QString::number(rossi));
    EXPECT_TRUE(w.LblIntestazione->text().contains(QStringLiteral("Via Fatture")));
    EXPECT_TRUE(w.lblDestinatario->text().contains(QStringLiteral("Via Consegne")));
    // The copy stops at the recipient: the carrier stays empty.
    EXPECT_TRUE(w.txtV_Ana_ID->text().isEmpty());
}

TEST_F(DocumentWindowControlsTest, InATransportDocumentTabGoesFromTheRecipientToTheHolderAndBack)
{
    FrmDocumento& w = open(QStringLiteral("B"));
    // The recipient's box comes before the holder's in the Tab order of this type, so the walk
    // starts there.
    focus(w, w.txtD_Alias);
    QTest::keyClick(w.txtD_Alias, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w.txtAlias);
    QTest::keyClick(w.txtAlias, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), w.txtD_Alias);
}

TEST_F(DocumentWindowControlsTest, APickGoesToTheFocusedPartyAndTakesItsTermsWhenSet)
{
    const long rossi = party(QStringLiteral("ROSSI"), QStringLiteral("Rossi"), {{2, QStringLiteral("Via Roma")}});
    // An UPDATE, not an INSERT: terms 3 are already in the fresh database, and the test gives them
    // a description of its own.
    execute(QStringLiteral("UPDATE MOD_PAGAMENTO SET DESCRIZIONE='Bonifico 30 gg' WHERE MODPAG_ID=3"));
    // With this setting on, choosing a party also brings its payment terms into the document. The
    // fixture turns it off again at the start of each test.
    ModGlobali::MODPAG_CLIENTE = true;
    FrmDocumento& w = open(QStringLiteral("F"));
    focus(w, w.TxtRiferimento);
    // The focus is on the reference box, so the pick has no party to go to, yet the party's terms
    // are still taken.
    w.InserisciAnag(rossi);
    EXPECT_TRUE(w.txtAna_ID->text().isEmpty()) << "the focus is on no code box";
    EXPECT_EQ(w.txtModPag_ID->text(), QStringLiteral("3"));
    EXPECT_EQ(w.txtDescr_Pag->text(), QStringLiteral("Bonifico 30 gg"));

    focus(w, w.txtAlias);
    w.InserisciAnag(rossi);
    EXPECT_EQ(w.txtAna_ID->text(), QString::number(rossi));
    EXPECT_EQ(w.txtAlias->text(), QStringLiteral("ROSSI"));

    // Locked, it refuses.
    w.cckBloccata->setChecked(true);
    ui.answerMessage(ui::vbOK);
    w.InserisciModPag(5);
    EXPECT_EQ(messages().back(), QStringLiteral("Il documento è bloccato. Impossibile effettuare la modifica"));
    EXPECT_EQ(w.txtModPag_ID->text(), QStringLiteral("3"));
}

TEST_F(DocumentWindowControlsTest, TermsByNumber)
{
    // The table is emptied so that the test knows every number in it. One number is the start of
    // the other, 1 and 12, because the lookup runs at each change of the text.
    execute(QStringLiteral("DELETE FROM MOD_PAGAMENTO"));
    execute(QStringLiteral("INSERT INTO MOD_PAGAMENTO (MODPAG_ID, DESCRIZIONE) VALUES (1, 'Contanti')"));
    execute(QStringLiteral("INSERT INTO MOD_PAGAMENTO (MODPAG_ID, DESCRIZIONE) VALUES (12, 'Rimessa diretta')"));
    FrmDocumento& w = open(QStringLiteral("F"));
    w.txtModPag_ID->setText(QStringLiteral("1"));
    EXPECT_EQ(w.txtDescr_Pag->text(), QStringLiteral("Contanti"));
    w.txtModPag_ID->setText(QStringLiteral("12"));
    EXPECT_EQ(w.txtDescr_Pag->text(), QStringLiteral("Rimessa diretta"));
    // A text that is not a number leaves the description as it was, unlike a number that matches
    // no terms, which clears it.
    w.txtModPag_ID->setText(QStringLiteral(","));
    EXPECT_EQ(w.txtDescr_Pag->text(), QStringLiteral("Rimessa diretta"));
    w.txtModPag_ID->setText(QStringLiteral("99"));
    EXPECT_TRUE(w.txtDescr_Pag->text().isEmpty());
    w.txtModPag_ID->setText(QStringLiteral("1"));
    w.txtModPag_ID->clear();
    EXPECT_TRUE(w.txtDescr_Pag->text().isEmpty());
    EXPECT_TRUE(w.Modificato());

    // With no holder chosen there is no party to give the terms to, so the command answers with
    // this message.
    ui.answerMessage(ui::vbOK);
    w.ApplicaModPag();
    EXPECT_EQ(messages().back(), QStringLiteral("Nessuna anagrafica selezionata. Impossibile effettuare la modifica"));
}

// One attempt to unlock a locked document: who tries it, whether an instalment is paid, what is
// asked or told, and whether the lock comes off.
struct LockCase {
    const char* name;
    long level;
    bool paid;
    int answer;             // to the question on paid instalments; 0: none asked
    const char* message;    // the error shown; empty: none
    bool unlocked;
};

TEST_F(DocumentWindowControlsTest, TheLockBoxAtEachLevel)
{
    makeYear(2011);
    // At level 2 a paid instalment calls for a confirmation, and No keeps the lock. Level 1 is
    // refused without any question.
    const LockCase cases[] = {
        {"level 2, nothing paid", 2, false, 0, "", true},
        {"level 2, paid, No", 2, true, ui::vbNo, "", false},
        {"level 2, paid, Yes", 2, true, ui::vbYes, "", true},
        {"level 1", 1, false, 0, "Autorizzazione negata.", false},
    };
    for (const LockCase& c : cases) {
        SCOPED_TRACE(c.name);
        const long id = insertDocument(QStringLiteral("F"), 1, QStringLiteral("2011-03-01"));
        // Locked directly in the table, with -1 for true, so the window finds the lock on loading.
        execute(QStringLiteral("UPDATE FATTURE SET BLOCCATA=-1 WHERE FATT_ID=%1").arg(id));
        if (c.paid)
            execute(QStringLiteral("INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, IMPORTO_SCAD, TIPO_DESCR, PAGATO) "
                                   "VALUES (%1, 'E', 10, 'Rata', -1)").arg(id));
        // Set before the window is opened, so that both the loading and the click run at this
        // level.
        ModGlobali::LivelloUtente = c.level;
        FrmDocumento& w = open(QStringLiteral("F"), id);
        EXPECT_TRUE(w.cckBloccata->isChecked());
        EXPECT_TRUE(w.TxtRiferimento->isReadOnly());
        EXPECT_FALSE(w.Modificato());
        if (c.answer)
            ui.answerMessage(c.answer);
        if (*c.message)
            ui.answerMessage(ui::vbOK);
        const qsizetype shown = ui.shown().size();
        // Clearing the tick is the attempt itself: the question or the refusal comes up within
        // this call.
        w.cckBloccata->setChecked(false);
        if (*c.message) {
            EXPECT_EQ(ui.shown().back().text, QString::fromUtf8(c.message));
        } else if (!c.answer) {
            EXPECT_EQ(ui.shown().size(), shown);
        }
        // When the lock stays, the tick must come back by itself, so that the box does not show a
        // state the document is not in.
        EXPECT_EQ(w.cckBloccata->isChecked(), !c.unlocked);
        EXPECT_EQ(w.TxtRiferimento->isReadOnly(), !c.unlocked);
        // The number stays read-only even in an unlocked document.
        EXPECT_TRUE(w.txtFatt_Num->isReadOnly());
        w.Annulla();
        // The next round stores number 1 again, so the rows of this one have to go first.
        execute(QStringLiteral("DELETE FROM FATTURE"));
        execute(QStringLiteral("DELETE FROM PAGAMENTI"));
    }
}

TEST_F(DocumentWindowControlsTest, LinesAreDeletedWithoutRenumberingAndTheTotalsFollow)
{
    FrmDocumento& w = open(QStringLiteral("F"));
    // The three lines come to 12, 24 and 33 with their tax, 69 in all. Without the second, 45
    // remain.
    addLine(w, QStringLiteral("Uno"), 10, 20);
    addLine(w, QStringLiteral("Due\nsu due righe"), 20, 20);
    addLine(w, QStringLiteral("Tre"), 30, 10);
    // Three lines and the heading row.
    EXPECT_EQ(w.dbgDoc->rows(), 4);
    EXPECT_EQ(w.dbgDoc->row(), 3) << "a new line is selected";
    // The description holds a line break, so its row is twice as high as a row with a single line.
    EXPECT_EQ(w.dbgDoc->rowHeight(2), 2 * w.dbgDoc->rowHeight(1));
    EXPECT_EQ(w.TxtTotale->text(), QStringLiteral("69,00"));
    w.dbgDoc->setRow(2);
    w.EliminaDett();
    EXPECT_EQ(w.dbgDoc->rows(), 3);
    // The lines left keep the numbers 1 and 3; the gap is not closed.
    EXPECT_EQ(w.dbgDoc->textMatrix(1, 1), QStringLiteral("1"));
    EXPECT_EQ(w.dbgDoc->textMatrix(2, 1), QStringLiteral("3"));
    EXPECT_EQ(w.TxtTotale->text(), QStringLiteral("45,00"));
    addLine(w, QStringLiteral("Quattro"), 0, 0);
    // The new line gets 4, one more than the highest number in use. Counting the lines would have
    // given 3, which is already taken.
    EXPECT_EQ(w.dbgDoc->textMatrix(3, 1), QStringLiteral("4"));

    FrmDocumento& empty = open(QStringLiteral("P"));
    ui.answerMessage(ui::vbOK);
    empty.EliminaDett();
    EXPECT_EQ(messages().back(), QStringLiteral("Selezionare una riga di dettaglio"));
}

// Each line shows in its nine cells whatever its texts hold: a TAB inside a
// description leaves the amounts after it in their columns. A quantity
// shows the decimals it has, at least two, so that the amount follows from
// the price and the quantity shown.
TEST_F(DocumentWindowControlsTest, TheLinesGridShowsEachLineInItsOwnCells)
{
    // The input of a line and the texts its cells must show. 0.125 and 2.675 test the rounding to
    // cents: they must show as 0,13 and 2,68, although the nearest double to 2.675 lies slightly
    // below it. Quantities keep up to four decimals where they have them, as in 4,444 and 0,0001,
    // and are filled up to two where they do not.
    const struct {
        const char* description;
        double importo;
        double iva;
        double quantita;
        const char* amount;
        const char* rate;
        const char* quantity;
    } lines[] = {
        {"Uno", 1234.5, 22, 1, "1.234,50", "22%", "1,00"},
        {"Due\tcon una tabulazione", 0.125, 10, 4.444, "0,13", "10%", "4,444"},
        {"Tre", -1234567.891, 4, 1234.5, "-1.234.567,89", "4%", "1.234,50"},
        {"Quattro, esente", 2.675, 1004, 0.0001, "2,68", "0%", "0,0001"},
        {"Cinque", 1, 22, 99999.9999, "1,00", "22%", "99.999,9999"},
        {"Sei", 1, 22, 9999999999.0, "1,00", "22%", "9.999.999.999,00"},
    };
    FrmDocumento& w = open(QStringLiteral("F"));
    for (const auto& line : lines)
        addLine(w, QString::fromUtf8(line.description), line.importo, line.iva, line.quantita);
    ASSERT_EQ(w.dbgDoc->rows(), 1 + int(std::size(lines)));
    for (int row = 1; row < w.dbgDoc->rows(); ++row) {
        // Row 0 is the heading, so grid row 1 belongs to the first entry of the table.
        const auto& line = lines[row - 1];
        SCOPED_TRACE(line.description);
        QStringList cells;
        for (int col = 0; col < w.dbgDoc->cols(); ++col)
            cells << w.dbgDoc->textMatrix(row, col);
        const QString amount = QString::fromUtf8(line.amount);
        // The whole row is compared at once, so a text that slipped into a neighbouring cell fails
        // the test even if the amount appears somewhere. Columns 0 and 6 stay empty, and columns 5
        // and 7 both show the amount.
        EXPECT_EQ(cells, (QStringList{QString(), QString::number(row), QStringLiteral("100"),
                                      QString::fromUtf8(line.description), QString::fromUtf8(line.quantity), amount,
                                      QString(), amount, QString::fromUtf8(line.rate)}));
        EXPECT_FALSE(w.dbgDoc->shownText(row, 4).cut) << "the quantity shows whole";
    }
}

// Amounts above a million show whole in the lines grid and in the totals
// boxes, in every column and box as the window lays them out.
TEST_F(DocumentWindowControlsTest, FiguresAboveAMillionShowWhole)
{
    FrmDocumento& w = open(QStringLiteral("F"));
    // Shown first, because whether a figure fits depends on the sizes the controls have after the
    // layout.
    w.show();
    addLine(w, QStringLiteral("Mille pezzi"), 1234560, 22, 1000);
    addLine(w, QStringLiteral("Impianto"), 98765432.10, 10);
    EXPECT_EQ(w.dbgDoc->textMatrix(1, 4), QStringLiteral("1.000,00"));
    EXPECT_EQ(w.dbgDoc->textMatrix(1, 7), QStringLiteral("1.234.560,00"));
    EXPECT_EQ(w.dbgDoc->textMatrix(2, 7), QStringLiteral("98.765.432,10"));
    // 1.234.560,00 with 22% is 1.506.163,20 and 98.765.432,10 with 10% is 108.641.975,31, which
    // add up to this total.
    EXPECT_EQ(w.TxtTotale->text(), QStringLiteral("110.148.138,51"));
    // Looks through the whole window for figures that do not fit; an empty list means that none is
    // cut.
    EXPECT_EQ(figurecheck::figuresCut(&w), QStringList());
}

TEST_F(DocumentWindowControlsTest, TheStatusPanelsShowThePaymentStateAndTheLinks)
{
    const long invoice = insertDocument(QStringLiteral("F"), 1, QStringLiteral("2011-03-01"));
    const long quote = insertDocument(QStringLiteral("P"), 1, QStringLiteral("2011-03-01"));
    struct Case {
        const char* state;
        const char* text;
    } cases[] = {{"S", "Documento saldato"}, {"P", "Documento con pagamenti parziali"}, {"N", "Documento da saldare"}};
    for (const Case& c : cases) {
        // The statement has no WHERE, so the quote gets the state as well. After the last round it
        // holds "N", and its payment panel must still be empty further down.
        execute(QStringLiteral("UPDATE FATTURE SET STATO_PAG='%1'").arg(QLatin1String(c.state)));
        // The state is read when a document is loaded, so each case opens a window of its own.
        FrmDocumento& w = open(QStringLiteral("F"), invoice);
        EXPECT_EQ(w.StatusBar1->panel(QStringLiteral("F")).text(), QString::fromUtf8(c.text));
        EXPECT_FALSE(w.StatusBar1->panel(QStringLiteral("D")).visible());
    }
    // Links the quote to the invoice. The panel for linked documents, hidden in every window
    // before this row, must now appear.
    execute(QStringLiteral("INSERT INTO DOCTODOC (DOC_ID1, DOC_ID2) VALUES (%1, %2)").arg(quote).arg(invoice));
    FrmDocumento& linked = open(QStringLiteral("P"), quote);
    EXPECT_TRUE(linked.StatusBar1->panel(QStringLiteral("F")).text().isEmpty());
    EXPECT_TRUE(linked.StatusBar1->panel(QStringLiteral("D")).visible());
    EXPECT_EQ(linked.StatusBar1->panel(QStringLiteral("D")).text(), QStringLiteral("Esitono documenti collegati"));
    // A quote has no payments, so the command refuses by the type of the document, although this
    // one is stored.
    ui.answerMessage(ui::vbOK);
    linked.VisPag();
    EXPECT_EQ(messages().back(), QStringLiteral("Impossibile visualizzare i pagamenti: tipo di documento non valido."));

    FrmDocumento& fresh = open(QStringLiteral("F"));
    EXPECT_FALSE(fresh.StatusBar1->panel(QStringLiteral("D")).visible());
    // The three commands need a stored document. In a new one each shows a single message, so one
    // answer is queued for each call.
    for (auto command : {&FrmDocumento::VisDocColl, &FrmDocumento::VisPag, &FrmDocumento::Collega}) {
        ui.answerMessage(ui::vbOK);
        (fresh.*command)();
    }
    // The last three messages, in the order in which the commands were called.
    EXPECT_EQ(messages().mid(messages().size() - 3),
              (QStringList{QStringLiteral("Impossibile visualizzare i documenti collegati: documento in inserimento"),
                           QStringLiteral("Impossibile visualizzare i pagamenti: documento in inserimento."),
                           QStringLiteral("Impossibile effettuare collegamenti. Salvare il documento prima.")}));
}

TEST_F(DocumentWindowControlsTest, ClosingAChangedDocumentAsksAndKeepsTheWindowWhenTheSaveFails)
{
    makeYear(2011);
    // The new document will take number 2 and is dated 1 March, before this one of 5 March, so its
    // save must be refused.
    insertDocument(QStringLiteral("F"), 1, QStringLiteral("2011-03-05"));
    FrmDocumento& w = open(QStringLiteral("F"));
    // Becomes null when the window is deleted, which lets the end of the test check that without
    // touching a dead object.
    QPointer<FrmDocumento> window(&w);
    setDate(w, 2011, 3, 1);
    addLine(w, QStringLiteral("Riga"), 10, 20);
    // Two boxes are expected in turn: Yes to the question whether to save, then OK to the refusal
    // of the date.
    ui.answerMessage(ui::vbYes);
    ui.answerMessage(ui::vbOK);
    // The close is called off, so the user keeps the window and the line entered in it.
    EXPECT_FALSE(w.close());
    EXPECT_EQ(ui.shown().front().text, QStringLiteral("Salvare il nuovo documento in uscita?"));
    EXPECT_EQ(ui.shown().back().text, QStringLiteral("La data deve essere successiva o uguale a quella del documento precedente."));

    // No gives up the changes, and this time the window closes without trying to save.
    ui.answerMessage(ui::vbNo);
    EXPECT_TRUE(w.close());
    QApplication::processEvents();
    // Deferred deletions are not carried out by processEvents when no event loop is running, so
    // they are delivered here by name.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    // The line lived in the window's set alone and is gone with it.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM DETT_FATTURE")), QStringLiteral("0"));
}

// The closing question of a stored document names the day it is dated, as
// stored, whatever time the date box holds; with the box cleared it names
// no day, and No closes the window.
TEST_F(DocumentWindowControlsTest, TheClosingQuestionNamesTheDayOfTheDateBoxOrNone)
{
    makeYear(2011);
    // Stored with 5 March, while the first case puts 9 March in the date box: the question has to
    // name the day in the box.
    const long id = insertDocument(QStringLiteral("F"), 4, QStringLiteral("2011-03-05"));
    struct Case {
        const char* name;
        vb::Variant date;
        const char* question;
    };
    // The time in the first case must not appear in the question. In the second the words about
    // the day drop out completely, leaving no empty place behind the number.
    const Case cases[] = {
        {"a date with its time", vb::Variant(vb::Date::fromQDateTime(QDateTime(QDate(2011, 3, 9), QTime(12, 44, 51)))),
         "Salvare il documento in uscita conto 001 numero 4 del 09/03/2011?"},
        {"the box cleared", vb::Variant::null(), "Salvare il documento in uscita conto 001 numero 4?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrmDocumento& w = open(QStringLiteral("F"), id);
        QPointer<FrmDocumento> window(&w);
        // The added line marks the document as changed, so that closing asks the question whatever
        // is done to the date.
        addLine(w, QStringLiteral("Riga"), 10, 22);
        w.DTPdata_fatt->setValue(c.date);
        // Queued before the close, which asks and gets its answer within the call.
        ui.answerMessage(ui::vbNo);
        EXPECT_TRUE(w.close());
        EXPECT_EQ(messages().last(), QString::fromUtf8(c.question));
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull());
    }
    // Neither round saved its line, since both were answered with No.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM DETT_FATTURE")), QStringLiteral("0"));
}

} // namespace
