// The text-box limits of the editing windows.

#include "core/fieldlengths.h"
#include "core/windowkinds.h"
#include "platform/ui/scriptedui.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// A window of the kind its name tells (none for a name of no kind) with the
// named line edits, in the given order.
std::unique_ptr<QWidget> windowWith(const QString& name, const QStringList& textBoxes)
{
    auto window = std::make_unique<QWidget>();
    window->setObjectName(name);
    // The kind is set before the limits are asked for. A name without a kind leaves the window
    // unmarked, which the test of unlisted windows uses.
    if (const std::optional<WindowKind> kind = windowkinds::named(name))
        windowkinds::mark(window.get(), *kind);
    auto* layout = new QVBoxLayout(window.get());
    for (const QString& textBox : textBoxes) {
        auto* edit = new QLineEdit(window.get());
        edit->setObjectName(textBox);
        layout->addWidget(edit);
    }
    return window;
}

// The member picks among boxes that share a name, counted from 0. QList::value gives null past the
// end, so a missing box yields -1, which no real limit equals.
int maxLengthOf(QWidget& window, const QString& name, int member = 0)
{
    const auto edits = window.findChildren<QLineEdit*>(name);
    return edits.value(member) ? edits.value(member)->maxLength() : -1;
}

constexpr int DesignLimit = 32767;   // a line edit's own limit

TEST(FieldLengths, LineEditorLimitsIncludingTheMultiLineDescription)
{
    ui::ScriptedUi ui;
    auto window = windowWith(QStringLiteral("frmDettaglio"),
                             {"txtNRiga", "txtArt_ID", "txtAlias", "txtQuantita", "txtSconto"});
    // QPlainTextEdit has no maximum length of its own, so its limit can only be seen by putting
    // text in.
    auto* description = new QPlainTextEdit(window.get());
    description->setObjectName(QStringLiteral("txtDescrizione"));

    ModMaxLength::ImpostaMaxLength(window.get());

    EXPECT_EQ(maxLengthOf(*window, "txtNRiga"), 2);
    EXPECT_EQ(maxLengthOf(*window, "txtArt_ID"), 30);
    EXPECT_EQ(maxLengthOf(*window, "txtAlias"), 30);
    EXPECT_EQ(maxLengthOf(*window, "txtQuantita"), 10);
    EXPECT_EQ(maxLengthOf(*window, "txtSconto"), 8);
    // 300 characters go in and 255 remain, so the limit also holds for text set by the program,
    // not just for typing.
    description->setPlainText(QString(300, QLatin1Char('x')));
    EXPECT_EQ(description->toPlainText().size(), 255);
    // At the limit it is the new character that is dropped: the text is still 255 times x, with no
    // y pushing out an older one.
    description->insertPlainText(QStringLiteral("y"));
    EXPECT_EQ(description->toPlainText(), QString(255, QLatin1Char('x')));
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST(FieldLengths, BothPasswordFieldsOfTheUserEditor)
{
    ui::ScriptedUi ui;
    // The two boxes have the same name, so a setter that looked up only the first would leave the
    // second at 32767.
    auto window = windowWith(QStringLiteral("frmModUte"), {"txtLogin", "txtPassword", "txtPassword"});
    ModMaxLength::ImpostaMaxLength(window.get());
    EXPECT_EQ(maxLengthOf(*window, "txtLogin"), 10);
    EXPECT_EQ(maxLengthOf(*window, "txtPassword", 0), 100);
    EXPECT_EQ(maxLengthOf(*window, "txtPassword", 1), 100);
}

TEST(FieldLengths, AliasLimitDiffersBetweenLikeWindows)
{
    ui::ScriptedUi ui;
    // Both windows have the same boxes, so the different alias limits, 30 and 10, can come only
    // from the window's name.
    const struct { const char* window; QStringList boxes; int alias; } cases[] = {
        {"frmModArt", {"txtArt_ID", "txtDescrizione", "txtAlias"}, 30},
        {"frmModDescrLib", {"txtArt_ID", "txtDescrizione", "txtAlias"}, 10},
    };
    for (const auto& c : cases) {
        auto window = windowWith(QString::fromUtf8(c.window), c.boxes);
        ModMaxLength::ImpostaMaxLength(window.get());
        EXPECT_EQ(maxLengthOf(*window, "txtAlias"), c.alias) << c.window;
    }
}

TEST(FieldLengths, UnlistedWindowOrOtherLetterCaseKeepsItsLimits)
{
    ui::ScriptedUi ui;
    // The first name differs from frmDettaglio only in case. Were it matched, txtNRiga would get 2
    // instead of keeping its own limit.
    for (const char* name : {"frmdettaglio", "frmAltro"}) {
        auto window = windowWith(QString::fromUtf8(name), {"txtNRiga"});
        ModMaxLength::ImpostaMaxLength(window.get());
        EXPECT_EQ(maxLengthOf(*window, "txtNRiga"), DesignLimit) << name;
    }
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST(FieldLengths, MissingTextBoxStopsTheSetterWithAReport)
{
    ui::ScriptedUi ui;
    ui.answerMessage(ui::vbOK);
    // All boxes but txtR are present. Those set before it is looked up keep their 4, and the
    // failure ends the setter, so txtB stays at 32767.
    auto window = windowWith(QStringLiteral("frmNumAnni"), {"txtF", "txtN", "txtB", "txtP", "txtO"});
    ModMaxLength::ImpostaMaxLength(window.get());
    EXPECT_EQ(maxLengthOf(*window, "txtF"), 4);
    EXPECT_EQ(maxLengthOf(*window, "txtN"), 4);
    EXPECT_EQ(maxLengthOf(*window, "txtB"), DesignLimit);   // after the missing txtR
    ASSERT_EQ(ui.shown().size(), 1);
    // The space after the routine's name belongs to the text: it is the ending of the error box's
    // form A.
    EXPECT_TRUE(ui.shown().front().text.contains(QStringLiteral("Routine: ModMaxLength_ImpostaNum ")));
}

} // namespace
