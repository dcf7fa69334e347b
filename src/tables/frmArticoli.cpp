/*
 * Supplies the article list with its captions, its editor and a category menu opened from the
 * Filtro button. toolbarIstanza picks out that button's key, and CambiaCategoria shows the shared
 * menu's items for as long as it is open.
 */
#include "tables/frmArticoli.h"

#include "core/controls.h"
#include "core/errorreport.h"
#include "core/menustate.h"
#include "platform/widgets/flexgrid.h"
#include "platform/widgets/toolbar.h"
#include "platform/widgets/twips.h"
#include "tables/frmModArt.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>

frmArticoli::frmArticoli(QWidget* parent)
    : ElencoArticoli(istanzaElenco(WindowKind::frmArticoli), QStringLiteral("Inserisci articolo"),
                     QStringLiteral("Modifica articolo"), parent)
{
}

SchedaArticolo* frmArticoli::creaScheda()
{
    return new frmModArt;
}

bool frmArticoli::toolbarIstanza(const QString& key)
{
    // False reports the key as not handled here.
    if (key != QLatin1String("Filtro"))
        return false;
    CambiaCategoria();
    return true;
}

void frmArticoli::CambiaCategoria()
{
    core::skipFailure([&] {
        QMenu* categorie = core::menus().menu(QStringLiteral("mnuPopToolboxCategorie"));
        if (!categorie)
            return;
        // The items are hidden whenever the menu closes, so they must be made visible before each
        // opening.
        for (QAction* item : categorie->actions())
            item->setVisible(true);
        QAction* titolo = nullptr;
        for (QAction* item : categorie->actions())
            if (item->objectName() == QLatin1String("mnuPopToolboxCategorieCategorie"))
                titolo = item;
        // Single-shot, because each opening connects again; otherwise the handlers would pile up
        // on the shared menu.
        connect(categorie, &QMenu::aboutToHide, this, [categorie] {
            for (QAction* item : categorie->actions())
                item->setVisible(false);
        }, Qt::SingleShotConnection);
        // Just under the button, at the bottom of the window.
        QWidget* button = Toolbar1->button(QStringLiteral("Filtro")).toolButton();
        // Without a button the menu opens at the left edge, and the button adds nothing to the
        // height below.
        const int x = button ? widgets::toTwips(button->mapTo(this, QPoint(0, 0)).x()) : 0;
        // The heights are summed in pixels and converted once; the 200 is added afterwards, so it
        // is in twips, which makes 10 points.
        const int y = widgets::toTwips(Label1->height() + fxg()->height() + (Frame2 ? Frame2->height() : 0)
                                       + (button ? button->height() : 0)) + 200;
        ModGenerale::ApriPopUpMenu(this, categorie, x, y, titolo);
    });
}
