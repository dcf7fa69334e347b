#pragma once

#include "tables/descriptionlist.h"

// The list of the delivery terms of orders (CONSEGNE), picked into an outgoing document open for editing.
class frmConsegne : public ElencoDescrizioni {
    Q_OBJECT
public:
    explicit frmConsegne(QWidget* parent = nullptr);
};
