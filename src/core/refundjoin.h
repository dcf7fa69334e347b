#pragma once

#include <QString>

namespace core {

// The condition that joins an outgoing document to its instalments (the
// PAGAMENTI rows named alias) save the refunds whose credit note is in the
// recycle bin. It goes into the join's ON, never into the WHERE: there it
// would drop a document whose only instalment is such a refund, and the
// document's row and its total with it, where only the refund is hidden.
QString liveRefundsOnly(const QString& alias);

} // namespace core
