// The address picker: the addresses of one party, chosen with the mouse or
// the keyboard and confirmed for a document.

#include "registrysandbox.h"

#include "platform/widgets/listview.h"
#include "platform/widgets/toolbar.h"
#include "registry/frmRecapiti.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QTest>

namespace {

// Each test opens the picker for one party and drives it through the keyboard or its toolbar. The
// hidden field txtRec_ID follows the highlighted row, while recapitoConfermato has a value only
// after confirmation.
class AddressPicker : public RegistrySandbox {
protected:
    // The picker is shown before it gets its party, so a party without addresses can close a
    // window already open. The reference holds until the next call replaces the picker.
    frmRecapiti& open(long anaId)
    {
        picker = std::make_unique<frmRecapiti>();
        picker->show();
        picker->setIDanag(anaId);
        return *picker;
    }
    QAbstractItemView* view() const { return picker->lswRecapiti->currentView(); }
    // Keys go to the list's inner view, where the highlight moves, and not to the form.
    void key(Qt::Key k)
    {
        QTest::keyClick(view(), k);
    }

    std::unique_ptr<frmRecapiti> picker;
};

TEST_F(AddressPicker, ChosenWithTheKeyboardAndConfirmed)
{
    const long ana = addParty(QStringLiteral("ACME1"), QStringLiteral("Acme"));
    const long first = addAddress(ana, 2, QStringLiteral("Via Roma"));
    const long second = addAddress(ana, 3, QStringLiteral("Via Łódź \"1\""));
    const long third = addAddress(ana, 4, QStringLiteral("Via Po"));
    // A NULL office must appear as an empty cell, which is checked on row 3 below.
    execute(QStringLiteral("UPDATE RECAPITI SET UFFICIO=NULL WHERE REC_ID=%1").arg(third));
    frmRecapiti& p = open(ana);

    EXPECT_EQ(p.txtRec_ID->text(), QString::number(first));
    EXPECT_EQ(p.recapitoConfermato(), std::nullopt) << "highlighted is not yet confirmed";
    EXPECT_EQ(p.lswRecapiti->itemCount(), 3);
    // The id columns are in the list but have zero width, so the user does not see them.
    EXPECT_EQ(p.lswRecapiti->column(QStringLiteral("REC_ID")).width(), 0);
    EXPECT_EQ(p.lswRecapiti->column(QStringLiteral("ANA_ID")).width(), 0);
    EXPECT_GT(p.lswRecapiti->column(QStringLiteral("INDIRIZZO")).width(), 0);
    // Rows count from 1, so item 2 is the second address. The cell is looked up by column key,
    // which keeps the check independent of column order.
    EXPECT_EQ(p.lswRecapiti->item(2).subItem(p.lswRecapiti->column(QStringLiteral("INDIRIZZO")).subItemIndex()),
              QStringLiteral("Via Łódź \"1\""));
    EXPECT_EQ(p.lswRecapiti->item(3).subItem(p.lswRecapiti->column(QStringLiteral("UFFICIO")).subItemIndex()), QString());

    key(Qt::Key_Up);   // on the first row it stays there
    EXPECT_EQ(p.txtRec_ID->text(), QString::number(first));
    key(Qt::Key_Down);
    EXPECT_EQ(p.txtRec_ID->text(), QString::number(second));
    key(Qt::Key_End);  // the highlight moves to the last row
    key(Qt::Key_Return);

    EXPECT_EQ(p.Text1->text(), QStringLiteral("ok"));
    EXPECT_FALSE(p.isVisible());
    // The highlighted address is the one confirmed.
    EXPECT_EQ(p.txtRec_ID->text(), QString::number(third));
    EXPECT_EQ(p.recapitoConfermato(), std::optional<long>(third));
}

TEST_F(AddressPicker, PartyWithoutAddressesIsToldAndNothingShown)
{
    const long ana = addParty(QStringLiteral("ACME1"), QStringLiteral("Acme"));
    // Queued before opening, because the message appears while the party is being set.
    ui.answerMessage(1);
    frmRecapiti& p = open(ana);

    EXPECT_TRUE(p.chiuso());
    EXPECT_FALSE(p.isVisible());
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Nessun recapito presente.\r\nControllare che la scheda anagrafica esista.")});
    EXPECT_TRUE(p.Text1->text().isEmpty());
    EXPECT_EQ(p.recapitoConfermato(), std::nullopt);
}

TEST_F(AddressPicker, ReloadAsksFirstFromTheButtonAndNotFromTheKey)
{
    const long ana = addParty(QStringLiteral("ACME1"), QStringLiteral("Acme"));
    addAddress(ana, 2, QStringLiteral("Via Roma"));
    frmRecapiti& p = open(ana);
    // Added after the list was filled, so the row count tells whether a reload took place: 1
    // before, 2 after.
    addAddress(ana, 3, QStringLiteral("Via Po"));

    // 7 is the answer No, so the button's reload is dropped.
    ui.answerMessage(7);
    emit p.Toolbar1->ButtonClick(QStringLiteral("Ricarica"));
    EXPECT_EQ(p.lswRecapiti->itemCount(), 1);
    // With Shift held the key is not the shortcut, and the count stays 1.
    QTest::keyClick(&p, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(p.lswRecapiti->itemCount(), 1);
    QTest::keyClick(&p, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(p.lswRecapiti->itemCount(), 2);
    // Only the button asked; Ctrl+R reloaded without a question.
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Ricaricare tutti i dati?")});
}

} // namespace
