/*
 * Turns rows of GstType and GstTypeC into plain tax type structs. The Load functions choose a
 * condition, by name through the connection's dialect or by code, and firstType runs it and leaves
 * the query on the row it found. A failed query and a missing row stay apart all the way up: the
 * return value tells of the first, the found flag of the second.
 */
#include "TaxTypeLoader.h"

#include "platform/Connection.h"

#include <QSqlQuery>

namespace billtax {

namespace {

// Any non-zero number counts as set, so 1 and -1 both give true; a NULL column converts to 0 and
// gives false.
bool flag(const QVariant& v) { return v.toInt() != 0; }

// The first row (by Type) of a tax type table on a condition with one bound
// value. False when the query fails; *found tells whether a row came back.
bool firstType(Connection& cn, const char* columns, const char* table, const QString& condition,
               const QVariant& value, QSqlQuery* q, bool* found)
{
    bool ok = false;
    *q = cn.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY Type%4")
                      .arg(QLatin1String(columns), QLatin1String(table), condition, cn.dialect().limit(1)),
                  {value}, &ok);
    *found = ok && q->next();
    // True also when no row came back, so a caller has to look at *found before it reads a value.
    return ok;
}

QString byName(Connection& cn) { return cn.dialect().ciEquals(QStringLiteral("Tname")); }

bool readSaleType(Connection& cn, const QString& condition, const QVariant& value, SaleTaxType* out)
{
    *out = SaleTaxType();
    QSqlQuery q;
    if (!firstType(cn, "Type, Tname, stp, Cstp, vatyn, cstyn", "GstType", condition, value, &q, &out->found))
        return false;
    if (out->found) {
        // The positions follow the column list given to firstType above; a column added in the
        // middle shifts the indexes after it.
        out->type = q.value(0).toInt();
        out->name = q.value(1).toString();
        out->stp = Decimal::fromVariant(q.value(2));
        out->cstp = Decimal::fromVariant(q.value(3));
        out->vatyn = flag(q.value(4));
        out->cstyn = flag(q.value(5));
    }
    return true;
}

} // namespace

bool LoadSaleTaxType(Connection& cn, const QString& name, SaleTaxType* out)
{
    return readSaleType(cn, byName(cn), name, out);
}

bool LoadSaleTaxTypeByCode(Connection& cn, int type, SaleTaxType* out)
{
    return readSaleType(cn, QStringLiteral("Type = ?"), type, out);
}

bool LoadSaleTaxRows(Connection& cn, const QString& name, SaleTaxRows* out)
{
    *out = SaleTaxRows();
    // An unknown name is no failure here, so the rates are still read for it; a failed type query
    // skips them.
    return LoadSaleTaxType(cn, name, &out->type) && LoadGstRates(cn, &out->rates);
}

bool LoadCartingTaxType(Connection& cn, const QString& name, CartingTaxType* out)
{
    *out = CartingTaxType();
    QSqlQuery q;
    if (!firstType(cn, "Type, Tname, vatyn, cstyn, GST_P, SGST_P, CGST_P, HSNCODE", "GstTypeC", byName(cn), name,
                   &q, &out->found))
        return false;
    if (out->found) {
        out->type = q.value(0).toInt();
        out->name = q.value(1).toString();
        out->vatyn = flag(q.value(2));
        out->cstyn = flag(q.value(3));
        out->gstP = Decimal::fromVariant(q.value(4));
        out->sgstP = Decimal::fromVariant(q.value(5));
        out->cgstP = Decimal::fromVariant(q.value(6));
        out->hsnCode = q.value(7).toString();
    }
    return true;
}

} // namespace billtax
