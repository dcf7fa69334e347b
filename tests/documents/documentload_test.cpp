// A stored document opens whole, whatever its dates: a date outside the
// picker's range widens the range, every field shows the row, and closing
// without an edit asks nothing and writes nothing. A load that fails marks
// nothing as changed and offers no save: neither the closing nor the save
// writes the half-shown document over the row.

#include "documentwindow.h"

#include "documents/transportframe.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// Stores a FATTURE row, partly behind the program's back, opens it in the window and compares a
// dump of the database taken before the opening with one taken after the closing. The first test
// walks through dates that load, the second through texts that are no dates and make the load
// fail. The cases of a test share one database and one growing list of messages, so each deletes
// its row at the end.
class DocumentLoadTest : public DocumentWindowTest {
protected:
    void SetUp() override
    {
        DocumentWindowTest::SetUp();
        // These limits are globals and outlive the test, so TearDown puts them back to 0. They
        // span 2010 to 2011, which leaves the years 1600, 2009 and 2099 of the cases outside.
        ModGlobali::ANNOMIN = 2010;
        ModGlobali::ANNOMAX = 2011;
        makeYear(2010);
        makeYear(2011);
    }

    void TearDown() override
    {
        ModGlobali::ANNOMIN = 0;
        ModGlobali::ANNOMAX = 0;
        DocumentWindowTest::TearDown();
    }

    // A document numbered 45 with its holder, terms and reference; a
    // transport document also with its transport data. Its FATT_ID.
    long storeDocument(const QString& tipo, const QString& date, const QString& transportDate) const
    {
        // The row first goes in with a valid date and no transport date; the requested values
        // follow in the update below. %4 has no quotes around it, so NULL arrives as the keyword
        // and not as a text.
        execute(QStringLiteral("INSERT INTO FATTURE (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, LUOGO_EMISS, "
                               "RIFERIMENTO, MODPAG_ID, DESCR_PAG, TOT_FATT, STATO_PAG, ANA_ID, ALIAS, TIPO_ANAG, "
                               "RAGIONE_SOCIALE, INDIRIZZO, CAP, CITTA, PROVINCIA, PAESE, D_CAUSALE, D_ASPETTO, "
                               "D_DATA_TRASPORTO) VALUES ('%1', 45, '001', %2, '%3', 'Lucca', 'ordine 7', 3, "
                               "'RIMESSA DIRETTA', 0, 'N', 9, 'BIANCHI', 1, 'Bianchi spa', 'Via Roma', '55100', "
                               "'Lucca', 'LU', 'I', 'Vendita', 'Scatole', %4)")
                    .arg(tipo, QStringLiteral("2011"), QStringLiteral("2011-03-01"), QStringLiteral("NULL")));
        // Each case empties the table, so the highest id is the row just inserted.
        const long id = value(QStringLiteral("SELECT MAX(FATT_ID) FROM FATTURE")).toLong();
        // Straight into the file: values the program would refuse to write.
        runSql(databaseFile, QStringLiteral("UPDATE FATTURE SET DATA_FATT='%1', ANNO=%2, D_DATA_TRASPORTO=%3 "
                                            "WHERE FATT_ID=%4")
                                 .arg(date, date.left(4).toInt() > 0 ? date.left(4) : QStringLiteral("2011"),
                                      transportDate.isEmpty() ? QStringLiteral("NULL")
                                                              : QLatin1Char('\'') + transportDate + QLatin1Char('\''))
                                 .arg(id));
        return id;
    }
};

