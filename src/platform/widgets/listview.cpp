/*
 * Shows one set of items as a report with columns, or as icons or a list, through two stacked
 * views over one model and one selection. Each ListItem points to the cell that carries its text,
 * and that cell holds a pointer back, which is how clicks, ticks and selections find their item.
 * The keyed lists own items and headers and count from 1, the model counts from 0, and both must
 * stay in the same order. Adding and removing go to the keyed list first, which raises on a bad
 * index or key before the model is touched.
 */
#include "listview.h"
#include "twips.h"

#include <QCollator>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QPainter>
#include <QStackedLayout>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTreeView>

namespace widgets {

namespace {
constexpr int DefaultColumnTwips = 1440;
// Role under which an item's own cell keeps the pointer to its ListItem; the other cells of the
// row do not have it.
constexpr int ItemRole = Qt::UserRole + 1;

Qt::Alignment qtAlignment(ColumnAlignment alignment)
{
    switch (alignment) {
    case ColumnAlignment::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case ColumnAlignment::Center: return Qt::AlignCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// Draws the thin lines between rows and columns of the report view.
class GridLineDelegate : public QStyledItemDelegate {
public:
    // The flag is kept by reference, so the delegate follows its owner's setting at each paint
    // without being told.
    GridLineDelegate(const bool& on, QObject* parent) : QStyledItemDelegate(parent), on_(on) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        if (!on_)
            return;
        painter->save();
        painter->setPen(option.palette.color(QPalette::Mid));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->restore();
    }

private:
    const bool& on_;
};
} // namespace

// ---- ColumnHeader --------------------------------------------------------

ColumnHeader::ColumnHeader(ListView& owner, QString key) : owner_(owner), key_(std::move(key)) {}

int ColumnHeader::index() const { return owner_.indexOf(this); }

QString ColumnHeader::text() const
{
    const QStandardItem* header = owner_.model_->horizontalHeaderItem(index() - 1);
    return header ? header->text() : QString();
}

void ColumnHeader::setText(const QString& text)
{
    // The new header item replaces the old one and starts with the default alignment, so the
    // column's alignment is applied again.
    owner_.model_->setHorizontalHeaderItem(index() - 1, new QStandardItem(text));
    setAlignment(alignment_);
}

int ColumnHeader::width() const
{
    return toTwips(owner_.report_->columnWidth(index() - 1));
}

void ColumnHeader::setWidth(int widthTwips)
{
    owner_.report_->setColumnWidth(index() - 1, twips(std::max(0, widthTwips)));
}

void ColumnHeader::setAlignment(ColumnAlignment alignment)
{
    alignment_ = alignment;
    const int column = index() - 1;
    if (QStandardItem* header = owner_.model_->horizontalHeaderItem(column))
        header->setTextAlignment(qtAlignment(alignment));
    // Cells do not look up their column's alignment, so each existing one is given it; a row may
    // have no cell yet in a column added after it.
    for (int row = 0; row < owner_.model_->rowCount(); ++row) {
        if (QStandardItem* cell = owner_.model_->item(row, column))
            cell->setTextAlignment(qtAlignment(alignment));
    }
}

// ---- ListItem --------------------------------------------------------------

ListItem::ListItem(ListView& owner, QString key, QStandardItem* cell)
    : owner_(owner), key_(std::move(key)), cell_(cell)
{
    // The cell keeps a bare pointer. It stays right when the keyed list is sorted, since that
    // moves only the owning pointers, not the items.
    cell_->setData(QVariant::fromValue(static_cast<void*>(this)), ItemRole);
}

int ListItem::index() const { return owner_.indexOf(this); }
int ListItem::row() const { return cell_->row(); }
QString ListItem::text() const { return cell_->text(); }
void ListItem::setText(const QString& text) { cell_->setText(text); }

void ListItem::setIcon(const ImageRef& image)
{
    // Called only to raise when the list or the picture is missing, before the old reference is
    // overwritten.
    image.resolve(owner_.icons_);
    icon_ = image;
    owner_.refreshIcons();
}

void ListItem::setSmallIcon(const ImageRef& image)
{
    image.resolve(owner_.smallIcons_);
    smallIcon_ = image;
    owner_.refreshIcons();
}

QStandardItem* ListItem::cell(int column) const
{
    QStandardItem* cell = owner_.model_->item(row(), column);
    // A column added after the row has no cells in it, so the cell is made on first use and given
    // the column's alignment and the row's flags.
    if (!cell) {
        cell = new QStandardItem;
        // A model column can exist without a header to take the alignment from.
        if (column < owner_.columnCount())
            cell->setTextAlignment(qtAlignment(owner_.column(column + 1).alignment()));
        owner_.model_->setItem(row(), column, cell);
        owner_.refreshItemFlags(const_cast<ListItem&>(*this));
    }
    return cell;
}

QString ListItem::subItem(int index) const
{
    // Column 0 is the item's own text, so with three columns the valid indexes are 1 and 2.
    if (index < 1 || index >= owner_.columnCount())
        raiseCollectionError(ErrNo::IndexOutOfBounds);
    const QStandardItem* cell = owner_.model_->item(row(), index);
    return cell ? cell->text() : QString();
}

void ListItem::setSubItem(int index, const QString& text)
{
    if (index < 1 || index >= owner_.columnCount())
        raiseCollectionError(ErrNo::IndexOutOfBounds);
    cell(index)->setText(text);
}

bool ListItem::checked() const { return checked_; }

void ListItem::setChecked(bool checked)
{
    checked_ = checked;
    // checked_ is copied to the cell under programChange_, so a tick set by the program emits no
    // ItemCheck.
    owner_.refreshItemFlags(*this);
}

bool ListItem::selected() const
{
    return owner_.report_->selectionModel()->isSelected(cell_->index());
}

void ListItem::setSelected(bool selected)
{
    // Selecting replaces whatever was selected before; deselecting touches only this item's row.
    if (selected) {
        owner_.setSelectedItem(this);
        return;
    }
    owner_.report_->selectionModel()->select(cell_->index(),
                                             QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
}

void ListItem::ensureVisible()
{
    owner_.currentView()->scrollTo(cell_->index());
}

// ---- ListView --------------------------------------------------------------

ListView::ListView(QWidget* parent)
    : QWidget(parent),
      model_(new QStandardItemModel(0, 1, this)),
      report_(new QTreeView),
      list_(new QListView),
      stack_(new QStackedLayout(this))
{
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->addWidget(report_);
    stack_->addWidget(list_);

    report_->setModel(model_);
    report_->setRootIsDecorated(false);
    report_->setItemsExpandable(false);
    report_->setUniformRowHeights(true);
    report_->setItemDelegate(new GridLineDelegate(gridLines_, report_));
    report_->header()->setSectionsClickable(true);
    report_->header()->setSectionsMovable(false);
    report_->header()->setStretchLastSection(false);
    report_->header()->setDefaultSectionSize(twips(DefaultColumnTwips));

    // setModel gives list_ a selection model of its own, and a view does not delete the one it
    // gives up, so each replaced one is deleted here. The selection can be shared only once both
    // views have the same model.
    QItemSelectionModel* unused = list_->selectionModel();
    list_->setModel(model_);
    delete unused;
    unused = list_->selectionModel();
    list_->setSelectionModel(report_->selectionModel());   // one selection for both faces
    delete unused;

    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(report_), static_cast<QAbstractItemView*>(list_)}) {
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setMouseTracking(true);
        // Key presses arrive at the view and mouse events at its viewport, so both are watched.
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
        connect(view, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
            ListItem* item = itemAt(index);
            // In the report, a click on a subitem counts only with whole-row selection.
            if (item && (index.column() == 0 || fullRowSelect_))
                emit ItemClick(*item);
        });
    }
    connect(report_->header(), &QHeaderView::sectionClicked, this, [this](int section) {
        // Without headers the model still has one column, whose section can be clicked though no
        // ColumnHeader stands for it.
        if (section < columnCount())
            emit ColumnClick(column(section + 1));
    });
    connect(model_, &QStandardItemModel::itemChanged, this, &ListView::modelItemChanged);
    refreshLook();
}

