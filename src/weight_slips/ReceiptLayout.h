#pragma once
// The weighbridge receipt and delivery challan of one weighing: the receipt
// copies stacked down the page (continuing on the next page when one would
// not fit), then, for an outward challan or an inward pass whose party is not
// one of the company's plants, two challan copies on a page of their own.
#include "SlipParts.h"

namespace slips {

bool receiptAndChallan(PageJob& job, const SlipRecord& record, const SlipOptions& options);

// Whether the challan copies follow the receipts: never for the company's own
// plants on an inward pass ("ROYL"); a party without a row counts as a plant.
bool challanFollows(const SlipRecord& record, const SlipOptions& options);

} // namespace slips