TEST_F(DocumentLoadTest, ADocumentWithDatesOutsideThePickersRangeOpensWholeAndClosesUntouched)
{
    struct Case {
        const char* tipo;
        const char* stored;
        const char* shown;
        const char* transportStored;
        const char* transportShown;
    };
    const Case cases[] = {
        {"F", "2009-05-20", "20/05/2009", "", ""},
        {"F", "2099-01-15", "15/01/2099", "", ""},
        {"F", "1600-12-31", "31/12/1600", "", ""},   // the day before the earliest a picker shows
        {"B", "2011-03-01", "01/03/2011", "1600-12-31 08:30:00", "31/12/1600 08:30:00"},
        {"B", "2099-01-15", "15/01/2099", "2099-01-16 18:00:00", "16/01/2099 18:00:00"},
    };
    for (const Case& c : cases) {
        const long id = storeDocument(QLatin1String(c.tipo), QLatin1String(c.stored), QLatin1String(c.transportStored));
        const QString before = dump();
        FrmDocumento& w = open(QLatin1String(c.tipo), id);
        EXPECT_TRUE(messages().isEmpty()) << c.stored << ": " << messages().join(QLatin1Char('\n')).toStdString();
        // Messages are not cleared between cases, so after one failed load the later cases would
        // fail on its message too.
        if (!messages().isEmpty())
            break;
        EXPECT_EQ(vb::CStr(w.DTPdata_fatt->value()), QLatin1String(c.shown)) << c.stored;
        EXPECT_EQ(w.DTPdata_fatt->customFormat(), QStringLiteral("dd/MM/yyyy")) << c.stored;
        EXPECT_TRUE(w.windowTitle().endsWith(QStringLiteral(" numero 45 del ") + QLatin1String(c.shown))) << c.stored;
        EXPECT_EQ(w.txtFatt_Num->text(), QStringLiteral("45")) << c.stored;
        EXPECT_EQ(w.txtAlias->text(), QStringLiteral("BIANCHI")) << c.stored;
        EXPECT_EQ(w.txtLuogo_emiss->text(), QStringLiteral("Lucca")) << c.stored;
        EXPECT_EQ(w.txtModPag_ID->text(), QStringLiteral("3")) << c.stored;
        EXPECT_EQ(w.txtDescr_Pag->text(), QStringLiteral("RIMESSA DIRETTA")) << c.stored;
        if (QLatin1String(c.tipo) == QLatin1String("B")) {
            // The same box shows D_CAUSALE for a transport document and RIFERIMENTO for an
            // invoice. The stored row fills both columns with different texts, so a mix-up shows.
            EXPECT_EQ(w.TxtRiferimento->text(), QStringLiteral("Vendita")) << c.stored;
            EXPECT_EQ(w.transport().txtD_Aspetto->text(), QStringLiteral("Scatole")) << c.stored;
            EXPECT_EQ(vb::CStr(w.transport().dtpD_Data_Trasporto->value()), QLatin1String(c.transportShown))
                << c.stored;
        } else {
            EXPECT_EQ(w.TxtRiferimento->text(), QStringLiteral("ordine 7")) << c.stored;
        }
        EXPECT_FALSE(w.Modificato()) << c.stored;
        EXPECT_TRUE(w.close()) << c.stored;
        EXPECT_TRUE(messages().isEmpty()) << c.stored << ": nothing asked";
        EXPECT_EQ(dump(), before) << c.stored;
        // The next case stores number 45 again and takes its own dump, so this row has to go
        // first.
        execute(QStringLiteral("DELETE FROM FATTURE"));
    }
}

TEST_F(DocumentLoadTest, ALoadThatFailsMarksNothingAndOffersNoSave)
{
    struct Case {
        const char* name;
        const char* tipo;
        const char* date;
        const char* transportDate;
    };
    // The second case keeps a valid document date, so its failure comes from the transport date
    // alone.
    const Case cases[] = {
        {"a date that is no date", "F", "ieri", ""},
        {"a transport date that is no date", "B", "2011-03-01", "domani"},
    };
    for (const Case& c : cases) {
        const long id = storeDocument(QLatin1String(c.tipo), QLatin1String(c.date), QLatin1String(c.transportDate));
        const QString before = dump();
        const qsizetype shown = messages().size();
        // Queued before the opening, because the report appears while open() runs.
        ui.answerMessage(ui::vbOK);   // the error report
        FrmDocumento& w = open(QLatin1String(c.tipo), id);
        ASSERT_EQ(messages().size(), shown + 1) << c.name;
        EXPECT_TRUE(messages().last().contains(QStringLiteral("FrmDocumento_"))) << c.name;
        EXPECT_FALSE(w.Modificato()) << c.name;

        // Whatever the user does then, nothing is written over the row.
        w.txtLuogo_emiss->setText(QStringLiteral("Pisa"));
        w.TxtRiferimento->setText(QStringLiteral("x"));
        // Edits in a half-loaded window must not count as changes, or the closing could offer to
        // save its blank fields over the row.
        EXPECT_FALSE(w.Modificato()) << c.name;
        w.Salva();
        EXPECT_FALSE(w.SalvaDocumento()) << c.name;
        EXPECT_EQ(dump(), before) << c.name;
        EXPECT_TRUE(w.close()) << c.name;
        EXPECT_EQ(messages().size(), shown + 1) << c.name << ": no question";
        EXPECT_EQ(dump(), before) << c.name;
        execute(QStringLiteral("DELETE FROM FATTURE"));
    }
}

} // namespace