ListView::~ListView()
{
    // The items point into the model; let them go before it does.
    disconnect(model_, nullptr, this, nullptr);
    items_.clear();
}

ColumnHeader& ListView::addColumn(int index, const QString& key, const QString& text, int widthTwips,
                                  ColumnAlignment alignment)
{
    // The header must be in the list first: its index() then gives the model column, also when
    // index 0 meant append.
    ColumnHeader& header = columns_.insert(index, std::make_unique<ColumnHeader>(*this, key));
    const int column = header.index() - 1;
    // The model always has one column for the items' text, headed or not.
    if (columns_.count() > 1)
        model_->insertColumn(column);
    model_->setHorizontalHeaderItem(column, new QStandardItem(text));
    // A negative width asks for the default of 1440 twips; setWidth itself would turn it into 0.
    header.setWidth(widthTwips < 0 ? DefaultColumnTwips : widthTwips);
    header.setAlignment(alignment);
    return header;
}

void ListView::removeColumn(int index)
{
    // Removing the last header leaves the model's column and the cells in it; only the header item
    // goes, and as taking it hands over ownership it is deleted here.
    columns_.take(index);
    if (columns_.count() > 0)
        model_->removeColumn(index - 1);
    else
        delete model_->takeHorizontalHeaderItem(0);
}

