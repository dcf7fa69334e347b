// The document register in the running main window: opened from the
// toolbar for the invoices of the year, the filter switched off for every
// document, an invoice generated from a quote with its link, and the last
// invoice of the year moved to the trash, after which its number is the next
// one again.

#include "hubsandbox.h"

#include "core/numberingsetup.h"
#include "platform/vb/date.h"
#include "platform/widgets/flexgrid.h"
#include "register/frmDocFiltro.h"
#include "register/frmEliminaDoc.h"
#include "register/frmGenera.h"
#include "register/frmGrigliaDoc.h"
#include "support/seeding.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

class RegisterFlow : public hub::HubTest {
protected:
    void SetUp() override
    {
        hub::HubTest::SetUp();
        vb::setClock([] { return QDateTime(QDate(2011, 6, 10), QTime(10, 0)); });
        ModGlobali::SALVA_IMPO_FORM = false;
        ModApertura::InsertConti(2011);
        ModApertura::InsertNuovoAnnoNumerazione(2011);
        conto = core::valueBound(QStringLiteral("SELECT CONTO_ID FROM CONTI_FATTURAZIONE WHERE ANNO=2011"), {}).toString();
        for (const auto& [tipo, numero, data] : {std::tuple{"F", 1, "2011-01-10"}, {"F", 2, "2011-02-10"},
                                                 {"F", 3, "2011-03-10"}, {"P", 1, "2011-04-10"}})
            testwrites::executeBound(
                QStringLiteral("INSERT INTO FATTURE (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, TOT_FATT, "
                               "STATO_PAG) VALUES (?, ?, ?, 2011, ?, 100, 'N')"),
                {vb::Variant(QLatin1String(tipo)), vb::Variant(long(numero)), vb::Variant(conto),
                 vb::Variant(QLatin1String(data))});
        execute(QStringLiteral("UPDATE NUMERAZIONE SET F=4, P=2 WHERE ANNO=2011"));
        testwrites::executeBound(
            QStringLiteral("INSERT INTO DOC_ENTRATA (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, TOT_FATT) "
                           "VALUES ('F', 'A/1', ?, 2011, '2011-05-05', 40)"),
            {vb::Variant(conto)});
    }

    void TearDown() override
    {
        hub::HubTest::TearDown();
        vb::setClock({});
    }

    frmGrigliaDoc* registro() const { return dynamic_cast<frmGrigliaDoc*>(main->ActiveForm()); }

    // Selects the register's row of the outgoing document of type and number.
    static void seleziona(frmGrigliaDoc* r, const QString& tipo, const QString& numero)
    {
        for (int row = 1; row < r->fxgDoc->rows(); ++row)
            if (r->fxgDoc->textMatrix(row, 6) == tipo && r->fxgDoc->textMatrix(row, 8) == numero
                && r->fxgDoc->textMatrix(row, 7) == QLatin1String("Uscita")) {
                r->fxgDoc->setRow(row);
                return;
            }
        ADD_FAILURE() << "no row " << tipo.toStdString() << numero.toStdString();
    }

    static long contatore(const char* tipo)
    {
        return core::valueBound(QStringLiteral("SELECT %1 FROM NUMERAZIONE WHERE ANNO=2011").arg(QLatin1String(tipo)), {})
            .toLong();
    }

    QString conto;
};

