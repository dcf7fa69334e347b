/*
 * Exercises TreeView as a keyed collection of nodes and as a widget. The fixture holds one root,
 * "Primo", with the children "N57" and "B20"; tests add, remove, expand, tick or click nodes and
 * read the result through keys, indexes and family links. Indexes run over the whole tree from 1
 * in the order of adding, whatever the position on screen. Changes made by the program and by the
 * user are told apart where ticks are concerned.
 */
#include "platform/widgets/treeview.h"

#include "support/errorexpect.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace widgets;

namespace {

// A document and the documents linked to it, as the delete dialog shows them.
class TreeViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An empty relative key puts the node at the top level. The root has to come first, since
        // the next two nodes name it as their relative.
        tree.addNode({}, Relationship::Last, "Primo", "Fattura n. 12 del 03/02/2011");
        tree.addNode("Primo", Relationship::Child, "N57", "Nota di credito n. 3");
        tree.addNode("Primo", Relationship::Child, "B20", "Documento di trasporto n. 8");
    }

    // Walks from the first child along next() until null, so the keys come in displayed order and
    // a node without children gives an empty list.
    QStringList childKeys(const QString& parentKey) const
    {
        QStringList keys;
        for (Node* n = tree.node(parentKey).child(); n; n = n->next())
            keys << n->key();
        return keys;
    }

    TreeView tree;
};

TEST_F(TreeViewTest, NodesAreFoundByKeyAndIndexWithTheirFamily)
{
    Node& note = tree.node("N57");
    EXPECT_EQ(note.index(), 2);
    EXPECT_EQ(tree.node(3).key(), "B20");
    EXPECT_EQ(note.parent()->key(), "Primo");
    EXPECT_EQ(tree.node("Primo").children(), 2);
    EXPECT_EQ(note.next()->key(), "B20");
    // The first child has no previous sibling: the answer is null, not the parent.
    EXPECT_EQ(note.previous(), nullptr);
    EXPECT_EQ(tree.node("B20").root()->key(), "Primo");
    // The path joins the nodes' texts, not their keys, with a backslash from the root down.
    EXPECT_EQ(tree.node("B20").fullPath(), "Fattura n. 12 del 03/02/2011\\Documento di trasporto n. 8");
    EXPECT_EQ(errorNumberOf([&] { tree.node("F1"); }), ErrNo::ElementNotFound);
    // With three nodes, 4 is just past the end. A wrong index and an unknown key raise different
    // errors.
    EXPECT_EQ(errorNumberOf([&] { tree.node(4); }), ErrNo::IndexOutOfBounds);
}

// One row of the placement table: the name becomes part of the test's name, and the children are
// the keys expected under "Primo" afterwards.
struct PlacementCase {
    const char* name;
    Relationship relationship;
    QStringList children;
};

class TreePlacementTest : public TreeViewTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(TreePlacementTest, NewNodeIsPlacedByItsRelationshipToTheRelativeNode)
{
    // The relative node is "N57", the first of two children. All four relationships make the new
    // node its sibling, so "First" and "Previous" give the same order here, while "Last" and
    // "Next" differ by whether "B20" comes before it.
    tree.addNode("N57", GetParam().relationship, "R9", "Ricevuta");
    EXPECT_EQ(childKeys("Primo"), GetParam().children);
    EXPECT_EQ(tree.node("R9").index(), 4);   // indexes follow the order of adding
}

