#pragma once
// Workbooks written by other programs, for the tests of what reads them:
// Python (openpyxl, or XML written by hand, tests/support/workbooks.py) and
// LibreOffice (a workbook opened and saved again in its own shape).
//
//   QVERIFY2(qotest::pythonWorkbook({"byhand", path}, &why), qPrintable(why));
//   QVERIFY2(qotest::libreOfficeCopy(source, folder, &copy, &why), qPrintable(why));
#include <QJsonArray>
#include <QString>
#include <QStringList>

namespace qotest {

// Runs workbooks.py with the arguments (its first one the kind of workbook).
bool pythonWorkbook(const QStringList& args, QString* why);
// openpyxl's workbook of these rows on its first sheet ("Result"): texts,
// numbers, and {"date": "yyyy-mm-dd"} for a date.
bool openpyxlWorkbook(const QString& path, const QJsonArray& rows, QString* why);
// The source saved again as .xlsx by LibreOffice into folder; *copy gets the
// new file's path.
bool libreOfficeCopy(const QString& source, const QString& folder, QString* copy, QString* why);

} // namespace qotest
