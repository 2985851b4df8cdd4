/*
 * Opens one statement definition in two windows; the flag in braces is StatementSource::local,
 * true for the offline weighbridge's database.
 */
#include "StatementWindows.h"

#include "StatementReport.h"

using namespace reports;

rptWeightBridgeStatement::rptWeightBridgeStatement(QWidget* parent)
    : ReportWindow(statementDef(QStringLiteral("rptWeightBridgeStatement"), {false}), parent)
{
}

rptWeightBridgeStatementLocal::rptWeightBridgeStatementLocal(QWidget* parent)
    : ReportWindow(statementDef(QStringLiteral("rptWeightBridgeStatementLocal"), {true}), parent)
{
}
