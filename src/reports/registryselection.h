#pragma once

#include "core/numberboxes.h"
#include "reports/printoptions.h"
#include "reports/reportskeleton.h"

#include <optional>

// The selections of the registry reports, every value bound.
namespace ModStampaAnag {

// The payment-terms code box of the options: a code, its refusals in the
// report's words.
core::NumberRule paymentTermsRule();

// The payment-terms id typed in the options: none when the text is empty,
// the number when it reads as a whole number above 0; invalid otherwise.
struct PaymentTermsChoice {
    bool valid = true;
    std::optional<long> id;
};
PaymentTermsChoice paymentTermsOf(const QString& text);

// Whether the selection narrows to one party: a code is given, typed or
// picked (the id, when there is one, narrows it further).
bool narrowsToParty(const TypeStampaAnag& opts);

// The registry list (report kind 4) or the card (kind 3): the parties of any
// ticked category (no category condition when none is ticked), the chosen
// party (by code, and by id when there is one) and the payment terms. The
// list has one row per party by code; the card one row per party, per
// product, per own contact, per address and per contact of an address, each
// party's rows together. Nothing for another kind or invalid payment terms.
std::optional<reports::BoundQuery> CreaStringaSelezioneAnag(const TypeStampaAnag& opts);

// The contacts book: one row per contact of a party selected by the same
// category and party rule, of the chosen contact kind, by party code.
reports::BoundQuery CreaStringaSelezioneRubr(const TypeStampaAnag& opts);

} // namespace ModStampaAnag
