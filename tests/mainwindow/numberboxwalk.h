#pragma once

// The walk over the number boxes: a window's number boxes hold the rules it
// was designed with, and each of a table of careless inputs, pasted, gives
// the figure it means or is refused by the box's rule, kept as typed, with no
// box of any kind shown while it is typed and left.

#include "hubsandbox.h"

#include "core/globals.h"
#include "core/italiannumbers.h"
#include "core/listwindow.h"
#include "core/numberboxes.h"
#include "maintenance/frmImpostazioni.h"
#include "maintenance/frmUtilityDb.h"
#include "numbering/frmNumAnni.h"
#include "payments/frmRateizza.h"
#include "registry/frmModAnag.h"
#include "core/numberingsetup.h"
#include "startup/settingsload.h"
#include "printing/archivechoice.h"
#include "printing/frmStampe.h"
#include "support/boxtyping.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cmath>
#include <functional>
#include <map>

namespace numberboxwalk {

// What a window makes of a box's text when the user leaves it, besides
// showing a number its rule reads: nothing else (the text stays as typed);
// a number typed with a minus becomes its size; any number shows with its
// two decimals and any other text as 0; an empty text or a number below 1
// becomes 1.
enum class Leaving { AsTyped, Size, FigureOrZero, AtLeastOne };

// A rule as the window was designed: name, whole or not, range, decimals,
// blank allowed, any text taken as typed; whether the window shows an
// emptied box as 0 (an amount box whose blank is nothing); and what leaving
// the box makes of its text.
struct Rule {
    const char* name;
    bool whole;
    double minimum, maximum;
    int decimals;
    bool blank;
    bool freeText = false;
    bool blankShowsZero = false;
    Leaving leaving = Leaving::AsTyped;
};

inline const Rule Term{"Pagamento", true, 0, 2147483647, 0, true};
inline const Rule Delivery{"Consegna", true, 0, 2147483647, 0, true};
inline const Rule PartyTerm{"Modalità di pagamento", true, 0, 2147483647, 0, true};
inline const Rule Discount{"Sconto personale", false, -900000000000000.0, 900000000000000.0, 2, true, false, false,
                           Leaving::FigureOrZero};
// The walk's day is 12/03/2011: the period reaches 31/12/9999, 2.917.852
// days from it, both included.
inline const Rule Period{"Periodo di default dello scadenzario", true, 1, 2917852, 0, false};
inline const Rule Copies{"Numero massimo di backup da conservare", true, 1, 2147483647, 0, false, false, false,
                         Leaving::AtLeastOne};
// Ids the windows set themselves in hidden boxes, read as codes.
inline const Rule Holder{"Intestatario", true, 0, 2147483647, 0, true};
inline const Rule Carrier{"Vettore", true, 0, 2147483647, 0, true};
inline const Rule Client{"Cliente", true, 0, 2147483647, 0, true};
inline const Rule PaymentMeans{"Mezzo di pagamento", true, 0, 2147483647, 0, true};
inline const Rule Recipient{"Destinatario", true, 0, 2147483647, 0, true};
inline const Rule Supplier{"Fornitore", true, 0, 2147483647, 0, true};

inline Rule next(const char* name)
{
    return {name, true, 1, 999999999, 0, false};
}

inline Rule range(const char* name, int decimals)
{
    return {name, false, -900000000000000.0, 900000000000000.0, decimals, true};
}

// Every number box of the print dialog, whatever page shows it (the
// document number is a box of text, in either direction).
inline std::map<QString, Rule> printDialogBoxes()
{
    return {{"txtPrezzoDa", range("Prezzo: da", 2)},
            {"txtPrezzoA", range("Prezzo: a", 2)},
            {"txtQtaFattDa", range("Quantità fatturata: da", 4)},
            {"txtQtaFattA", range("Quantità fatturata: a", 4)},
            {"txtFattNettoDa", range("Netto: da", 2)},
            {"txtFattNettoA", range("Netto: a", 2)},
            {"txtFattLordoDa", range("Lordo: da", 2)},
            {"txtFattLordoA", range("Lordo: a", 2)},
            {"txtAna_ID", Holder},
            {"txtV_Ana_ID", Carrier},
            {"txtMezPag_ID", PaymentMeans},
            {"txtModPag_ID", Term}};
}

// The careless inputs and the figure each means, worked out by hand; none:
// no figure at all.
struct Input {
    const char* pasted;
    std::optional<double> means;
};
inline const Input Inputs[] = {
    {"1.000", 1000},
    {"1.234,56", 1234.56},
    {"1,5", 1.5},
    {"1.5", 1.5},   // the keypad's decimal point
    {"12,345", 12.345},
    {"-3", -3},
    {"1e5", std::nullopt},
    {"99999999999999", 99999999999999.0},
    {"", std::nullopt},
    {"abc", std::nullopt},
    {" 1.000 \r\n", 1000},   // a paste with blanks and a line break
    {"12 34", std::nullopt},
};

class NumberBoxWalk : public hub::HubTest {
protected:
    void SetUp() override
    {
        HubTest::SetUp();
        startIn2011();
        main->show();
        QApplication::setActiveWindow(main);
    }

