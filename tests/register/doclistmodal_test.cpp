// The pick lists of documents: their lines and years from the opener's
// SELECT, the search over their lines, and the document of the line picked
// found again within the opener's conditions.

#include "support/databasesandbox.h"

#include "core/documentlists.h"
#include "core/globals.h"
#include "core/query.h"
#include "platform/ado/command.h"
#include "platform/vb/date.h"
#include "register/FinestraListaDoc.h"
#include "support/seeding.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <ostream>

// Drives the document pick lists the way a user does, on a new database opened for each test. Rows
// are written to FATTURE through document(), an opener's SELECT goes in through setQuery(), and
// the checks read the lines, the years, the id of the document taken and the messages shown. An
// answer has to be queued with ui.answerMessage() before the key or click that brings the message
// up. PrintTo stands in the global namespace, beside QString, because GoogleTest finds it by
// argument-dependent lookup and then prints readable texts when a check fails.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Ends without WHERE or ORDER BY, so each test appends its own, starting with a blank. ANNO is not
// among the columns, although the lists group by year; one case further down names it to cover
// that form too.
const QString Select = QStringLiteral("SELECT FATT_ID, TIPO, FATT_NUM, DATA_FATT, CONTO_ID FROM FATTURE");

class DocListModalTest : public DatabaseSandbox {
protected:
    void SetUp() override
    {
        DatabaseSandbox::SetUp();
        openNewDatabase();
        // A global outlives the test that changed it, so it is set again before each one.
        ModGlobali::SALVA_IMPO_FORM = false;
    }

    // Adds one document and returns its FATT_ID. The date must be written yyyy-mm-dd, since the
    // year is cut from its text; cestino puts the document in the trash through ELIMINATO.
    static long document(const QString& tipo, long numero, const QString& conto, const QString& data,
                         bool cestino = false)
    {
        ado::Command insert(ModGlobali::Connessione,
                            QStringLiteral("INSERT INTO FATTURE (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, ELIMINATO) "
                                           "VALUES (?, ?, ?, ?, ?, ?)"));
        // ANNO comes from the first four characters of the date: "2010-10-05" is stored under
        // 2010, so the two cannot disagree.
        insert.setParameters({vb::Variant(tipo), vb::Variant(numero), vb::Variant(conto),
                              vb::Variant(data.left(4).toLong()), vb::Variant(data), vb::Variant(cestino)});
        testwrites::seed([&] { insert.execute(); });
        // The highest id is the row just added as long as ids grow with each insert and nothing
        // else writes in between.
        return programRows(QStringLiteral("SELECT MAX(FATT_ID) FROM FATTURE")).value(0).toLong();
    }

    static QStringList lines(const FinestraListaDoc& list)
    {
        QStringList texts;
        for (int row = 0; row < list.List1->count(); ++row)
            texts << list.List1->item(row)->text();
        return texts;
    }

    static QStringList years(const FinestraListaDoc& list)
    {
        QStringList texts;
        for (int row = 0; row < list.cbAnnoContabile->count(); ++row)
            texts << list.cbAnnoContabile->itemText(row);
        return texts;
    }

    // The user picks the line at row with Enter.
    static void pick(frmListaDocModal& list, int row)
    {
        // Enter acts on the current line, so the row is set before the key is sent.
        list.List1->setCurrentRow(row);
        QTest::keyClick(list.List1, Qt::Key_Return);
    }
};

