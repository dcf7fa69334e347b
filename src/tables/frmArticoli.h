#pragma once

#include "tables/articlelist.h"

// The article list: the articles and services (ARTICOLI of TIPOLOGIA 0)
// that document lines name, filtered by category through the main window's
// category menu, created and changed in the article editor frmModArt, and
// picked into a line editor.
class frmArticoli : public ElencoArticoli {
    Q_OBJECT
public:
    explicit frmArticoli(QWidget* parent = nullptr);

    // Shows the category menu under the button "Filtro".
    void CambiaCategoria();

protected:
    bool toolbarIstanza(const QString& key) override;
    SchedaArticolo* creaScheda() override;
};
