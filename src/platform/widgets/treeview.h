#pragma once

#include "imagelist.h"

#include <QHash>
#include <QPointer>
#include <QTreeWidget>
#include <QVariant>

class QKeyEvent;

namespace widgets {

class TreeView;

// Where a new node goes, relative to the node named in Add.
enum class Relationship { First = 0, Last = 1, Next = 2, Previous = 3, Child = 4 };

// A node of the tree. Its index is its place in the order the nodes were
// added (not in the tree), as before.
class Node {
public:
    Node(TreeView& owner, QString key, QTreeWidgetItem* item);

    int index() const;
    const QString& key() const { return key_; }
    QString text() const;
    void setText(const QString& text);
    QVariant tag;

    const ImageRef& image() const { return image_; }
    void setImage(const ImageRef& image);
    const ImageRef& selectedImage() const { return selectedImage_; }
    void setSelectedImage(const ImageRef& image);

    Node* parent() const;
    Node* child() const;               // the first child
    int children() const;
    Node* next() const;
    Node* previous() const;
    Node* firstSibling() const;
    Node* lastSibling() const;
    Node* root() const;
    QString fullPath() const;          // texts from the root, joined by "\"

    bool expanded() const;
    void setExpanded(bool expanded);
    bool selected() const;
    void setSelected(bool selected);
    bool checked() const;
    void setChecked(bool checked);     // from the program: no NodeCheck
    void ensureVisible();              // expands the ancestors and scrolls to the node

    QTreeWidgetItem* item() const { return item_; }

private:
    friend class TreeView;
    Node* nodeOf(QTreeWidgetItem* item) const;
    Node* sibling(int offset) const;

    TreeView& owner_;
    QString key_;
    QTreeWidgetItem* item_;
    ImageRef image_;
    ImageRef selectedImage_;
    bool checked_ = false;
};

// A tree of nodes with keys and tags, optionally with tick boxes.
class TreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TreeView(QWidget* parent = nullptr);
    ~TreeView() override;

    // An empty relative key adds at the root level (at the end, or first
    // with Relationship::First); otherwise the new node is placed by
    // relationship to the node of that key (35601 when there is none).
    Node& addNode(const QString& relativeKey, Relationship relationship, const QString& key,
                  const QString& text, const ImageRef& image = {}, const ImageRef& selectedImage = {});
    Node& node(int index) const { return nodes_.at(index); }
    Node& node(const QString& key) const { return nodes_.at(key); }
    int nodeCount() const { return nodes_.count(); }
    int indexOf(const Node* node) const { return nodes_.indexOf(node); }
    void removeNode(int index);        // the node and everything under it
    void removeNode(const QString& key) { removeNode(node(key).index()); }
    void clearNodes();

    Node* selectedItem() const;
    void setSelectedItem(Node* node);

    bool checkboxes() const { return checkboxes_; }
    void setCheckboxes(bool on);
    ImageList* imageList() const { return imageList_; }
    void setImageList(ImageList* list);

    Node* nodeOf(const QTreeWidgetItem* item) const { return byItem_.value(item, nullptr); }

signals:
    void NodeClick(widgets::Node& node);
    void NodeCheck(widgets::Node& node);
    void Expand(widgets::Node& node);
    void Collapse(widgets::Node& node);
    void DblClick();
    // A key reaches the tree; emitted before the tree handles it.
    void KeyDown(QKeyEvent& event);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    friend class Node;
    void refreshIcon(Node& node);
    void refreshIcons();
    void refreshCheck(Node& node);
    void forget(QTreeWidgetItem* item);
    void itemChangedByUser(QTreeWidgetItem* item, int column);

    KeyedList<Node> nodes_;
    QHash<const QTreeWidgetItem*, Node*> byItem_;
    QPointer<ImageList> imageList_;
    bool checkboxes_ = false;
    bool programChange_ = false;
};

} // namespace widgets
