// The mechanism every operation on shared data runs through: which windows
// are asked, which stop the operation, which show the data again afterwards.

#include "core/datachanges.h"
#include "core/workingmode.h"
#include "support/programsandbox.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A window holding one outgoing document, with or without edits not saved.
class DocumentHeld : public QWidget, public core::HeldData {
public:
    DocumentHeld(long id, bool saves) : id_(id), saves_(saves)
    {
        setWindowTitle(QStringLiteral("Fattura ") + QString::number(id));
        Forms::add(this);
    }
    ~DocumentHeld() override { Forms::remove(this); }

    bool holds(const core::DataChange& change) const override
    {
        return change.touches(core::DocumentRef{QStringLiteral("U"), id_});
    }
    bool settle(const core::DataChange&) override
    {
        ++settled;
        return saves_;
    }
    void reload(const core::DataChange&) override { ++reloaded; }

    int settled = 0;
    int reloaded = 0;

private:
    long id_;
    bool saves_;
};

class DataChangesTest : public ProgramSandbox {};

TEST_F(DataChangesTest, OnlyTheWindowsHoldingTheDocumentAreAskedAndReloaded)
{
    DocumentHeld other(7, false);   // would stop the operation, were it asked
    DocumentHeld held(8, true);
    // An incoming document with the same id is another document.
    const core::DataChange incoming = core::DataChange::document(QStringLiteral("E"), 7, QStringLiteral("Pagamento"));
    const core::DataChange outgoing = core::DataChange::document(QStringLiteral("U"), 8, QStringLiteral("Pagamento"));

    int runs = 0;
    EXPECT_TRUE(core::runChange(incoming, [&] { return ++runs > 0; }));
    EXPECT_TRUE(core::runChange(outgoing, [&] { return ++runs > 0; }));

    EXPECT_EQ(runs, 2);
    EXPECT_EQ(other.settled + other.reloaded, 0);
    EXPECT_EQ(held.settled, 1);
    EXPECT_EQ(held.reloaded, 1);
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST_F(DataChangesTest, AWindowThatKeepsItsEditsStopsTheOperationWithAMessage)
{
    DocumentHeld kept(5, false);
    ui.answerMessage(ui::vbOK);
    bool ran = false;
    EXPECT_FALSE(core::runChange(core::DataChange::document(QStringLiteral("U"), 5, QStringLiteral("Genera documento")),
                                 [&] { return ran = true; }));
    EXPECT_FALSE(ran);
    EXPECT_EQ(kept.reloaded, 0);
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(ui.shown().front().title, QStringLiteral("Genera documento"));
    EXPECT_TRUE(ui.shown().front().text.contains(QStringLiteral("\"Fattura 5\"")));
}

// A window may close while another one is reloaded: the mechanism goes on
// with the windows that are left.
class ClosingAnother : public DocumentHeld {
public:
    ClosingAnother(long id, std::unique_ptr<DocumentHeld>& other) : DocumentHeld(id, true), other_(other) {}
    void reload(const core::DataChange& change) override
    {
        DocumentHeld::reload(change);
        other_.reset();
    }

private:
    std::unique_ptr<DocumentHeld>& other_;
};

TEST_F(DataChangesTest, AWindowClosedByAnotherOnesReloadIsLeftOut)
{
    std::unique_ptr<DocumentHeld> later;
    ClosingAnother first(3, later);   // loaded first, so reloaded first
    later = std::make_unique<DocumentHeld>(3, true);
    core::changeDone(core::DataChange::document(QStringLiteral("U"), 3, QStringLiteral("Numerazione")));
    EXPECT_EQ(first.reloaded, 1);
    EXPECT_EQ(later, nullptr);
}

} // namespace
