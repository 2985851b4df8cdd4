#pragma once
// What the tax invoice is drawn with, read once from its window before a run
// (a layout never reads a control): font and page, the options of the bill
// print windows, the copy label, which of the two invoice forms to draw, and
// the company texts of the login state.
#include "core/CompanyIdentity.h"

#include <QString>

namespace invoices {

// The copy label: "Both" prints two copies on paper and, on one copy (the
// preview), the label with two boxes to tick.
enum class CopyLabel { Original, Duplicate, Both };

// The form: the bill print dialog's, or the bill selection window's twin
// (address on two lines, party block always from the party, black amount and
// signatory line, two remarks, and the bill number as a bar code).
enum class InvoiceForm { Dialog, Selection };

struct InvoiceCompany : CompanyIdentity {
    QString remark1, remark2, remark3; // the bill remarks

    static InvoiceCompany fromLogin();
};

struct InvoiceOptions {
    QString fontName = QStringLiteral("Arial");
    double fontSize = 9; // S; 0 is drawn at 9
    double topCm = 0.5, leftCm = 0.5, widthCm = 18, heightCm = 21;
    bool printHeading = true;
    bool lineInBill = false;
    bool allBlack = false;
    bool printSite = false;    // the site column of the memo
    bool onlyMaterial = false; // carting bills: one line per material
    bool kilograms = false;    // carting bills: quantities in kilograms
    CopyLabel copy = CopyLabel::Original;
    InvoiceForm form = InvoiceForm::Dialog;
    // Where the QR pictures are written ("" leaves the file out; the picture
    // is drawn all the same).
    QString qrFolder;
    InvoiceCompany company;
};

} // namespace invoices