void ListView::clearColumns()
{
    columns_.clear();
    // Cutting the model to one column drops the cells of the others and leaves column 0.
    model_->setColumnCount(1);
    delete model_->takeHorizontalHeaderItem(0);
}

ListItem& ListView::addItem(int index, const QString& key, const QString& text, const ImageRef& icon,
                            const ImageRef& smallIcon)
{
    // Both references are checked first, so a missing list or picture raises before anything is
    // added.
    icon.resolve(icons_);
    smallIcon.resolve(smallIcons_);
    // Held by a unique_ptr until the row is built: if the insertion refuses the index or the key,
    // the cell is freed.
    auto cell = std::make_unique<QStandardItem>(text);
    ListItem& item = items_.insert(index, std::make_unique<ListItem>(*this, key, cell.get()));
    // Every column gets its cell now, so that selection and flags cover the row.
    QList<QStandardItem*> row{cell.release()};
    for (int i = 1; i < model_->columnCount(); ++i)
        row.append(new QStandardItem);
    for (int i = 0; i < columnCount(); ++i)
        row[i]->setTextAlignment(qtAlignment(column(i + 1).alignment()));
    // The item is already in items_, so its index gives the row: the third item goes to row 2.
    model_->insertRow(item.index() - 1, row);
    item.icon_ = icon;
    item.smallIcon_ = smallIcon;
    refreshItemFlags(item);
    // Only the new cell needs an icon, so the other items are not gone through as refreshIcons
    // would.
    item.cell_->setIcon(view_ == ListViewStyle::Icon ? icon.resolveOrNone(icons_)
                                                      : smallIcon.resolveOrNone(smallIcons_));
    // An item added to an empty list is selected at once.
    if (items_.count() == 1)
        setSelectedItem(&item);
    return item;
}

void ListView::removeItem(int index)
{
    // The row is read while the item still exists; its cells are deleted with the model row
    // afterwards.
    const int row = items_.at(index).row();
    items_.take(index);
    model_->removeRow(row);
}

void ListView::clear()
{
    items_.clear();
    // Setting the row count to 0 keeps the columns and their headers, which clearing the model
    // would drop.
    model_->setRowCount(0);
}

ListItem* ListView::selectedItem() const
{
    // Whole-row selection gives one index per selected cell; itemAt goes by the row, so the first
    // will do.
    const QModelIndexList selected = report_->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? nullptr : itemAt(selected.first());
}

