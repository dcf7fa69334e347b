#pragma once

#include "tables/descriptionlist.h"

// The list of the payment terms (MOD_PAGAMENTO), picked into documents, incoming documents, the registry editor, the document filter and the print dialog.
class frmModalPag : public ElencoDescrizioni {
    Q_OBJECT
public:
    explicit frmModalPag(QWidget* parent = nullptr);
};
