#pragma once
// Undoing bill-wise settlements: the amounts a settlement adjusted against
// the ledger lines of its bills are taken off those lines again.
#include <QString>
#include <QVariantList>

// For every bills row matching the condition ('?' place holders, the values
// bound), the first gl_led line of its bill (dbc = BDbc, Invno = billno)
// gets pdamt - BILLaMT and kasar_a - the bills row's kasar_a. All of it in
// one transaction on CnYear: false, and nothing changed, when any step fails.
bool ReverseBillAdjustments(const QString& condition, const QVariantList& values = {});