TEST_F(DocListModalTest, ListsTheDocumentsOfTheFirstYearAndChangesYear)
{
    // The 2011 document is added between the two of 2010, so the first list is right only if the
    // lines are filtered by year and not merely taken in the order they were stored.
    document(QStringLiteral("F"), 12, QStringLiteral("001"), QStringLiteral("2010-10-05"));
    document(QStringLiteral("N"), 3, QStringLiteral("002"), QStringLiteral("2011-01-20"));
    document(QStringLiteral("B"), 7, QStringLiteral("001"), QStringLiteral("2010-12-31"));
    frmListaDocModal list;
    list.setQuery({Select + QStringLiteral(" ORDER BY DATA_FATT"), {}});
    EXPECT_EQ(years(list), (QStringList{QStringLiteral("2010"), QStringLiteral("2011")}));
    EXPECT_EQ(lines(list), (QStringList{QStringLiteral("Fattura n° 12 conto 001 del 05/10/2010"),
                                        QStringLiteral("Documento di trasporto n° 7 conto 001 del 31/12/2010")}));

    list.cbAnnoContabile->setCurrentIndex(1);
    // Qt sends activated() only when a user chooses an entry, not on setCurrentIndex(), so the
    // test emits it by hand.
    emit list.cbAnnoContabile->activated(1);
    EXPECT_EQ(lines(list), QStringList{QStringLiteral("Nota di credito n° 3 conto 002 del 20/01/2011")});

    frmListaDocModal empty;
    // No document has id 0, which gives a list with neither years nor lines. Enter must then ask
    // for a choice and leave no document taken.
    empty.setQuery({Select + QStringLiteral(" WHERE FATT_ID=0"), {}});
    EXPECT_TRUE(years(empty).isEmpty());
    EXPECT_TRUE(lines(empty).isEmpty());
    ui.answerMessage(ui::vbOK);
    QTest::keyClick(empty.List1, Qt::Key_Return);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Selezionare un documento.")});
    EXPECT_TRUE(empty.txtIDdoc->text().isEmpty());
    EXPECT_EQ(empty.documentoPreso(), std::nullopt);
}

TEST_F(DocListModalTest, TheChildWindowListOpensOnTheCurrentYearWhenListedElseOnTheFirst)
{
    for (const char* data : {"2010-05-01", "2011-05-01", "2012-05-01"})
        document(QStringLiteral("F"), 1, QStringLiteral("001"), QString::fromLatin1(data));
    // The years listed are 2010, 2011 and 2012. With today in 2011 the list opens on 2011; 2030 is
    // not listed, so it falls back to the first, 2010.
    struct Case {
        int today;
        const char* year;
    } cases[] = {{2011, "2011"}, {2030, "2010"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today);
        // The clock is set before the list is built and filled, so that whichever step reads the
        // current year sees the case's own.
        vb::setClock([&c] { return QDateTime(QDate(c.today, 6, 1), QTime(9, 0)); });
        frmListaDoc list;
        list.setQuery({Select + QStringLiteral(" ORDER BY DATA_FATT"), {}});
        EXPECT_EQ(list.cbAnnoContabile->currentText(), QString::fromLatin1(c.year));
        EXPECT_EQ(lines(list), QStringList{QStringLiteral("Fattura n° 1 conto 001 del 01/05/%1").arg(QLatin1String(c.year))});
    }
    // The function given to the clock refers to this test's local cases and must not stay
    // installed once they are gone.
    vb::setClock({});
}

TEST_F(DocListModalTest, TheSearchMovesToTheNextMatchingLineWithoutWrapping)
{
    // The day is numero % 9 + 1, a single digit that fits after the "0": 1, 12, 5 and 112 give
    // days 2, 4, 6 and 5. All fall in 2011, so one year shows all four lines.
    for (long numero : {1, 12, 5, 112})
        document(QStringLiteral("F"), numero, QStringLiteral("001"), QStringLiteral("2011-03-0%1").arg(numero % 9 + 1));
    frmListaDocModal list;
    list.setQuery({Select + QStringLiteral(" ORDER BY FATT_NUM"), {}});
    ASSERT_EQ(list.List1->count(), 4);
    // Sorted by number, the rows are 1, 5, 12, 112. "#" stands for one digit, so row 0 does not
    // match: a blank follows its "n° 1".
    list.txtFind->setText(QStringLiteral("n° 1#"));
    QTest::keyClick(list.txtFind, Qt::Key_PageDown);
    EXPECT_EQ(list.List1->currentRow(), 2);   // "n° 12": "n° 1" and a digit
    list.cmdAvanti->click();
    EXPECT_EQ(list.List1->currentRow(), 3);   // "n° 112" holds "n° 11"
    ui.answerMessage(ui::vbOK);
    // Row 3 is the last line. Row 2 would match again, but the search does not start over from the
    // top: it reports no result and leaves the current line where it was.
    list.cmdAvanti->click();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Nessun risultato trovato in questa direzione.")});
    EXPECT_EQ(list.List1->currentRow(), 3);

    // Capitals match "Fattura n° 5", so case is ignored. Page Up searches backwards from row 3,
    // passing "n° 12" to reach row 1.
    list.txtFind->setText(QStringLiteral("FATTURA N° 5"));
    QTest::keyClick(list.txtFind, Qt::Key_PageUp);
    EXPECT_EQ(list.List1->currentRow(), 1);
}

