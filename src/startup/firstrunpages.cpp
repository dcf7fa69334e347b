/*
 * Each call builds its window as a local object, shows it modally and copies the answer texts out
 * before the window is destroyed on return.
 */
#include "startup/firstrunpages.h"

#include "platform/ui/ui.h"
#include "startup/frmDatabase.h"
#include "startup/frmInfoSetup.h"

#include <QLineEdit>

QString FirstRunPages::showInfoSetup(const QString& titolo, const QString& info, const QString& ricorda)
{
    frmInfoSetup page;
    page.setTitolo(titolo);
    page.setInfo(info);
    page.setRicorda(ricorda);
    ui::current().showModal(page);
    return page.Text1->text();
}

startup::DatabaseChooserAnswer FirstRunPages::showDatabaseChooser()
{
    frmDatabase chooser;
    ui::current().showModal(chooser);
    return {chooser.Text1->text(), chooser.txtDirDB->text()};
}
