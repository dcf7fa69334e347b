#pragma once

#include "imagelist.h"

#include <QModelIndex>
#include <QPointer>
#include <QVariant>
#include <QWidget>

class QAbstractItemView;
class QKeyEvent;
class QListView;
class QStackedLayout;
class QStandardItem;
class QStandardItemModel;
class QTreeView;

namespace widgets {

class ListView;

enum class ListViewStyle { Icon = 0, SmallIcon = 1, List = 2, Report = 3 };
enum class ColumnAlignment { Left = 0, Right = 1, Center = 2 };
enum class SortOrder { Ascending = 0, Descending = 1 };

// A column of the report view; column 1 shows the items' own text, column
// i + 1 their sub-item i.
class ColumnHeader {
public:
    ColumnHeader(ListView& owner, QString key);

    int index() const;
    int subItemIndex() const { return index() - 1; }
    const QString& key() const { return key_; }
    QString text() const;
    void setText(const QString& text);
    int width() const;                 // twips
    void setWidth(int twips);
    ColumnAlignment alignment() const { return alignment_; }
    void setAlignment(ColumnAlignment alignment);
    QVariant tag;

private:
    friend class ListView;
    ListView& owner_;
    QString key_;
    ColumnAlignment alignment_ = ColumnAlignment::Left;
};

// A row of the list: its text, sub-items, pictures, tick and tag.
class ListItem {
public:
    ListItem(ListView& owner, QString key, QStandardItem* cell);

    int index() const;
    const QString& key() const { return key_; }
    QString text() const;
    void setText(const QString& text);
    QVariant tag;

    const ImageRef& icon() const { return icon_; }             // large-icon view
    void setIcon(const ImageRef& image);
    const ImageRef& smallIcon() const { return smallIcon_; }   // every other view
    void setSmallIcon(const ImageRef& image);

    // Sub-items 1 to the column count less 1; others raise 35600.
    QString subItem(int index) const;
    void setSubItem(int index, const QString& text);

    bool checked() const;
    void setChecked(bool checked);     // from the program: no ItemCheck
    bool selected() const;
    void setSelected(bool selected);
    void ensureVisible();

private:
    friend class ListView;
    QStandardItem* cell(int column) const;
    int row() const;

    ListView& owner_;
    QString key_;
    QStandardItem* cell_;              // column 0, owned by the model
    ImageRef icon_;
    ImageRef smallIcon_;
    bool checked_ = false;
};

// A list of items with keys and tags, shown as a report with column headers
// or as a list of icons. The first item added to an empty list becomes the
// selected one, so that a freshly filled list has a current row.
class ListView : public QWidget {
    Q_OBJECT
public:
    explicit ListView(QWidget* parent = nullptr);
    ~ListView() override;

    // Column headers (index 0 appends; width in twips, -1 = the default 1440).
    ColumnHeader& addColumn(int index, const QString& key, const QString& text, int widthTwips = -1,
                            ColumnAlignment alignment = ColumnAlignment::Left);
    ColumnHeader& addColumn(const QString& key, const QString& text, int widthTwips = -1,
                            ColumnAlignment alignment = ColumnAlignment::Left)
    {
        return addColumn(0, key, text, widthTwips, alignment);
    }
    ColumnHeader& column(int index) const { return columns_.at(index); }
    ColumnHeader& column(const QString& key) const { return columns_.at(key); }
    int columnCount() const { return columns_.count(); }
    int indexOf(const ColumnHeader* column) const { return columns_.indexOf(column); }
    void removeColumn(int index);
    void clearColumns();

    // Items (index 0 appends).
    ListItem& addItem(int index, const QString& key, const QString& text, const ImageRef& icon = {},
                      const ImageRef& smallIcon = {});
    ListItem& addItem(const QString& key, const QString& text, const ImageRef& icon = {},
                      const ImageRef& smallIcon = {})
    {
        return addItem(0, key, text, icon, smallIcon);
    }
    ListItem& item(int index) const { return items_.at(index); }
    ListItem& item(const QString& key) const { return items_.at(key); }
    int itemCount() const { return items_.count(); }
    int indexOf(const ListItem* item) const { return items_.indexOf(item); }
    void removeItem(int index);
    void removeItem(const QString& key) { removeItem(item(key).index()); }
    void clear();                      // the items; the columns stay

    ListItem* selectedItem() const;
    void setSelectedItem(ListItem* item);   // null clears the selection

    ListViewStyle view() const { return view_; }
    void setView(ListViewStyle view);
    ImageList* icons() const { return icons_; }
    void setIcons(ImageList* list);
    ImageList* smallIcons() const { return smallIcons_; }
    void setSmallIcons(ImageList* list);

    bool checkboxes() const { return checkboxes_; }
    void setCheckboxes(bool on);
    bool fullRowSelect() const { return fullRowSelect_; }
    void setFullRowSelect(bool on);
    bool gridLines() const { return gridLines_; }
    void setGridLines(bool on);
    bool hideSelection() const { return hideSelection_; }
    void setHideSelection(bool on);

    // Sorting compares texts without regard to case. It happens when Sorted
    // is set, and again when SortKey or SortOrder change while it is set.
    bool sorted() const { return sorted_; }
    void setSorted(bool on);
    int sortKey() const { return sortKey_; }          // 0 = item text, i = sub-item i
    void setSortKey(int key);
    SortOrder sortOrder() const { return sortOrder_; }
    void setSortOrder(SortOrder order);

    // The Qt view on screen now: tests click it, windows watch its keys.
    QAbstractItemView* currentView() const;

signals:
    void ItemClick(widgets::ListItem& item);
    void ItemCheck(widgets::ListItem& item);
    void ColumnClick(widgets::ColumnHeader& column);
    void DblClick();
    // A key reaches the list; emitted before the list moves its highlight.
    void KeyDown(QKeyEvent& event);
    void MouseMove();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class ListItem;
    friend class ColumnHeader;
    ListItem* itemAt(const QModelIndex& index) const;
    void sort();
    void refreshIcons();
    void refreshItemFlags(ListItem& item);
    void refreshLook();
    void modelItemChanged(QStandardItem* cell);

    QStandardItemModel* model_;
    QTreeView* report_;
    QListView* list_;
    QStackedLayout* stack_;
    KeyedList<ColumnHeader> columns_;
    KeyedList<ListItem> items_;
    ListViewStyle view_ = ListViewStyle::Report;
    QPointer<ImageList> icons_;
    QPointer<ImageList> smallIcons_;
    bool checkboxes_ = false;
    bool fullRowSelect_ = false;
    bool gridLines_ = false;
    bool hideSelection_ = true;
    bool sorted_ = false;
    int sortKey_ = 0;
    SortOrder sortOrder_ = SortOrder::Ascending;
    bool programChange_ = false;
};

} // namespace widgets
