#pragma once
// A grid that draws black lines above and below chosen cells (the total
// rows of a summary).
#include "DeskTopReports.h"
#include "platform/grid/Grid.h"

class RuledGrid : public Grid {
    Q_OBJECT
public:
    using Grid::Grid;
    void setRules(std::vector<desktop::GridRule> rules);
    const std::vector<desktop::GridRule>& rules() const { return m_rules; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    std::vector<desktop::GridRule> m_rules;
};