    void TearDown() override
    {
        // The editors drop what the test typed, asking nothing.
        for (QWidget* window : Forms::loaded())
            if (auto* editor = qobject_cast<frmModAnag*>(window))
                editor->AnagModificata = editor->RecModificato = editor->RubrModificato = false;
        dropUnsavedDocuments();
        HubTest::TearDown();
    }

    static void paste(QLineEdit* box, const QString& text)
    {
        boxtyping::enter(box);
        box->selectAll();
        QApplication::clipboard()->setText(text);
        box->paste();
        boxtyping::leave(box);
        QApplication::processEvents();
    }

    // The window's number boxes hold the rules expected, no more and no
    // fewer; each box a user can type into as the window stands takes every
    // input (a box of another page or another kind of document is typed
    // into where the window shows it). A window that shows no number box to
    // type into (its every one hidden) says so with typable false.
    void check(QWidget& window, const std::map<QString, Rule>& expected, bool typable = true)
    {
        int typed = 0;
        std::map<QString, core::NumberBox*> found;
        for (core::NumberBox* box : window.findChildren<core::NumberBox*>())
            found[box->objectName()] = box;
        QStringList names;
        for (const auto& [name, box] : found)
            names << name;
        QStringList expectedNames;
        for (const auto& [name, rule] : expected)
            expectedNames << name;
        EXPECT_EQ(names, expectedNames) << "the number boxes of " << window.objectName().toStdString();
        for (const auto& [name, box] : found) {
            SCOPED_TRACE(window.objectName().toStdString() + "." + name.toStdString());
            const auto rule = expected.find(name);
            if (rule == expected.end())
                continue;
            holdsRule(*box, rule->second);
            if (box->isVisibleTo(&window) && box->isEnabled() && !box->isReadOnly()) {
                takesInputs(*box, rule->second.blankShowsZero, rule->second.leaving);
                ++typed;
            }
        }
        if (typable)
            EXPECT_GT(typed, 0) << "no number box of " << window.objectName().toStdString() << " could be typed into";
        else
            EXPECT_EQ(typed, 0) << "a number box of " << window.objectName().toStdString() << " could be typed into";
    }

    static void holdsRule(const core::NumberBox& box, const Rule& rule)
    {
        const core::NumberRule& held = box.rule();
        EXPECT_EQ(held.name, QString::fromUtf8(rule.name));
        EXPECT_EQ(held.whole, rule.whole);
        EXPECT_EQ(held.minimum, rule.minimum);
        EXPECT_EQ(held.maximum, rule.maximum);
        EXPECT_EQ(held.whole ? 0 : held.decimals, rule.decimals);
        EXPECT_EQ(held.blankAllowed, rule.blank);
        EXPECT_EQ(held.freeText, rule.freeText);
    }

