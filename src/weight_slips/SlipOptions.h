#pragma once
// What a slip layout draws with, read once from its dialog before a run (a
// layout never reads a control): the font, the margins and size of the slip,
// the dialog's options and copy counts, the document code, and the heading
// texts of the login state.
#include "CompanyIdentity.h"
#include "print/PagePen.h"

#include <QString>

namespace slips {

using report_output::cmToTwips;

// The texts of a slip heading, as the login state holds them.
// The company's identity with what the slips print besides.
struct SlipHeadingTexts : CompanyIdentity {
    QString remark; // the slip remark line (SlipAdd3)
    QString userName;
    QString slipCompanyName, slipAdd1, slipAdd2; // the slip heading of the weighbridge settings

    static SlipHeadingTexts fromLogin();
};

struct SlipOptions {
    QString fontName = QStringLiteral("Arial");
    double fontSize = 9; // S, whole points
    double topCm = 0, leftCm = 0, widthCm = 0, heightCm = 0;
    QString dbc; // the document code the dialog was opened for

    bool printHeading = true; // the company lines of the heading
    bool weighSlip = true;    // the weighbridge receipts
    double weighCopies = 3;   // their number (the box's value, rounded when drawn)
    bool challan = true;      // the delivery challans
    double challanCopies = 2; // the challan box: 2, or 3 for a shorter foot

    // The page-format, roll, continuous, loader and estimate slips.
    double copies = 1;          // the copy box of the page formats and the estimate
    bool weightDetails = false; // the challan's weight details
    bool halfPageFormat = false; // "Print In A4 Size/Hafl Page" chosen over "Print 1/4 Paper Size"
    QString toNumber;           // the To slip, where a layout ends its page on it

    SlipHeadingTexts heading;

    // The purchase (production) wording of the document code "PROD".
    bool production() const { return dbc == QLatin1String("PROD"); }

    double top() const { return cmToTwips(topCm); }
    double left() const { return cmToTwips(leftCm); }
    double width() const { return cmToTwips(widthCm); }
    double height() const { return cmToTwips(heightCm); }
    // The pen of the slip: its margins and font.
    report_output::PenSetup penSetup() const { return {left(), width(), top(), fontName, fontSize}; }
};

} // namespace slips