// A search that is no pattern (an unclosed "[") is looked for as typed.
TEST_F(DocListModalTest, ASearchThatIsNoPatternIsLookedForAsTyped)
{
    for (long numero : {1, 2})
        document(QStringLiteral("F"), numero, QStringLiteral("001"), QStringLiteral("2011-03-0%1").arg(numero));
    frmListaDocModal list;
    list.setQuery({Select + QStringLiteral(" ORDER BY FATT_NUM"), {}});
    ASSERT_EQ(list.List1->count(), 2);
    // Starting on row 0 leaves row 1 ahead to be searched. Neither line holds a "[", so the
    // outcome is the ordinary no-result message and not a pattern error.
    list.List1->setCurrentRow(0);
    list.txtFind->setText(QStringLiteral("n° ["));
    ui.answerMessage(ui::vbOK);
    list.cmdAvanti->click();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Nessun risultato trovato in questa direzione.")});
}

TEST_F(DocListModalTest, APickedLineGivesItsDocumentWithinTheOpenersConditions)
{
    // Three documents share type, number and account and differ in trash state, year or date, so
    // finding the right one again depends on the opener's conditions and the year as well.
    document(QStringLiteral("F"), 4, QStringLiteral("001"), QStringLiteral("2011-02-01"), true);
    const long live = document(QStringLiteral("F"), 4, QStringLiteral("001"), QStringLiteral("2011-03-01"));
    const long otherYear = document(QStringLiteral("F"), 4, QStringLiteral("001"), QStringLiteral("2012-03-01"));
    const long hostile = document(QStringLiteral("F"), 9, QStringLiteral("0\"1' OR 1=1"), QStringLiteral("2011-04-01"));
    // The account holds both kinds of quote and an OR. Bound as a parameter it stays one value,
    // and only the document with exactly that account is listed.
    const core::BoundQuery byAccount{Select + QStringLiteral(" WHERE CONTO_ID=? ORDER BY DATA_FATT"),
                                     {vb::Variant(QStringLiteral("0\"1' OR 1=1"))}};
    struct Case {
        const char* name;
        core::BoundQuery query;
        int row;
        long expected;
    } cases[] = {
        // Without its brackets the opener's OR would let the trashed
        // document of the same year answer first.
        {"opener's WHERE with OR, and ORDER BY",
         {Select + QStringLiteral(" WHERE ELIMINATO OR FATT_NUM=9 ORDER BY DATA_FATT"), {}}, 1, hostile},
        {"opener's WHERE leaves out a look-alike", {Select + QStringLiteral(" WHERE NOT ELIMINATO ORDER BY DATA_FATT"), {}},
         0, live},
        {"no WHERE", {Select + QStringLiteral(" ORDER BY DATA_FATT DESC"), {}}, 0, otherYear},
        {"select list naming ANNO",
         {QStringLiteral("SELECT FATT_ID, TIPO, FATT_NUM, DATA_FATT, CONTO_ID, ANNO FROM FATTURE WHERE ANNO=?"),
          {vb::Variant(2012L)}},
         0, otherYear},
        {"hostile account bound", byAccount, 0, hostile},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmListaDocModal list;
        list.setQuery(c.query);
        // Qt counts a widget that was never shown as hidden, so without this the isHidden() check
        // below would pass even if the pick did not close the list.
        list.show();
        pick(list, c.row);
        EXPECT_EQ(list.txtIDdoc->text(), QString::number(c.expected));
        EXPECT_EQ(list.documentoPreso(), std::optional<long>(c.expected));
        EXPECT_TRUE(list.isHidden());
    }

    frmListaDocModal list;
    list.setQuery({Select + QStringLiteral(" WHERE NOT ELIMINATO"), {}});
    // The document goes to the trash after the list has read it. The pick looks it up again under
    // NOT ELIMINATO and finds nothing, so it reports an error, gives no id and keeps the list
    // open.
    execute(QStringLiteral("UPDATE FATTURE SET ELIMINATO=-1 WHERE FATT_ID=%1").arg(live));
    ui.answerMessage(ui::vbOK);
    list.show();
    pick(list, 0);
    EXPECT_TRUE(messages().back().contains(QStringLiteral("Impossibile trovare il valore dati")));
    EXPECT_TRUE(messages().back().contains(QStringLiteral("frmListaDocModal_Restituisci")));
    EXPECT_TRUE(list.txtIDdoc->text().isEmpty());
    EXPECT_EQ(list.documentoPreso(), std::nullopt);
    EXPECT_FALSE(list.isHidden());
}

