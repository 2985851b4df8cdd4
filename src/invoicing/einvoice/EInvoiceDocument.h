#pragma once
// One invoice of the e-invoice data (schema version "1.1"), as the JSON file
// writes it: every value the file carries, already in its final form. Texts
// that the file may write as null are optional; money and quantities are
// exact decimals, written without exponents.
#include "core/routines/Decimal.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace einvoice {

using OptText = std::optional<QString>; // nullopt is written as null

struct TranDtls {
    QString taxSch = QStringLiteral("GST");
    QString supTyp = QStringLiteral("B2B");
    QString igstOnIntra = QStringLiteral("N");
    OptText regRev;
    OptText ecmGstin;
};

struct DocDtls {
    QString typ = QStringLiteral("INV");
    QString no;
    QDate dt; // written dd/mm/yyyy
};

// The seller's and the buyer's details; the buyer adds the place of supply.
struct PartyDtls {
    QString gstin;
    QString lglNm;
    OptText trdNm;
    QString addr1;
    OptText addr2;
    QString loc;
    Decimal pin;
    QString stcd;
    OptText ph;
    OptText em;
};

using SellerDtls = PartyDtls;

struct BuyerDtls : PartyDtls {
    QString pos; // written after the trade name
};

struct ValDtls {
    Decimal assVal, igstVal, cgstVal, sgstVal; // written with two decimals
    Decimal cesVal, stCesVal, discount;
    Decimal othChrg;                           // whole rupees
    Decimal rndOffAmt;                         // written with two decimals
    Decimal totInvVal;                         // whole rupees
};

struct Item {
    QString slNo;
    QString prdDesc;
    QString isServc = QStringLiteral("N");
    QString hsnCd;
    Decimal qty;
    QString unit;
    Decimal unitPrice, totAmt, discount, preTaxVal, assAmt, gstRt;
    Decimal igstAmt, cgstAmt, sgstAmt;
    Decimal cesRt, cesAmt, cesNonAdvlAmt, stateCesRt, stateCesAmt, stateCesNonAdvlAmt;
    Decimal othChrg;
    Decimal totItemVal;
};

struct Document {
    QString version = QStringLiteral("1.1");
    TranDtls tran;
    DocDtls doc;
    SellerDtls seller;
    std::optional<BuyerDtls> buyer; // nullopt: the bill's party is missing, an empty object
    ValDtls val;
    std::vector<Item> items;
};

} // namespace einvoice
