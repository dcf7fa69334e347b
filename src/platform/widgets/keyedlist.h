#pragma once

#include "platform/vb/error.h"

#include <QHash>
#include <QString>
#include <algorithm>
#include <memory>
#include <vector>

namespace widgets {

// The errors of the old control collections; the program branches on the
// numbers (a missing key is how it learns that an icon or a node is absent).
namespace ErrNo {
constexpr long IndexOutOfBounds = 35600;
constexpr long ElementNotFound = 35601;
constexpr long KeyNotUnique = 35602;
constexpr long ImageListNotInitialized = 35613;
}

// Raises one of the collection errors above with its Italian text.
[[noreturn]] void raiseCollectionError(long number);

// The items of a control collection (list items, nodes, buttons, panels,
// images): in order, addressed by a 1-based index or by an optional key.
// Keys are unique and compared without regard to case, as the old
// collections compared them. T must have `QString key() const`.
template <class T>
class KeyedList {
public:
    int count() const { return int(items_.size()); }
    bool isEmpty() const { return items_.empty(); }

    T& at(int index) const
    {
        if (index < 1 || index > count())
            raiseCollectionError(ErrNo::IndexOutOfBounds);
        return *items_[std::size_t(index - 1)];
    }

    T& at(const QString& key) const
    {
        T* item = find(key);
        if (!item)
            raiseCollectionError(ErrNo::ElementNotFound);
        return *item;
    }

    T* find(const QString& key) const { return byKey_.value(fold(key), nullptr); }

    // 1-based position of item, 0 when it is not in the list.
    int indexOf(const T* item) const
    {
        const auto it = std::find_if(items_.begin(), items_.end(),
                                     [item](const auto& p) { return p.get() == item; });
        return it == items_.end() ? 0 : int(it - items_.begin()) + 1;
    }

    // Inserts at index (1 to count + 1; 0 appends). The key is checked before
    // anything changes, so a refused item leaves the list as it was.
    T& insert(int index, std::unique_ptr<T> item)
    {
        if (index == 0)
            index = count() + 1;
        if (index < 1 || index > count() + 1)
            raiseCollectionError(ErrNo::IndexOutOfBounds);
        const QString key = item->key();
        if (!key.isEmpty() && byKey_.contains(fold(key)))
            raiseCollectionError(ErrNo::KeyNotUnique);
        T* raw = item.get();
        items_.insert(items_.begin() + (index - 1), std::move(item));
        if (!key.isEmpty())
            byKey_.insert(fold(key), raw);
        return *raw;
    }

    std::unique_ptr<T> take(int index)
    {
        at(index);
        auto item = std::move(items_[std::size_t(index - 1)]);
        items_.erase(items_.begin() + (index - 1));
        if (!item->key().isEmpty())
            byKey_.remove(fold(item->key()));
        return item;
    }

    void clear()
    {
        byKey_.clear();
        items_.clear();
    }

    // Puts the items in a new order (the same items, as sorting gives them).
    template <class Less>
    void stableSort(Less less)
    {
        std::stable_sort(items_.begin(), items_.end(),
                         [&less](const auto& a, const auto& b) { return less(*a, *b); });
    }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    static QString fold(const QString& key) { return key.toCaseFolded(); }

    std::vector<std::unique_ptr<T>> items_;
    QHash<QString, T*> byKey_;
};

} // namespace widgets