    void takesInputs(core::NumberBox& box, bool blankShowsZero = false, Leaving leaving = Leaving::AsTyped)
    {
        const QString before = box.text();
        for (const Input& input : Inputs) {
            const QString pasted = QString::fromUtf8(input.pasted);
            SCOPED_TRACE("pasted \"" + pasted.toStdString() + "\"");
            const qsizetype shown = messages().size();
            // What leaving the box makes of the input, when it makes a
            // figure of it: a figure to the cent for a box that rounds it.
            std::optional<double> means =
                blankShowsZero && pasted.trimmed().isEmpty() ? std::optional(0.0) : input.means;
            double tolerance = 1e-9;
            switch (leaving) {
            case Leaving::AsTyped:
                break;
            case Leaving::Size:
                if (means && *means < 0)
                    means = -*means;
                break;
            case Leaving::FigureOrZero:
                means = means.value_or(0.0);
                tolerance = 0.005 + 1e-9;
                break;
            case Leaving::AtLeastOne:
                if (pasted.trimmed().isEmpty() || (means && *means < 1))
                    means = 1.0;
                break;
            }
            const bool rewritten = leaving != Leaving::AsTyped && means
                && (!input.means || *means != *input.means || leaving == Leaving::FigureOrZero);
            // A window that tells a refusal as the box is left shows that
            // refusal and nothing else.
            const core::NumberReading typed = core::readNumber(box.rule(), pasted);
            const bool told = refusalsOnLeaving && typed.refused() && !rewritten;
            if (told)
                ui.answerMessage(ui::vbOK);
            paste(&box, pasted);
            EXPECT_EQ(messages().mid(shown), told ? QStringList{typed.refusal} : QStringList())
                << "a box shown while typing";
            const core::NumberReading reading = box.reading();
            if (reading.value) {
                ASSERT_TRUE(means.has_value()) << "a figure read from no number";
                EXPECT_NEAR(*reading.value, *means, tolerance);
                const std::optional<double> kept = core::readNumber(box.rule(), box.text()).value;
                ASSERT_TRUE(kept.has_value()) << "the box shows " << box.text().toStdString();
                EXPECT_NEAR(*kept, *means, tolerance) << "shown as another figure";
            } else {
                // A box of any text refuses nothing.
                if (box.rule().freeText) {
                    EXPECT_FALSE(reading.refused()) << reading.refusal.toStdString();
                } else if (!reading.blank) {
                    const core::NumberWords& own = box.rule().words;
                    const bool ownWords = !reading.refusal.isEmpty()
                        && QStringList{own.blank, own.notANumber, own.decimals, own.belowMinimum, own.aboveMaximum}
                               .contains(reading.refusal);
                    EXPECT_TRUE(ownWords
                                || reading.refusal.contains(QLatin1Char('"') + box.rule().name + QLatin1Char('"')))
                        << reading.refusal.toStdString();
                }
                // Kept as typed; a box that shows a unit after its number
                // shows it after the text as well.
                QString kept = box.text().trimmed();
                if (const QString& unit = box.rule().unit; !unit.isEmpty() && kept.endsWith(unit))
                    kept = kept.chopped(unit.size()).trimmed();
                EXPECT_EQ(kept, pasted.trimmed()) << "not kept as typed: " << box.text().toStdString();
            }
        }
        box.setText(before);
    }

    // Set by a walk over a window that tells a refusal as soon as the user
    // leaves the box (the line editor, the discount calculator).
    bool refusalsOnLeaving = false;

    QWidget& active() const
    {
        QWidget* window = main->ActiveForm();
        EXPECT_NE(window, nullptr);
        return *window;
    }
};

} // namespace numberboxwalk