TEST_F(RegisterFlow, InvoicesOfTheYearThenEveryDocumentThenGenerateAndTrash)
{
    main->Toolbar1_ButtonMenuClick(QStringLiteral("DocumF"));
    frmGrigliaDoc* r = registro();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->fxgDoc->rows(), 4);   // the heading and three invoices
    EXPECT_TRUE(r->txtFiltroAttivo->toPlainText().contains(QStringLiteral("> Tipo: Fattura")));
    EXPECT_TRUE(r->filtroAttivo());

    main->menuClick(QStringLiteral("mnuModificaFiltroDocDisattiva"));
    ASSERT_EQ(registro(), r);
    EXPECT_EQ(r->fxgDoc->rows(), 6);   // both directions, every type
    EXPECT_TRUE(r->txtFiltroAttivo->toPlainText().contains(QStringLiteral("> Movimento: Entrata e Uscita")));

    // An invoice generated from the quote: number 4, linked to it.
    seleziona(r, QStringLiteral("P"), QStringLiteral("1"));
    ui.answerModal([](QWidget& window) { dynamic_cast<frmGenera&>(window).cmdOk->click(); });
    ui.answerMessage(ui::vbOK);
    main->GeneraDoc();
    EXPECT_EQ(messages().last(), QStringLiteral("Documento generato con successo."));
    EXPECT_EQ(r->fxgDoc->rows(), 7);
    EXPECT_EQ(contatore("F"), 5);
    EXPECT_EQ(programRows(QStringLiteral("SELECT DOC_TIPO1, DOC_TIPO2, DOC_NUM2 FROM DOCTODOC")),
              QStringList{QStringLiteral("P|F|4")});

    // The new invoice, the last of the year, to the trash without its quote.
    seleziona(r, QStringLiteral("F"), QStringLiteral("4"));
    ui.answerModal([](QWidget& window) {
        auto& trash = dynamic_cast<frmEliminaDoc&>(window);
        QTreeWidgetItem* primo = trash.tvwDocumenti->topLevelItem(0);
        ASSERT_EQ(primo->childCount(), 1);
        primo->child(0)->setCheckState(0, Qt::Unchecked);
        trash.cmdOk->click();
    });
    ui.answerMessage(ui::vbYes);
    ui.answerMessage(ui::vbOK);
    main->Elimina();
    EXPECT_EQ(messages().last(), QStringLiteral("Eliminando i documenti è stata modificata la numerazione:\r\n\r\n"
                                                "       Fattura --> Prossimo numero: 4\r\n\r\n"));
    EXPECT_EQ(contatore("F"), 4);
    EXPECT_EQ(r->fxgDoc->rows(), 6);
    EXPECT_EQ(programRows(QStringLiteral("SELECT DOC_ELIM1, DOC_ELIM2 FROM DOCTODOC")), QStringList{QStringLiteral("Falso|Vero")});
}

// A holder chosen in the filter and applied, then "Togli filtro" on the
// toolbar: every document again, no holder left in the filter's words nor
// in its code box.
TEST_F(RegisterFlow, TogliFiltroTakesTheHolderOffToo)
{
    execute(QStringLiteral("INSERT INTO ANAGRAFICA (ANA_ID, ALIAS, RAGIONE_SOCIALE) VALUES (7, 'ROSSI', 'Rossi Srl')"));
    execute(QStringLiteral("UPDATE FATTURE SET ANA_ID=7, ALIAS='ROSSI' WHERE TIPO='F' AND FATT_NUM=2"));
    main->Toolbar1_ButtonMenuClick(QStringLiteral("DocumF"));
    frmGrigliaDoc* r = registro();
    ASSERT_NE(r, nullptr);
    auto* filtro = dynamic_cast<frmDocFiltro*>(main->frmDocFiltro());
    ASSERT_NE(filtro, nullptr);
    main->ApriFiltroDoc();
    filtro->txtAlias->setText(QStringLiteral("ROSSI"));
    ASSERT_EQ(filtro->txtAna_ID->text(), QStringLiteral("7"));
    filtro->cmdOk->click();
    r = registro();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->fxgDoc->rows(), 2);   // the heading and invoice 2
    EXPECT_TRUE(r->txtFiltroAttivo->toPlainText().contains(QStringLiteral("> Intestatario: ROSSI")));

    main->Toolbar1_ButtonClick(QStringLiteral("AnnullaFiltro"));
    ASSERT_EQ(registro(), r);
    EXPECT_EQ(r->fxgDoc->rows(), 6);   // both directions, every type, every holder
    EXPECT_FALSE(r->txtFiltroAttivo->toPlainText().contains(QStringLiteral("Intestatario")));
    EXPECT_EQ(filtro->txtAlias->text(), QString());
    EXPECT_EQ(filtro->txtAna_ID->text(), QStringLiteral("0"));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
}

