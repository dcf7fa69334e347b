#pragma once

#include "core/windowmembers.h"

#include <optional>

// The modal address picker frmRecapiti, opened on a party (PickTaker's
// setAnaID): the REC_ID of the address the user confirmed; none when the
// picker was closed without a choice.
class AddressPicker {
public:
    virtual ~AddressPicker() = default;
    virtual std::optional<long> recapitoConfermato() const { windowmembers::missing(); }
};
