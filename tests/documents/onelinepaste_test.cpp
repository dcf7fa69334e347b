// A text of several lines pasted into a one-line box of a document: taken
// as one line, each line break and tab a blank, and stored so.

#include "documentwindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class OneLinePasteTest : public DocumentWindowTest {};

TEST_F(OneLinePasteTest, APasteOfSeveralLinesIsTakenAsOneLine)
{
    makeYear(2011);
    FrmDocumento& w = open(QStringLiteral("F"));
    setDate(w, 2011, 3, 12);
    addLine(w, QStringLiteral("Consulenza"), 100, 22);
    const struct {
        QLineEdit* box;
        const char* pasted;
        const char* taken;
    } cases[] = {
        // CR LF, a lone LF, a lone CR and a tab: one blank each.
        {w.TxtRiferimento, "Ordine 12\r\nconsegna\tsabato\nfine\rmese", "Ordine 12 consegna sabato fine mese"},
        {w.txtLuogo_emiss, "Pisa\n", "Pisa "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted);
        c.box->clear();
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
        QTest::keySequence(c.box, QKeySequence::Paste);
        EXPECT_EQ(c.box->text(), QString::fromUtf8(c.taken));
        EXPECT_EQ(c.box->cursorPosition(), c.box->text().size()) << "the cursor after the text pasted";
    }
    w.Salva();
    ASSERT_TRUE(ui.shown().isEmpty()) << ui.shown().front().text.toStdString();
    EXPECT_EQ(programRows(QStringLiteral("SELECT RIFERIMENTO, LUOGO_EMISS FROM FATTURE")),
              QStringList{QStringLiteral("Ordine 12 consegna sabato fine mese|Pisa ")});
}

} // namespace