// A number typed into the filter, key by key, finds the documents whose
// number is that text: "1.000" and "01" are no invoice 1000 or 1, and a
// blank after the number is part of it.
TEST_F(RegisterFlow, TheFilterFindsANumberByItsTextAsTyped)
{
    testwrites::executeBound(QStringLiteral("INSERT INTO FATTURE (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, TOT_FATT, "
                                            "STATO_PAG) VALUES ('F', 1000, ?, 2011, '2011-05-10', 100, 'N')"),
                             {vb::Variant(conto)});
    main->Toolbar1_ButtonMenuClick(QStringLiteral("DocumF"));
    ASSERT_NE(registro(), nullptr);
    auto* filtro = dynamic_cast<frmDocFiltro*>(main->frmDocFiltro());
    ASSERT_NE(filtro, nullptr);
    const struct {
        const char* typed;
        QStringList found;   // the invoices' numbers the register lists
    } cases[] = {
        {"1000", {"1000"}},
        {"1.000", {}},
        {"01", {}},
        {"1", {"1"}},
        {"1 ", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        main->menuClick(QStringLiteral("mnuModificaFiltroDocAttiva"));
        ASSERT_TRUE(filtro->isVisible());
        filtro->txtFatt_Num->clear();
        QTest::keyClicks(filtro->txtFatt_Num, QString::fromUtf8(c.typed));
        ASSERT_EQ(filtro->txtFatt_Num->text(), QString::fromUtf8(c.typed));
        filtro->cmdOk->click();
        frmGrigliaDoc* r = registro();
        ASSERT_NE(r, nullptr);
        QStringList found;
        for (int row = 1; row < r->fxgDoc->rows(); ++row)
            if (!r->fxgDoc->textMatrix(row, 8).isEmpty())
                found << r->fxgDoc->textMatrix(row, 8);
        EXPECT_EQ(found, c.found);
        EXPECT_TRUE(r->txtFiltroAttivo->toPlainText().contains(QStringLiteral("> Numero: ") + QString::fromUtf8(c.typed)));
    }
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
}

// The document filter taken back to its starting choices while a document
// window is in front starts from that document's type and account, a code
// holding underscores read whole.
TEST_F(RegisterFlow, TheDocumentFilterStartsFromTheTypeAndAccountOfTheDocumentInFront)
{
    execute(QStringLiteral("INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO, DESCRIZIONE, CHAR_SEPARAZIONE) "
                           "VALUES ('C_2_B', 2011, 'Banco', '/')"));
    execute(QStringLiteral("INSERT INTO NUMERAZIONE (ANNO, CONTO_ID, F, R, N, B, O, P) "
                           "VALUES (2011, 'C_2_B', 1, 1, 1, 1, 1, 2)"));
    execute(QStringLiteral("INSERT INTO FATTURE (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, TOT_FATT, STATO_PAG) "
                           "VALUES ('P', 1, 'C_2_B', 2011, '2011-05-20', 100, 'N')"));
    const long id = programRows(QStringLiteral("SELECT MAX(FATT_ID) FROM FATTURE")).first().toLong();
    main->ApriFiltroDoc();   // shown once: it lists the accounts
    auto* filtro = dynamic_cast<frmDocFiltro*>(main->frmDocFiltro());
    ASSERT_NE(filtro, nullptr);
    main->ApriDoc(QStringLiteral("P"), QStringLiteral("C_2_B"), 2011, id);
    ASSERT_TRUE(windowkinds::is(main->ActiveForm(), WindowKind::FrmDocumento));

    main->EliminaFiltroDoc(false);
    EXPECT_EQ(filtro->cmbTipo->currentText(), QStringLiteral("Preventivo"));
    EXPECT_EQ(filtro->cmbConto_ID->currentText(), QStringLiteral("C_2_B"));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
}

} // namespace
