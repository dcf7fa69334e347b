// Moving documents to the trash: the dialog's tree of the document and its
// linked documents, its questions, the flags and link marks written, the
// numbering series rolled back, and a failure that leaves everything as it
// was.

#include "registerdata.h"

#include "core/globals.h"
#include "register/frmEliminaDoc.h"
#include "register/trash.h"

#include <QPushButton>
#include <QTreeWidget>

#include <ostream>

// GoogleTest finds this overload through the namespace of QString, so it must stay outside the
// unnamed namespace below. Without it a failed comparison would not show the text in readable
// form.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// The helpers read back from the database what the trash has written, so a test compares stored
// rows and not only what the dialog shows. The counters start one past the last document of each
// series: invoice 7 goes with F=8, credit note 2 with N=3, transport document 3 with B=4.
class TrashTest : public RegisterData {
protected:
    void SetUp() override
    {
        RegisterData::SetUp();
        // The trash needs a user who may change data; at level 1 it refuses, as the last test
        // shows.
        ModGlobali::LivelloUtente = 3;
        execute(QStringLiteral("INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO) VALUES ('001', 2011)"));
        execute(QStringLiteral("INSERT INTO NUMERAZIONE (ANNO, CONTO_ID, F, N, B) VALUES (2011, '001', 8, 3, 4)"));
    }

    // The default date lies in 2011, the year of the only counter row, so the invoice belongs to
    // the series that contatore reads.
    long fattura(long numero, const QString& data = QStringLiteral("2011-03-01"))
    {
        return uscita(QStringLiteral("F%1").arg(numero), "F", numero, "001", data);
    }

    // A column name cannot be a bound parameter, so it is put into the statement as text; pass
    // only the literal names F, N or B.
    static long contatore(const char* tipo)
    {
        return core::valueBound(QStringLiteral("SELECT %1 FROM NUMERAZIONE WHERE ANNO=2011 AND CONTO_ID='001'")
                                    .arg(QLatin1String(tipo)),
                                {})
            .toLong();
    }

    // Any non-zero flag counts as trashed, so a row stored with ELIMINATO=-1 is listed too.
    static QStringList cestinati()
    {
        return programRows(QStringLiteral("SELECT FATT_ID FROM FATTURE WHERE ELIMINATO ORDER BY FATT_ID"));
    }

    // Everything the trash may change, as text.
    static QString stato()
    {
        // ORDER BY 1, 3 sorts the links by DOC_ID1 and then DOC_ID2. The fixed orders matter,
        // since two snapshots are compared as plain text.
        return (programRows(QStringLiteral("SELECT FATT_ID, ELIMINATO FROM FATTURE ORDER BY FATT_ID"))
                + programRows(QStringLiteral("SELECT DOC_ID1, DOC_ELIM1, DOC_ID2, DOC_ELIM2 FROM DOCTODOC ORDER BY 1, 3"))
                + programRows(QStringLiteral("SELECT * FROM NUMERAZIONE ORDER BY ANNO, CONTO_ID")))
            .join(QLatin1Char(';'));
    }

    // Reads the root and its direct children only, the chosen document first. An empty tree gives
    // an empty list.
    static QStringList nodi(const frmEliminaDoc& dialog)
    {
        QStringList texts;
        const QTreeWidgetItem* primo = dialog.tvwDocumenti->topLevelItem(0);
        if (!primo)
            return texts;
        texts << primo->text(0);
        for (int i = 0; i < primo->childCount(); ++i)
            texts << primo->child(i)->text(0);
        return texts;
    }
};

