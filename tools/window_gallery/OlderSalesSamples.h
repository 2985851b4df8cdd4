#pragma once
// Sample rows of the older sales and purchase bills, for the reports over
// them: bills of the older column set of Sale with their lines in iled, and
// purchase bills of Purc, of the older sample parties over the year.
#include <QVariantMap>
#include <vector>

namespace gallery {

std::vector<QVariantMap> sampleOlderSaleBills();
std::vector<QVariantMap> sampleOlderSaleLines();
std::vector<QVariantMap> sampleOlderPurchases();

} // namespace gallery
