#pragma once
// A small arithmetic evaluator for the amount formulas the system keeps in
// its settings tables (the posting rules' amounts): numbers, column names,
// + - * /, signs, brackets, and the functions ROUND(x[, places]), ABS(x) and
// COALESCE(a, b, ...). Names are columns of one row, so a formula can read
// that row and nothing else; it never reaches the database as SQL.
//
// As in SQL, a Null value makes the result Null (COALESCE excepted); a Null
// result, an unknown name, a division by zero or a syntax error is a failure.
#include "core/routines/Decimal.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace entry {

struct FormulaResult {
    bool ok = false;
    Decimal value;
    QString error;
};

// The value of a name: nullopt when there is no such name; a Null QVariant
// for a Null value.
using FormulaResolver = std::function<std::optional<QVariant>(const QString& name)>;

FormulaResult evaluateFormula(const QString& formula, const FormulaResolver& resolve);

} // namespace entry
