#pragma once
// The stock book of a plant (rptPlantStockStatement, "Royalti Patrak"): per
// day of the period with passes or challans, the opening stock, the inward
// passes used (range and count) and tons, the stock after receipts, the
// challans used and tons sent out, and the closing stock. The opening is the
// plant's opening for the year plus the year's movement before the period.
#include "reports/framework/ReportWindow.h"

namespace statutory {

reports::ReportDescription plantStockDef();
bool buildPlantStock(const reports::ReportRun& run, reports::ReportTable& out, QString* error);

} // namespace statutory

class rptPlantStockStatement : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit rptPlantStockStatement(QWidget* parent = nullptr);
};
