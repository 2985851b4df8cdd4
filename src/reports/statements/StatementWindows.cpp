#include "StatementWindows.h"

#include "StatementReport.h"

using namespace reports;

rptWeightBridgeStatement::rptWeightBridgeStatement(QWidget* parent)
    : ReportWindow(statementSpec(QStringLiteral("rptWeightBridgeStatement"), {false}), parent)
{
}

rptWeightBridgeStatementLocal::rptWeightBridgeStatementLocal(QWidget* parent)
    : ReportWindow(statementSpec(QStringLiteral("rptWeightBridgeStatementLocal"), {true}), parent)
{
}
