#pragma once

#include <QHash>
#include <QList>
#include <QString>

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
    // Builds every menu into bar, with the icons drawn for the program (the
    // keys "anagrafica" ... "uscita", the files "<key>.png" of iconFolder) on
    // the items that show one; each picture is read when its menu first
    // drops down.
    void build(QMenuBar* bar, const QString& iconFolder);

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
    QHash<QString, QAction*> items_;
    QHash<QString, QMenu*> menus_;
    QList<QString> names_;
};

} // namespace mainwindow