void ListView::setSelectedItem(ListItem* item)
{
    QItemSelectionModel* selection = report_->selectionModel();
    if (!item) {
        selection->clearSelection();
        return;
    }
    selection->setCurrentIndex(item->cell_->index(),
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ListView::setView(ListViewStyle view)
{
    view_ = view;
    list_->setViewMode(view == ListViewStyle::Icon ? QListView::IconMode : QListView::ListMode);
    // The list view arranges its items in columns, top to bottom.
    list_->setFlow(view == ListViewStyle::List ? QListView::TopToBottom : QListView::LeftToRight);
    list_->setWrapping(true);
    list_->setResizeMode(QListView::Adjust);
    stack_->setCurrentWidget(view == ListViewStyle::Report ? static_cast<QWidget*>(report_) : list_);
    // The style decides which image list and which of an item's two references are shown, so the
    // icons are set anew.
    refreshIcons();
}

void ListView::setIcons(ImageList* list)
{
    icons_ = list;
    // The unique connection keeps a list that is set again from refreshing twice for one change. A
    // null list leaves the items without pictures, since resolveOrNone turns the error into a null
    // icon.
    if (list)
        connect(list, &ImageList::changed, this, &ListView::refreshIcons, Qt::UniqueConnection);
    refreshIcons();
}

void ListView::setSmallIcons(ImageList* list)
{
    smallIcons_ = list;
    if (list)
        connect(list, &ImageList::changed, this, &ListView::refreshIcons, Qt::UniqueConnection);
    refreshIcons();
}

void ListView::setCheckboxes(bool on)
{
    // Turning the boxes off takes them from the cells but leaves checked_ alone, so the ticks are
    // back when they are turned on again.
    checkboxes_ = on;
    for (const auto& item : items_)
        refreshItemFlags(*item);
}

void ListView::setFullRowSelect(bool on)
{
    fullRowSelect_ = on;
    refreshLook();
    // Whether the cells beside the item's own can be selected depends on this setting too.
    for (const auto& item : items_)
        refreshItemFlags(*item);
}

void ListView::setGridLines(bool on)
{
    gridLines_ = on;
    // The delegate reads gridLines_ itself, so a repaint is enough.
    report_->viewport()->update();
}

void ListView::setHideSelection(bool on)
{
    hideSelection_ = on;
    refreshLook();
}

void ListView::setSorted(bool on)
{
    sorted_ = on;
    sort();
}

void ListView::setSortKey(int key)
{
    // The key is a model column: 0 is the item's text, 1 its first subitem. It is kept while
    // sorting is off and used once that is turned on.
    sortKey_ = key;
    sort();
}

void ListView::setSortOrder(SortOrder order)
{
    sortOrder_ = order;
    sort();
}

QAbstractItemView* ListView::currentView() const
{
    if (view_ == ListViewStyle::Report)
        return report_;
    return list_;
}

bool ListView::eventFilter(QObject* watched, QEvent* event)
{
    const bool onViewport = watched == report_->viewport() || watched == list_->viewport();
    if (onViewport && event->type() == QEvent::MouseButtonDblClick)
        emit DblClick();
    else if (onViewport && event->type() == QEvent::MouseMove)
        emit MouseMove();
    else if (!onViewport && event->type() == QEvent::KeyPress)
        emit KeyDown(static_cast<QKeyEvent&>(*event));
    // Events are only observed: the signals go out before the view handles them, and the base
    // filter lets them through.
    return QWidget::eventFilter(watched, event);
}

ListItem* ListView::itemAt(const QModelIndex& index) const
{
    if (!index.isValid())
        return nullptr;
    // Any cell of a row leads to its item, because the pointer is looked up in column 0.
    const QStandardItem* cell = model_->item(index.row(), 0);
    return cell ? static_cast<ListItem*>(cell->data(ItemRole).value<void*>()) : nullptr;
}

void ListView::sort()
{
    if (!sorted_ || items_.count() < 2)
        return;
    QCollator collator{QLocale(QLocale::Italian, QLocale::Italy)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The model's rows stay put while items_ is being sorted, so item.row() still finds each text.
    auto textOf = [this](const ListItem& item) {
        const QStandardItem* cell = model_->item(item.row(), sortKey_);
        return cell ? cell->text() : QString();
    };
    const bool descending = sortOrder_ == SortOrder::Descending;
    items_.stableSort([&](const ListItem& a, const ListItem& b) {
        // Descending turns the comparison round, not the finished order, so equal texts keep their
        // earlier order either way.
        const int order = collator.compare(textOf(a), textOf(b));
        return descending ? order > 0 : order < 0;
    });

    // Move the model's rows into the items' new order, keeping the selection.
    ListItem* selected = selectedItem();
    // Taking a row hands over its cells undeleted, so the items' cell pointers stay valid. With
    // texts b, A, c in old rows 0, 1, 2 the sorted items are A, b, c, and old rows 1, 0, 2 are
    // appended.
    QList<QList<QStandardItem*>> rows;
    while (model_->rowCount() > 0)
        rows.append(model_->takeRow(0));
    QHash<const ListItem*, int> oldRow;
    for (int row = 0; row < rows.size(); ++row)
        oldRow.insert(static_cast<const ListItem*>(rows[row].first()->data(ItemRole).value<void*>()), row);
    for (const auto& item : items_)
        model_->appendRow(rows[oldRow.value(item.get())]);
    // Taking the rows out lost the selection, so it is set again; with nothing selected before,
    // this clears it.
    setSelectedItem(selected);
}

void ListView::refreshIcons()
{
    const ImageList* shown = view_ == ListViewStyle::Icon ? icons_ : smallIcons_;
    // An empty size, as in a list that has had no picture yet, leaves the view's icon size as it
    // was.
    if (shown && !shown->imageSize().isEmpty())
        currentView()->setIconSize(shown->imageSize());
    for (const auto& item : items_) {
        const ImageRef& image = view_ == ListViewStyle::Icon ? item->icon_ : item->smallIcon_;
        item->cell_->setIcon(image.resolveOrNone(shown));
    }
}

void ListView::refreshItemFlags(ListItem& item)
{
    // Changing the check state emits itemChanged at once; programChange_ keeps modelItemChanged
    // from taking that for the user's tick. The old value is put back at the end, so a guard set
    // by a caller stays up.
    const bool wasProgramChange = programChange_;
    programChange_ = true;
    Qt::ItemFlags first = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (checkboxes_) {
        first |= Qt::ItemIsUserCheckable;
        item.cell_->setCheckState(item.checked_ ? Qt::Checked : Qt::Unchecked);
    } else {
        // A box is drawn whenever the cell has a check state, so the role is emptied rather than
        // set to unchecked.
        item.cell_->setData(QVariant(), Qt::CheckStateRole);
    }
    item.cell_->setFlags(first);
    // Without whole-row selection only the item's own text can be selected.
    const Qt::ItemFlags others = fullRowSelect_ ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::ItemIsEnabled;
    for (int column = 1; column < model_->columnCount(); ++column) {
        if (QStandardItem* cell = model_->item(item.row(), column))
            cell->setFlags(others);
    }
    programChange_ = wasProgramChange;
}

void ListView::refreshLook()
{
    report_->setSelectionBehavior(fullRowSelect_ ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    report_->setAllColumnsShowFocus(fullRowSelect_);
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(report_), static_cast<QAbstractItemView*>(list_)}) {
        QPalette palette = view->palette();
        const QPalette::ColorGroup active = QPalette::Active;
        // The inactive colours are derived from the active ones, which stay untouched, so hiding
        // can be switched on and off repeatedly. When hidden, the selection gets the plain
        // background and text colours.
        palette.setColor(QPalette::Inactive, QPalette::Highlight,
                         hideSelection_ ? palette.color(active, QPalette::Base) : palette.color(active, QPalette::Highlight));
        palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                         hideSelection_ ? palette.color(active, QPalette::Text)
                                        : palette.color(active, QPalette::HighlightedText));
        view->setPalette(palette);
    }
}

void ListView::modelItemChanged(QStandardItem* cell)
{
    if (programChange_ || cell->column() != 0 || !checkboxes_)
        return;
    ListItem* item = itemAt(cell->index());
    // A new text or icon also arrives here, with the check state still equal to checked_; only a
    // difference means that the box was ticked or cleared.
    const bool checked = cell->checkState() == Qt::Checked;
    if (!item || checked == item->checked_)
        return;
    // Stored before the signal, so a handler that reads checked() gets the new state.
    item->checked_ = checked;
    emit ItemCheck(*item);
}

} // namespace widgets
