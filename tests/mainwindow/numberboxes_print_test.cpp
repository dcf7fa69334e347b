// The number boxes of the print dialog's pages and of the letterhead's
// panel, opened as the program opens them (numberboxwalk.h).

#include "numberboxwalk.h"

#include "printing/frmIntestazReport.h"

namespace {

using namespace numberboxwalk;

const Rule CopyNumber{"Numero documento", true, 1, 2147483647, 0, false};

TEST_F(NumberBoxWalk, ThePrintDialogsPagesHoldTheirRules)
{
    const auto stampe = [this] {
        auto* dialog = dynamic_cast<frmStampe*>(main->ActiveForm());
        EXPECT_NE(dialog, nullptr);
        return dialog;
    };
    // The documents page holds no number box a user types into: its
    // document number is a box of text, in either direction.
    struct PageCase {
        const char* page;
        std::function<void()> open;
        bool typable = true;
    };
    const PageCase pages[] = {
        {"documents, outgoing", [this] { main->menus().item(QStringLiteral("mnuStampeDocumenti"))->trigger(); }, false},
        {"documents, incoming",
         [&] {
             main->menus().item(QStringLiteral("mnuStampeDocumenti"))->trigger();
             stampe()->optMov[1]->click();
         },
         false},
        {"payments, outgoing", [this] { main->menus().item(QStringLiteral("mnuStampePagamenti"))->trigger(); }},
        {"payments, incoming",
         [&] {
             main->menus().item(QStringLiteral("mnuStampePagamenti"))->trigger();
             stampe()->optMov[1]->click();
         }},
        {"party card",
         [&] {
             main->menus().item(QStringLiteral("mnuStampeArchivi"))->trigger();
             stampe()->archiveChoice->select(3);
             stampe()->optMov[0]->click();
         }},
    };
    for (const PageCase& p : pages) {
        SCOPED_TRACE(p.page);
        p.open();
        QWidget& window = active();
        ASSERT_EQ(window.objectName(), QLatin1String("frmStampe"));
        check(window, printDialogBoxes(), p.typable);
    }
}

TEST_F(NumberBoxWalk, TheLetterheadsCopyNumberHoldsItsRule)
{
    bool looked = false;
    ui.answerModal([&](QWidget& window) {
        ASSERT_EQ(window.objectName(), QLatin1String("frmIntestazReport"));
        auto& letterhead = dynamic_cast<frmIntestazReport&>(window);
        // The panel open on the documents of one number.
        letterhead.cmdOpzioni->click();
        letterhead.optOpzioni[1]->click();
        check(window, {{"txtFatt_Num", CopyNumber}});
        looked = true;
    });
    main->CaricaIntestazione(false);
    EXPECT_TRUE(looked);
}

} // namespace
