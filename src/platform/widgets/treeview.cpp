/*
 * Gives QTreeWidget items keys, pictures and tick marks by pairing an item with a Node. nodes_
 * owns the nodes in the order they were added, byItem_ leads from an item back to its node, and
 * the items alone hold the shape of the tree, which parent, next and the like read from them. The
 * two containers and the items have to change together, as addNode, removeNode and clearNodes do.
 * Qt's item signals are turned into signals carrying a Node, and programChange_ keeps ticks set by
 * the program from being reported as the user's.
 */
#include "treeview.h"

#include <QKeyEvent>

namespace widgets {

// ---- Node ------------------------------------------------------------------

Node::Node(TreeView& owner, QString key, QTreeWidgetItem* item)
    : owner_(owner), key_(std::move(key)), item_(item)
{
}

int Node::index() const { return owner_.indexOf(this); }
QString Node::text() const { return item_->text(0); }
void Node::setText(const QString& text) { item_->setText(0, text); }

void Node::setImage(const ImageRef& image)
{
    image.resolve(owner_.imageList_);
    image_ = image;
    owner_.refreshIcon(*this);
}

void Node::setSelectedImage(const ImageRef& image)
{
    image.resolve(owner_.imageList_);
    selectedImage_ = image;
    owner_.refreshIcon(*this);
}

Node* Node::nodeOf(QTreeWidgetItem* item) const
{
    return item ? owner_.nodeOf(item) : nullptr;
}

Node* Node::parent() const { return nodeOf(item_->parent()); }
Node* Node::child() const { return nodeOf(item_->child(0)); }
int Node::children() const { return item_->childCount(); }
Node* Node::next() const { return sibling(1); }
Node* Node::previous() const { return sibling(-1); }

// Works for the root level too, where the item has no parent and the tree itself is asked. Qt
// returns null for a position out of range, so the first node (0 - 1 = -1) has no previous one and
// the last no next.
Node* Node::sibling(int offset) const
{
    QTreeWidgetItem* parent = item_->parent();
    const int at = parent ? parent->indexOfChild(item_) : owner_.indexOfTopLevelItem(item_);
    const int target = at + offset;
    return nodeOf(parent ? parent->child(target) : owner_.topLevelItem(target));
}

Node* Node::firstSibling() const
{
    QTreeWidgetItem* parent = item_->parent();
    return nodeOf(parent ? parent->child(0) : owner_.topLevelItem(0));
}

Node* Node::lastSibling() const
{
    QTreeWidgetItem* parent = item_->parent();
    return nodeOf(parent ? parent->child(parent->childCount() - 1)
                         : owner_.topLevelItem(owner_.topLevelItemCount() - 1));
}

Node* Node::root() const
{
    QTreeWidgetItem* item = item_;
    while (item->parent())
        item = item->parent();
    return nodeOf(item);
}

QString Node::fullPath() const
{
    const Node* up = parent();
    return up ? up->fullPath() + QLatin1Char('\\') + text() : text();
}

bool Node::expanded() const { return item_->isExpanded(); }
void Node::setExpanded(bool expanded) { item_->setExpanded(expanded); }
bool Node::selected() const { return item_->isSelected(); }

void Node::setSelected(bool selected)
{
    if (selected)
        owner_.setSelectedItem(this);
    else
        item_->setSelected(false);
}

bool Node::checked() const { return checked_; }

void Node::setChecked(bool checked)
{
    checked_ = checked;
    owner_.refreshCheck(*this);
}

void Node::ensureVisible()
{
    for (QTreeWidgetItem* up = item_->parent(); up; up = up->parent())
        up->setExpanded(true);
    owner_.scrollToItem(item_);
}

// ---- TreeView --------------------------------------------------------------

TreeView::TreeView(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (Node* node = nodeOf(item))
            emit NodeClick(*node);
    });
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (Node* node = nodeOf(item))
            emit Expand(*node);
    });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (Node* node = nodeOf(item))
            emit Collapse(*node);
    });
    connect(this, &QTreeWidget::itemChanged, this, &TreeView::itemChangedByUser);
}

TreeView::~TreeView()
{
    // The QTreeWidget base destroys its items after byItem_ is gone, so a signal raised then must
    // not reach the handlers that look nodes up in it.
    disconnect(this, nullptr, this, nullptr);
}

