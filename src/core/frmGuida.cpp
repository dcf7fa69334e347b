#include "core/frmGuida.h"

#include "core/htmlhelp.h"
#include "core/programstate.h"
#include "platform/os/files.h"
#include "platform/ui/ui.h"
#include "platform/widgets/style.h"
#include "platform/widgets/twips.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QPointer<frmGuida> helpWindow;

long missingPage(const QString& page)
{
    ui::Message box;
    box.text = QStringLiteral("Argomento della guida non trovato:\r\n") + page;
    box.style = ui::vbExclamation;
    box.title = QStringLiteral("Guida di Lorvo");
    box.look = ui::BoxLook::Plain;
    ui::current().message(box);
    return 0;
}

// The help window comes to the front each time it is asked for: above the
// window that asked (a modal one included), restored when minimised, active.
void bringToFront(frmGuida& window)
{
    QWidget* asking = QApplication::activeWindow();
    if (asking && asking != &window && window.parentWidget() != asking) {
        const bool shown = window.isVisible();
        window.setParent(asking, Qt::Window);
        if (shown)
            window.show();
    }
    window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace

frmGuida::frmGuida(QWidget* owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("frmGuida"));
    setWindowTitle(QStringLiteral("Guida di Lorvo"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(widgets::twips(9600), widgets::twips(7200));
    txtPagina = new QTextBrowser(this);
    txtPagina->setObjectName(QStringLiteral("txtPagina"));
    // Pages link only to each other; nothing is handed to other programs.
    txtPagina->setOpenExternalLinks(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(txtPagina);
    widgets::Look::apply(this);
}

long frmGuida::showPage(QWidget* owner, const QString& page, const QString& keyword)
{
    if (!os::fileExists(page))
        return missingPage(page);
    if (!helpWindow)
        helpWindow = new frmGuida(owner);
    helpWindow->txtPagina->setSource(QUrl::fromLocalFile(QFileInfo(page).absoluteFilePath()));
    if (!keyword.isEmpty())
        helpWindow->txtPagina->find(keyword);
    bringToFront(*helpWindow);
    return long(helpWindow->winId());
}

frmGuida* frmGuida::current()
{
    return helpWindow;
}

// The help object forgets its window and file; an open help window closes.
void core::resetHelp()
{
    delete helpWindow.data();
    ModGuida::Guida = cHtmlHelp();
}
