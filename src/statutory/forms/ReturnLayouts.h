#pragma once
// The pages of the monthly returns, built from a run's figures: Form F-2 of a
// plant (landscape A4), Form J of a quarry, plain or with its linked mine,
// and Form H of all mines (legal).
#include "FormPage.h"
#include "ReturnFigures.h"

namespace statutory {

// What a run states besides its figures: the period boxes' texts as shown.
struct ReturnRun {
    Period period;
    QString fromText, toText;
};

FormPage formF2Page(const older::Party& plant, const F2Figures& f, const ReturnRun& run, const QString& companyRemark);

struct FormJTyped {
    QString bookFrom, bookTo; // printed as typed
    Decimal royalty;          // the paid royalty box's number
};
FormPage formJPage(const older::Mine& quarry, const FormJFigures& f, const ReturnRun& run, const FormJTyped& typed,
                   bool linked);

struct Company {
    QString name, add1, add2, add3;
};
FormPage formHPage(const Company& company, const FormHFigures& f, const ReturnRun& run);

// "for the month of " + the full month name and the year of the date.
QString monthOfText(const QDate& d);

} // namespace statutory