TEST_F(TrashTest, TheLastOfASeriesGivesItsNumberBackAndALaterOneKeepsTheCounter)
{
    struct Case {
        const char* name;
        QList<long> numeri;   // the live invoices of the series
        long cestinato;
        // The counter follows the highest live number left, not the trashed one. Without 7 the
        // highest is 6, so F becomes 7; without 5 it is still 7, so F stays 8; with nothing left F
        // falls from 8 to 1.
        long atteso;          // the counter F afterwards
        QString messaggio;
    } cases[] = {
        {"the last of 1 to 7", {1, 2, 3, 4, 5, 6, 7}, 7, 7,
         "Eliminando i documenti è stata modificata la numerazione:\r\n\r\n"
         "       Fattura --> Prossimo numero: 7\r\n\r\n"},
        {"5 while 6 and 7 stay", {5, 6, 7}, 5, 8, ""},
        {"the only one", {4}, 4, 1,
         "Eliminando i documenti è stata modificata la numerazione:\r\n\r\n"
         "       Fattura --> Prossimo numero: 1\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so invoices of the case before would otherwise count as
        // live.
        execute(QStringLiteral("DELETE FROM FATTURE"));
        execute(QStringLiteral("UPDATE NUMERAZIONE SET F=8"));
        long id = 0;
        for (long numero : c.numeri) {
            const long made = fattura(numero);
            if (numero == c.cestinato)
                id = made;
        }
        const auto contatori = registro::cestina({id});
        // An assertion that stops the test, because the next line dereferences the optional.
        ASSERT_TRUE(contatori.has_value());
        EXPECT_EQ(registro::messaggioNumerazione(*contatori), c.messaggio);
        EXPECT_EQ(contatore("F"), c.atteso);
        EXPECT_EQ(cestinati(), QStringList{QString::number(id)});
    }
}

TEST_F(TrashTest, TheDialogTrashesTheDocumentWithItsLinkedOnesAndTellsTheCounters)
{
    const long ddt = uscita("B3", "B", 3, "001", "2011-02-20");
    const long fatt = fattura(7, QStringLiteral("2011-03-05"));
    const long nota = uscita("N2", "N", 2, "001", "2011-03-10");
    const long preventivo = uscita("P1", "P", 1, "001", "2011-01-10", "ELIMINATO=-1");
    collega(ddt, fatt);
    collega(fatt, nota);
    // The first mark is already set for the trashed quotation. Trashing the invoice has to add the
    // second, which is why this link also ends as Vero|Vero.
    collega(preventivo, fatt, true, false);   // already in the trash: not shown

    frmEliminaDoc dialog;
    dialog.setIDdoc(fatt);
    EXPECT_EQ(nodi(dialog), (QStringList{"Fattura n. 7 del 05/03/2011", "Nota di credito n. 2 del 10/03/2011",
                                         "Documento di trasporto n. 3 del 20/02/2011"}));

    // The credit note left out: asked, and "No" keeps the dialog open.
    dialog.show();
    QTreeWidgetItem* primo = dialog.tvwDocumenti->topLevelItem(0);
    // Child 0 is the credit note, as the node list checked above shows.
    primo->child(0)->setCheckState(0, Qt::Unchecked);
    // Answers are queued before the click, because the question comes up while the click is being
    // handled.
    ui.answerMessage(ui::vbNo);
    dialog.cmdOk->click();
    EXPECT_EQ(messages().last(), QStringLiteral("Non sono state selezionate note di credito che rimarranno senza "
                                                "fattura collegata. Continuare?"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(cestinati(), QStringList{QString::number(preventivo)});

    primo->child(0)->setCheckState(0, Qt::Checked);
    // With the credit note ticked again its question is not repeated: Yes answers the confirmation
    // and OK closes the message about the counters.
    ui.answerMessage(ui::vbYes);
    ui.answerMessage(ui::vbOK);
    dialog.cmdOk->click();
    // Message 0 is the credit note question of the first click.
    EXPECT_EQ(messages().at(1), QStringLiteral("Sei sicuro di voler spostare nel cestino i documenti selezionati?"));
    // No live document of these series remains: each starts again from 1,
    // told in the order the series were met, the chosen document last.
    EXPECT_EQ(messages().last(), QStringLiteral("Eliminando i documenti è stata modificata la numerazione:\r\n\r\n"
                                                "       Documento di trasporto --> Prossimo numero: 1\r\n\r\n"
                                                "       Nota di credito --> Prossimo numero: 1\r\n\r\n"
                                                "       Fattura --> Prossimo numero: 1\r\n\r\n"));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(cestinati(), (QStringList{QString::number(ddt), QString::number(fatt), QString::number(nota),
                                        QString::number(preventivo)}));
    EXPECT_EQ(programRows(QStringLiteral("SELECT DOC_ELIM1, DOC_ELIM2 FROM DOCTODOC ORDER BY DOC_ID1, DOC_ID2")),
              (QStringList{"Vero|Vero", "Vero|Vero", "Vero|Vero"}));
    EXPECT_EQ(contatore("F"), 1);
    EXPECT_EQ(contatore("B"), 1);
    EXPECT_EQ(contatore("N"), 1);
}

TEST_F(TrashTest, NothingTickedOrNoChangesNothingAndAFailureMidwayLeavesEverythingAsItWas)
{
    const long fatt = fattura(7);
    const long nota = uscita("N2", "N", 2, "001", "2011-03-10");
    collega(fatt, nota);
    const QString prima = stato();

    frmEliminaDoc dialog;
    dialog.setIDdoc(fatt);
    dialog.show();
    dialog.tvwDocumenti->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    dialog.tvwDocumenti->topLevelItem(0)->child(0)->setCheckState(0, Qt::Unchecked);
    // With nothing ticked the dialog closes without a question, so no answer is queued.
    dialog.cmdOk->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(messages().isEmpty());

    frmEliminaDoc again;
    again.setIDdoc(fatt);
    again.show();
    // No to the final confirmation closes the dialog, unlike No to the credit note question, which
    // keeps it open.
    ui.answerMessage(ui::vbNo);
    again.cmdOk->click();
    EXPECT_FALSE(again.isVisible());
    EXPECT_EQ(stato(), prima);

    // The counters cannot be written: the flags and link marks written
    // before go back too.
    runSql(dbFile, QStringLiteral("CREATE TRIGGER NO_COUNTERS BEFORE UPDATE ON NUMERAZIONE BEGIN SELECT RAISE(ABORT, 'no'); END"));
    frmEliminaDoc failing;
    failing.setIDdoc(fatt);
    failing.show();
    // Yes starts the work. Taking invoice 7 away would move F from 8 to 1, and that update hits
    // the trigger; OK then closes the error message.
    ui.answerMessage(ui::vbYes);
    ui.answerMessage(ui::vbOK);
    failing.cmdOk->click();
    EXPECT_TRUE(messages().last().contains(QStringLiteral("frmEliminaDoc_CestinaDoc")));
    EXPECT_EQ(stato(), prima);
}

TEST_F(TrashTest, AUserWhoMayNotChangeDataTrashesNothing)
{
    const long fatt = fattura(7);
    const QString prima = stato();
    // Lowered only after the invoice and the snapshot are made, so the refusal concerns the
    // trashing alone.
    ModGlobali::LivelloUtente = 1;
    ui.answerMessage(ui::vbOK);
    // A refusal is an empty optional, which differs from a success that changed no counter.
    EXPECT_FALSE(registro::cestina({fatt}).has_value());
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Utente non autorizzato")});
    EXPECT_EQ(stato(), prima);
}

} // namespace
