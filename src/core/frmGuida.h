#pragma once

#include <QWidget>

class QTextBrowser;

// The program's help window: one window that shows the help pages and
// follows the links between them. It stays open after a request, and the
// next request shows its page in the same window.
class frmGuida : public QWidget {
    Q_OBJECT
public:
    // Shows page (a file path) in the help window, which is made for owner
    // when there is none; 0 and the viewer's own message when the page does
    // not exist, else a non-zero number for the window.
    static long showPage(QWidget* owner, const QString& page, const QString& keyword = {});

    // The help window when one is open.
    static frmGuida* current();

    QTextBrowser* txtPagina = nullptr;

private:
    explicit frmGuida(QWidget* owner);
};