// Each line answers with its own document: a party code holding a quote and
// " ORDER BY" bound in the opener's SELECT, and two lines that read alike
// (one document in the trash beside a live one) each give their own FATT_ID.
TEST_F(DocListModalTest, EachLineGivesItsOwnDocumentWhateverTheOpenersValues)
{
    const QString code = QStringLiteral("A' ORDER BY \"B");
    const long trashed = document(QStringLiteral("F"), 4, QStringLiteral("001"), QStringLiteral("2011-02-01"), true);
    const long live = document(QStringLiteral("F"), 4, QStringLiteral("001"), QStringLiteral("2011-03-01"));
    const long other = document(QStringLiteral("F"), 5, QStringLiteral("001"), QStringLiteral("2011-01-01"));
    const long prefix = document(QStringLiteral("F"), 6, QStringLiteral("001"), QStringLiteral("2011-04-01"));
    // The other two codes are the first one cut short: "A" ends before its apostrophe, "A' ORDER
    // BY " before its double quote. A value broken off at either quote would bring up document 5
    // or 6 instead of 4.
    for (const auto& [id, alias] : {std::pair{trashed, code}, std::pair{live, code}, std::pair{other, QStringLiteral("A")},
                                    std::pair{prefix, QStringLiteral("A' ORDER BY ")}})
        testwrites::executeBound(QStringLiteral("UPDATE FATTURE SET ALIAS=? WHERE FATT_ID=?"),
                                 {vb::Variant(alias), vb::Variant(id)});
    // Both documents numbered 4 sort ahead of 5 and 6. By rising date the trashed one is row 0 and
    // the live one row 1; by falling date they change places, so the id must follow the line and
    // not the number.
    struct Case {
        const char* name;
        core::BoundQuery query;
        int row;
        long expected;
    } cases[] = {
        {"code with a quote and ORDER BY", core::partyDocuments(code), 0, live},
        {"look-alike in the trash, first", {Select + QStringLiteral(" ORDER BY FATT_NUM, DATA_FATT"), {}}, 0, trashed},
        {"look-alike live, second", {Select + QStringLiteral(" ORDER BY FATT_NUM, DATA_FATT"), {}}, 1, live},
        {"look-alikes in the other order", {Select + QStringLiteral(" ORDER BY FATT_NUM, DATA_FATT DESC"), {}}, 0, live},
    };
    {
        frmListaDocModal list;
        // The trashed document carries the same code, yet only the live one may be listed.
        list.setQuery(core::partyDocuments(code));
        EXPECT_EQ(lines(list), QStringList{QStringLiteral("Fattura n° 4 conto 001 del 01/03/2011")})
            << "exactly the party's live documents";
    }
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmListaDocModal list;
        list.setQuery(c.query);
        list.show();
        pick(list, c.row);
        EXPECT_EQ(list.txtIDdoc->text(), QString::number(c.expected));
        EXPECT_TRUE(list.isHidden());
    }
    // A pick that failed to find its document would have left a message, so none may remain from
    // the whole test.
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
}

} // namespace