Node& TreeView::addNode(const QString& relativeKey, Relationship relationship, const QString& key,
                        const QString& text, const ImageRef& image, const ImageRef& selectedImage)
{
    // Pictures and relative are looked up before anything is created, so a failure there leaves
    // the tree as it was.
    image.resolve(imageList_);
    selectedImage.resolve(imageList_);
    Node* relative = relativeKey.isEmpty() ? nullptr : &node(relativeKey);

    // The item has an owner until the node is in the list; if insert throws, it is freed. The tree
    // takes it over further down.
    auto item = std::make_unique<QTreeWidgetItem>(QStringList{text});
    Node& added = nodes_.insert(0, std::make_unique<Node>(*this, key, item.get()));
    QTreeWidgetItem* raw = item.release();
    byItem_.insert(raw, &added);

    // The earlier value is put back afterwards instead of false, so that the flag stays set when
    // calls nest.
    const bool wasProgramChange = programChange_;
    programChange_ = true;
    if (!relative) {
        insertTopLevelItem(relationship == Relationship::First ? 0 : topLevelItemCount(), raw);
    } else if (relationship == Relationship::Child) {
        relative->item_->addChild(raw);
    } else {
        QTreeWidgetItem* parent = relative->item_->parent();
        const int at = parent ? parent->indexOfChild(relative->item_) : indexOfTopLevelItem(relative->item_);
        const int count = parent ? parent->childCount() : topLevelItemCount();
        // Next is the default. For a relative at 2 among 5 siblings, counted from 0, First gives
        // 0, Last 5, Previous 2 and Next 3.
        int position = at + 1;
        switch (relationship) {
        case Relationship::First: position = 0; break;
        case Relationship::Last: position = count; break;
        case Relationship::Previous: position = at; break;
        default: break;
        }
        if (parent)
            parent->insertChild(position, raw);
        else
            insertTopLevelItem(position, raw);
    }
    programChange_ = wasProgramChange;

    added.image_ = image;
    added.selectedImage_ = selectedImage;
    refreshCheck(added);
    refreshIcon(added);
    return added;
}

void TreeView::removeNode(int index)
{
    QTreeWidgetItem* item = node(index).item_;
    // Nodes are dropped first, while the item's children can still be reached; deleting the item
    // then frees the whole branch.
    forget(item);
    delete item;
}

void TreeView::forget(QTreeWidgetItem* item)
{
    for (int i = 0; i < item->childCount(); ++i)
        forget(item->child(i));
    // The index is looked up afresh, since an earlier take from the list shifts the numbers of the
    // nodes behind it.
    if (Node* gone = byItem_.take(item))
        nodes_.take(nodes_.indexOf(gone));
}

void TreeView::clearNodes()
{
    // Emptied first, so a signal raised while the items go finds no node.
    byItem_.clear();
    nodes_.clear();
    clear();
}

Node* TreeView::selectedItem() const
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? nullptr : nodeOf(selected.first());
}

void TreeView::setSelectedItem(Node* node)
{
    if (!node) {
        clearSelection();
        return;
    }
    setCurrentItem(node->item_);
}

void TreeView::setCheckboxes(bool on)
{
    // The ticks stay in checked_ while the boxes are off and show again when they come back.
    checkboxes_ = on;
    for (const auto& node : nodes_)
        refreshCheck(*node);
}

void TreeView::setImageList(ImageList* list)
{
    imageList_ = list;
    if (list)
        connect(list, &ImageList::changed, this, &TreeView::refreshIcons, Qt::UniqueConnection);
    refreshIcons();
}

void TreeView::keyPressEvent(QKeyEvent* event)
{
    emit KeyDown(*event);
    QTreeWidget::keyPressEvent(event);
}

void TreeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeWidget::mouseDoubleClickEvent(event);
    emit DblClick();
}

void TreeView::refreshIcon(Node& node)
{
    QIcon icon = node.image_.resolveOrNone(imageList_);
    const QIcon selected = node.selectedImage_.resolveOrNone(imageList_);
    // One icon carries both pictures, and Qt picks the Selected one while the item is selected.
    if (!selected.isNull()) {
        const QSize size = imageList_ ? imageList_->imageSize() : iconSize();
        QIcon both;
        both.addPixmap(icon.pixmap(size), QIcon::Normal);
        both.addPixmap(selected.pixmap(size), QIcon::Selected);
        icon = both;
    }
    node.item_->setIcon(0, icon);
}

void TreeView::refreshIcons()
{
    if (imageList_ && !imageList_->imageSize().isEmpty())
        setIconSize(imageList_->imageSize());
    for (const auto& node : nodes_)
        refreshIcon(*node);
}

void TreeView::refreshCheck(Node& node)
{
    const bool wasProgramChange = programChange_;
    programChange_ = true;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (checkboxes_) {
        flags |= Qt::ItemIsUserCheckable;
        node.item_->setCheckState(0, node.checked_ ? Qt::Checked : Qt::Unchecked);
    } else {
        // Qt draws a box as soon as the role holds a state, even Unchecked; an empty value takes
        // the box away.
        node.item_->setData(0, Qt::CheckStateRole, QVariant());
    }
    node.item_->setFlags(flags);
    programChange_ = wasProgramChange;
}

void TreeView::itemChangedByUser(QTreeWidgetItem* item, int column)
{
    Node* node = nodeOf(item);
    if (programChange_ || column != 0 || !checkboxes_ || !node)
        return;
    const bool checked = item->checkState(0) == Qt::Checked;
    // A changed text or icon arrives here too, with the tick as it was, and ends here.
    if (checked == node->checked_)
        return;
    node->checked_ = checked;
    emit NodeCheck(*node);
}

} // namespace widgets
