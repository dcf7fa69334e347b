#pragma once

#include "core/windowmembers.h"

#include <QString>

// The contacts list frmRubrAnag, as its popup's mail and web commands read
// it.
class ContactsList {
public:
    virtual ~ContactsList() = default;

    // The selected row of the list: the contact's value ("info@ditta.it",
    // "www.ditta.it", a telephone number) and its kind ("E-Mail", "Web",
    // "Telefono" ...).
    struct Contatto {
        QString valore;
        QString tipo;
    };
    virtual Contatto contattoSelezionato() const { windowmembers::missing(); }
};
