#pragma once
// The royalty register of a quarry (rptRoyaltiPatrak) with its Missing List:
// every pass number between the first and last pass of the last Detail run
// that has no production row of its own. The list reads the pass numbers of
// that range in one query and finds the gaps itself.
#include "StockBook.h"
#include "reports/framework/ReportWindow.h"

#include <memory>

class Grid;
class QPushButton;

namespace statutory {

// The numbers from first to last that no "PROD" pass row of the quarry (0:
// every quarry) carries, in order. False with the database's message.
bool missingPasses(Connection& cn, qint64 quarry, qint64 first, qint64 last, QList<qint64>* out, QString* error);

// What the register window keeps of its last Detail run.
struct RegisterMemory {
    qint64 quarry = 0;
    StockResult result;
};

reports::ReportDescription royaltyRegisterDef(const std::shared_ptr<RegisterMemory>& memory);

} // namespace statutory

class rptRoyaltiPatrak : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit rptRoyaltiPatrak(QWidget* parent = nullptr);

    // The Missing List button.
    void showMissing();

private:
    rptRoyaltiPatrak(std::shared_ptr<statutory::RegisterMemory> memory, QWidget* parent);
    std::shared_ptr<statutory::RegisterMemory> m_memory;
    QPushButton* cmdMiss = nullptr;
    Grid* grdMiss = nullptr;
};
