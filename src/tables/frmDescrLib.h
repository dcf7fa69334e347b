#pragma once

#include "tables/articlelist.h"

// The list of the free descriptions (ARTICOLI of TIPOLOGIA 2): ready-made
// texts picked into a line editor in place of an article, kept in the
// free-description editor frmModDescrLib.
class frmDescrLib : public ElencoArticoli {
    Q_OBJECT
public:
    explicit frmDescrLib(QWidget* parent = nullptr);

protected:
    SchedaArticolo* creaScheda() override;
};
