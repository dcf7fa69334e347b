// A text box shows a figure whole: a figure wider than its box shrinks until
// it fits, takes the box's font back when it fits again, and any other text
// keeps the box's font. Boxes are made by the form builder and shown, as the
// program's windows make and show them.

#include "core/formbuilder.h"

#include "platform/ui/colors.h"
#include "support/figurecheck.h"

#include <QApplication>
#include <QLineEdit>

#include <gtest/gtest.h>
#include <memory>

namespace {

using core::make;

class WholeFigures : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->setObjectName(QStringLiteral("frmProva"));
        window->setFont(ui::programFont());
        core::place(window.get(), 0, 0, 6000, 3000);
        // The VAT summary's TOTALE box: 930 twips, right-aligned, read only.
        box = make<QLineEdit>(window.get(), QStringLiteral("txtTot"), {}, 300, 300, 930, 285);
        box->setAlignment(Qt::AlignRight);
        box->setReadOnly(true);
        window->show();
    }

    static bool showsWhole(QLineEdit* shown) { return figurecheck::showsWhole(shown); }

    std::unique_ptr<QWidget> window;
    QLineEdit* box = nullptr;
};

TEST_F(WholeFigures, AFigureWiderThanItsBoxShrinksUntilItIsWhole)
{
    const QFont own = box->font();
    for (const char* figure : {"1.233.516,94", "-12.345.678,90", "99.999.999.999.999,99", "1.234.560,00 \u20AC"}) {
        const QString text = QString::fromUtf8(figure);
        SCOPED_TRACE(figure);
        box->setText(text);
        EXPECT_LT(box->font().pointSizeF(), own.pointSizeF());
        EXPECT_TRUE(showsWhole(box));
        EXPECT_EQ(box->text(), text);
    }
    // A figure that fits, and any text that is no figure, have the box's font.
    for (const char* text : {"516,94", "", "Ditta Rossi Mario e figli s.n.c."}) {
        SCOPED_TRACE(text);
        box->setText(QString::fromUtf8(text));
        EXPECT_EQ(box->font(), own);
    }
}

TEST_F(WholeFigures, ABoxMadeWiderGivesTheFigureItsFontBack)
{
    const QFont own = box->font();
    box->setText(QStringLiteral("1.233.516,94"));
    ASSERT_NE(box->font(), own);
    box->resize(box->width() * 3, box->height());
    EXPECT_EQ(box->font(), own);
    box->resize(box->width() / 3, box->height());
    EXPECT_NE(box->font(), own);
    EXPECT_TRUE(showsWhole(box));
}

// A font the window gives the box (bold for a total) is the one a figure
// shrinks from and comes back to.
TEST_F(WholeFigures, AFontTheWindowGivesIsKept)
{
    QFont bold = box->font();
    bold.setBold(true);
    box->setFont(bold);
    box->setText(QStringLiteral("1.233.516,94"));
    EXPECT_TRUE(box->font().bold());
    EXPECT_LT(box->font().pointSizeF(), bold.pointSizeF());
    EXPECT_TRUE(showsWhole(box));
    box->setText(QStringLiteral("1,00"));
    EXPECT_EQ(box->font(), bold);
}

// A box made after its window was shown, and typed into, as the VAT
// summary's boxes of a year are made and the boxes of a form are typed.
TEST_F(WholeFigures, ABoxMadeLaterAndTypedIntoShowsItsFigureWhole)
{
    auto* later = make<QLineEdit>(window.get(), QStringLiteral("txtImporto"), {}, 300, 900, 930, 285);
    later->show();
    later->setFocus();
    for (const QChar c : QStringLiteral("123456789012,50"))
        later->insert(QString(c));
    EXPECT_EQ(later->text(), QStringLiteral("123456789012,50"));
    EXPECT_TRUE(showsWhole(later));
}

} // namespace