INSTANTIATE_TEST_SUITE_P(
    Relationships, TreePlacementTest,
    ::testing::Values(PlacementCase{"First", Relationship::First, {"R9", "N57", "B20"}},
                      PlacementCase{"Last", Relationship::Last, {"N57", "B20", "R9"}},
                      PlacementCase{"Next", Relationship::Next, {"N57", "R9", "B20"}},
                      PlacementCase{"Previous", Relationship::Previous, {"R9", "N57", "B20"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The two refusals differ: "n57" matches an existing key but for case, and "F99" names a relative
// that is not there. The counts and the top level are checked afterwards, so a node half added
// before the error would be noticed.
TEST_F(TreeViewTest, RefusedNodesLeaveTheTreeAsItWas)
{
    EXPECT_EQ(errorNumberOf([&] { tree.addNode("Primo", Relationship::Child, "n57", "doppione"); }),
              ErrNo::KeyNotUnique);
    EXPECT_EQ(errorNumberOf([&] { tree.addNode("F99", Relationship::Child, "X", "senza padre"); }),
              ErrNo::ElementNotFound);
    EXPECT_EQ(tree.nodeCount(), 3);
    EXPECT_EQ(tree.node("Primo").children(), 2);
    EXPECT_EQ(tree.topLevelItemCount(), 1);
}

TEST_F(TreeViewTest, RemovingANodeTakesItsDescendantsAndRenumbersTheRest)
{
    tree.addNode("N57", Relationship::Child, "N57a", "allegato");
    tree.addNode({}, Relationship::Last, "Secondo", "altro");
    // Of five nodes, "N57" and its child "N57a" go, leaving three. The gaps close in the order of
    // adding: "B20" moves from 3 to 2 and "Secondo" from 5 to 3.
    tree.removeNode("N57");
    EXPECT_EQ(tree.nodeCount(), 3);
    EXPECT_EQ(errorNumberOf([&] { tree.node("N57a"); }), ErrNo::ElementNotFound);
    EXPECT_EQ(tree.node("B20").index(), 2);
    EXPECT_EQ(tree.node("Secondo").index(), 3);
    tree.clearNodes();
    EXPECT_EQ(tree.nodeCount(), 0);
    tree.addNode({}, Relationship::Last, "Primo", "di nuovo");   // the key is free again
}

// The handler opens the node again while the collapse is still being reported, so
// setExpanded(false) returns with the root open. The reopening is itself reported, hence the
// second "+Primo"; the chain ends there because the Expand handler changes nothing.
TEST_F(TreeViewTest, ACollapseHandlerCanKeepTheRootOpen)
{
    QStringList events;
    QObject::connect(&tree, &TreeView::Expand, [&](Node& n) { events << "+" + n.key(); });
    QObject::connect(&tree, &TreeView::Collapse, [&](Node& n) {
        events << "-" + n.key();
        if (n.key() == "Primo")
            n.setExpanded(true);
    });
    Node& root = tree.node("Primo");
    root.setExpanded(true);
    root.setExpanded(false);
    EXPECT_TRUE(root.expanded());
    EXPECT_EQ(events, (QStringList{"+Primo", "-Primo", "+Primo"}));
}

TEST_F(TreeViewTest, EnsureVisibleOpensTheWayAndSelectionFollowsTheProgram)
{
    // The child can be seen only if its parent is open, so the closed root has to be expanded on
    // the way.
    tree.node("B20").ensureVisible();
    EXPECT_TRUE(tree.node("Primo").expanded());
    tree.node("N57").setSelected(true);
    ASSERT_NE(tree.selectedItem(), nullptr);
    EXPECT_EQ(tree.selectedItem()->key(), "N57");
}

TEST_F(TreeViewTest, TicksSetByTheProgramAreQuietAndTheUsersAreReported)
{
    tree.setCheckboxes(true);
    QStringList checks;
    QObject::connect(&tree, &TreeView::NodeCheck, [&](Node& n) { checks << n.key(); });
    // The handler is connected before this loop, so an empty list proves that setChecked() gives
    // no report.
    for (int i = 1; i <= tree.nodeCount(); ++i)
        tree.node(i).setChecked(true);
    EXPECT_TRUE(checks.isEmpty());

    tree.show();
    tree.node("Primo").setExpanded(true);
    // The space key acts on the current node, so "N57" must be selected and its parent open. It
    // was ticked by the loop, so the key removes the tick, and its sibling keeps its own.
    tree.setSelectedItem(&tree.node("N57"));
    tree.setFocus();
    QTest::keyClick(&tree, Qt::Key_Space);
    EXPECT_EQ(checks, QStringList{"N57"});
    EXPECT_FALSE(tree.node("N57").checked());
    EXPECT_TRUE(tree.node("B20").checked());
}

TEST_F(TreeViewTest, NodeClickReportsTheClickedNode)
{
    QStringList clicks;
    QObject::connect(&tree, &TreeView::NodeClick, [&](Node& n) { clicks << n.key(); });
    tree.show();
    tree.node("Primo").setExpanded(true);
    // An item has a usable rectangle only while it is laid out on screen, hence the show and the
    // expansion first. The rectangle is in viewport coordinates, so the click goes to the viewport
    // and not to the tree.
    const QRect rect = tree.visualItemRect(tree.node("B20").item());
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(clicks, QStringList{"B20"});
    EXPECT_EQ(tree.selectedItem()->key(), "B20");
}

} // namespace
