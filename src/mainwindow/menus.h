#pragma once

#include <QHash>
#include <QIcon>
#include <QList>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QMenuBar;

// The main window's menus: the bar (File, Modifica, Stampe, Strumenti,
// Documento, Anagrafica, Pagamenti, Finestra, ?) and the hidden PopMenu
// whose submenus are the child windows' popup menus. Every item is named
// after its path in the tree (objectName "mnuFileNuovo"); a submenu is the
// item of its QMenu. Separators end in "Trattino" and a number; the
// submenus that also serve as popups hold popup-only title and "Annulla"
// items, hidden at start. No item has a keyboard shortcut.
namespace mainwindow {

class Menus {
public:
    // What a click on a command item runs, given the item's name.
    using Click = std::function<void(const QString& name)>;

    // Builds every menu into bar, with the icons drawn for the program (the
    // keys "anagrafica" ... "uscita", the files "<key>.png" of iconFolder) on
    // the items that show one; each picture is read when its menu first
    // drops down. The submenus of PopMenu, which only the child windows show
    // as their popups, are filled the first time one of their items or
    // menus is asked for.
    void build(QMenuBar* bar, const QString& iconFolder, Click click);

    // The item named name (a command, a separator or the item of a submenu),
    // or nullptr.
    QAction* item(const QString& name) const;
    // The submenu named name, or nullptr.
    QMenu* menu(const QString& name) const;
    // Every item's name, in menu order.
    const QList<QString>& names() const { return names_; }
    // The item's caption as designed.
    QString caption(const QString& name) const;

    // The keys of the menu icons, in their order.
    static QStringList iconKeys();

private:
    // Adds the rows [from, to) of the tree below parents (the open submenu
    // at each depth).
    void addRows(int from, int to, QList<QMenu*> parents) const;
    // Fills the submenus of PopMenu once.
    void addPopups() const;

    QMenuBar* bar_ = nullptr;
    QString iconFolder_;
    Click click_;
    mutable QHash<QString, QIcon> icons_;   // by key: the items that share one read it once
    mutable QHash<QString, QAction*> items_;
    mutable QHash<QString, QMenu*> menus_;
    mutable int popupsFrom_ = -1;           // the first row of the popups still to add, or -1
    QList<QString> names_;
};

} // namespace mainwindow
