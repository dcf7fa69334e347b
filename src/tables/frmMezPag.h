#pragma once

#include "tables/descriptionlist.h"

// The list of the payment means (MEZZI_PAGAMENTO), picked into the payment filter and the print dialog.
class frmMezPag : public ElencoDescrizioni {
    Q_OBJECT
public:
    explicit frmMezPag(QWidget* parent = nullptr);
};
