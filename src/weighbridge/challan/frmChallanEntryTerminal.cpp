// The challan window: its fields, the lists, the display of a challan, and
// what the boxes do when they change or are left.
#include "frmChallanEntryTerminal.h"

#include "ChallanNumbering.h"
#include "ChallanRules.h"
#include "Connection.h"
#include "LoginState.h"
#include "base/MasterFields.h"
#include "grid/Grid.h"
#include "lists/frmNHelpOffline.h"
#include "routines/DataAccess.h"
#include "routines/Dates.h"
#include "routines/Numbers.h"
#include "routines/Validation.h"
#include "serial/WeightPoller.h"
#include "xpbutton/XPButton.h"
#include "Ui.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using challan::ChallanNumbering;

namespace {

XPButton* xpButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new XPButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setCaption(caption);
    return b;
}

QString dateText(const QVariant& v) { return FormatDate(DateFromDb(v)); }

} // namespace

frmChallanEntryTerminal::frmChallanEntryTerminal(QWidget* parent) : EntryWindow(parent)
{
    setObjectName(QStringLiteral("frmChallanEntryTerminal"));
    Table = QLatin1String(challan::Table);
    KeyField = QStringLiteral("Id");
    Filter = SqlCond(QStringLiteral("dbc = ? AND YearId = ?"), {QLatin1String(challan::Dbc), ls().YearCode});
    Caption = QStringLiteral("D.C. Pass");
    setWindowTitle(Caption);
    buildForm();
    m_poller = new WeightPoller(this);
    connect(m_poller, &WeightPoller::textsChanged, this, [this](const QString& raw, const QString& weight) {
        LBL1->setText(raw);
        LBL2->setText(weight);
    });
}

frmChallanEntryTerminal::~frmChallanEntryTerminal() = default;

void frmChallanEntryTerminal::buildForm()
{
    QWidget* f = form();
    auto* g = new QGridLayout(f);
    int row = 0;
    int col = 0;
    // Two fields a row: caption, box (and what goes beside it).
    auto add = [&](const QString& caption, QWidget* w, QWidget* extra = nullptr) {
        auto* l = new QLabel(caption, f);
        l->setBuddy(w);
        g->addWidget(l, row, col * 3);
        g->addWidget(w, row, col * 3 + 1);
        if (extra)
            g->addWidget(extra, row, col * 3 + 2);
        if (++col == 2) {
            col = 0;
            ++row;
        }
    };
    auto newRow = [&] {
        if (col != 0) {
            col = 0;
            ++row;
        }
    };
    // Boxes side by side in one cell.
    auto side = [&](QWidget* a, QWidget* b, QWidget* c = nullptr) {
        auto* cell = new QWidget(f);
        auto* h = new QHBoxLayout(cell);
        h->setContentsMargins(0, 0, 0, 0);
        for (QWidget* w : {a, b, c})
            if (w)
                h->addWidget(w);
        return cell;
    };
    auto combo = [&](const char* name) {
        QComboBox* c = masters::comboBox(f, name);
        c->setToolTip(QStringLiteral("F2 For Help"));
        return c;
    };

    txtDate = masters::textBox(f, "txtDate", 10);
    txtInvNo = masters::textBox(f, "txtInvNo", 10);
    add(QStringLiteral("Challan Date :"), txtDate);
    add(QStringLiteral("Slip No. :"), txtInvNo);

    LBL2 = new QLabel(WeightReader::initialWeightText(), f);
    LBL2->setObjectName(QStringLiteral("LBL2"));
    QFont big = LBL2->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    LBL2->setFont(big);
    LBL1 = new QLabel(f);
    LBL1->setObjectName(QStringLiteral("LBL1"));
    auto* kgs = new QLabel(QStringLiteral("Kgs."), f);
    g->addWidget(LBL2, row, 0, 1, 2, Qt::AlignRight);
    g->addWidget(kgs, row, 2);
    g->addWidget(LBL1, row, 3, 1, 2);
    ++row;

    // The truck box completes nothing as it is typed: a key opens the
    // vehicle lookup instead.
    cmbTruckNo = new QComboBox(f);
    cmbTruckNo->setObjectName(QStringLiteral("cmbTruckNo"));
    cmbTruckNo->setEditable(true);
    cmbTruckNo->setCompleter(nullptr);
    cmbTruckNo->setInsertPolicy(QComboBox::NoInsert);
    masters::enterMovesOn(cmbTruckNo);
    cmbTruckNo->lineEdit()->installEventFilter(this);
    add(QStringLiteral("Truck No. :"), cmbTruckNo, new QLabel(QStringLiteral("F3-New"), f));
    cmbVhlType = combo("cmbVhlType");
    cmbVhlType->addItems(challan::vehicleTypes());
    add(QStringLiteral("Vehicle Type :"), cmbVhlType);

    lblInvoiceNo = new QLabel(QStringLiteral("-"), f);
    lblInvoiceNo->setObjectName(QStringLiteral("lblInvoiceNo"));
    add(QStringLiteral("Bill No :"), lblInvoiceNo);
    newRow();

    // A weighing: its weight with the capture button, then its date and time.
    auto weighing = [&](const char* weightName, QLineEdit*& weight, const QString& caption, const char* buttonName,
                        const QString& buttonCaption, QPushButton*& button, const char* dateName, QLineEdit*& date,
                        const char* timeName, QLineEdit*& time, const QString& whenCaption) {
        weight = masters::numberBox(f, weightName, 10, masters::Entry::Whole);
        button = new QPushButton(buttonCaption, f);
        button->setObjectName(QLatin1String(buttonName));
        button->setAutoDefault(false);
        add(caption, weight, button);
        date = masters::textBox(f, dateName, 10);
        time = masters::textBox(f, timeName, 5);
        add(whenCaption, side(date, time));
    };
    weighing("txtGWT", txtGWT, QStringLiteral("Gross Weight (Kgs.) :"), "cmdGwt",
             QStringLiteral("&Get Terminal Gross Weight"), cmdGwt, "txtGDate", txtGDate, "txtGTime", txtGTime,
             QStringLiteral("G/W Date && Time :"));
    weighing("txtTWT", txtTWT, QStringLiteral("Tare Weight (Kgs.) :"), "cmdTWt",
             QStringLiteral("&Get Terminal Tare Weight"), cmdTWt, "txtTDate", txtTDate, "txtTTime", txtTTime,
             QStringLiteral("T/W Date && Time :"));
    txtNWT = masters::numberBox(f, "txtNWT", 10, masters::Entry::Any);
    txtPassTon = masters::numberBox(f, "txtPassTon", 12, masters::Entry::Any);
    add(QStringLiteral("Net Weight (Kgs.) :"), side(txtNWT, txtPassTon, new QLabel(QStringLiteral("Ton"), f)));
    txtBTqty = masters::numberBox(f, "txtBTqty", 12, masters::Entry::Decimal);
    add(QStringLiteral("Pass Ton :"), txtBTqty);

    cmbChlnType = combo("cmbChlnType");
    cmbChlnType->addItems(challan::challanTypes());
    add(QStringLiteral("Challan Type :"), cmbChlnType);
    cmbPlant = combo("cmbPlant");
    add(QStringLiteral("Plant Name :"), cmbPlant);
    txtPassNo = masters::textBox(f, "txtPassNo", 30);
    add(QStringLiteral("D.C.No :"), txtPassNo);
    cmbSSPRange = combo("cmbSSPRange");
    cmbSSPRange->addItems(challan::districtNames());
    add(QStringLiteral("SSP Range :"), cmbSSPRange);
    txtSSPNo = masters::textBox(f, "txtSSPNo", 30);
    add(QStringLiteral("SSP Number :"), txtSSPNo);
    cmbPcode = combo("cmbPcode");
    add(QStringLiteral("Party Name :"), cmbPcode, new QLabel(QStringLiteral("F3-New"), f));
    cmbDelDist = combo("cmbDelDist");
    add(QStringLiteral("Party's District :"), cmbDelDist);
    cmbPlace = combo("cmbPlace");
    add(QStringLiteral("Site/Place :"), cmbPlace);
    cmbTaluka = combo("cmbTaluka");
    cmbTaluka->addItems(challan::districtNames());
    add(QStringLiteral("Taluka :"), cmbTaluka);
    cmbIcode = combo("cmbIcode");
    add(QStringLiteral("Material :"), cmbIcode, new QLabel(QStringLiteral("F3-New"), f));
    cmbDelVillage = combo("cmbDelVillage");
    add(QStringLiteral("Village :"), cmbDelVillage);
    cmbDriverName = combo("cmbDriverName");
    add(QStringLiteral("Driver Name :"), cmbDriverName);
    txtLicNo = masters::textBox(f, "txtLicNo", 50);
    add(QStringLiteral("Licence. No :"), txtLicNo);
    cmbDelAddress = combo("cmbDelAddress");
    add(QStringLiteral("Delivery Address :"), cmbDelAddress);
    cmbTransName = combo("cmbTransName");
    add(QStringLiteral("Transporter Name : "), cmbTransName);
    txtTotalKM = masters::numberBox(f, "txtTotalKM", 10, masters::Entry::Decimal);
    add(QStringLiteral("Kilometer :"), txtTotalKM);
    newRow();

    auto* buttons = new QWidget(f);
    auto* bh = new QHBoxLayout(buttons);
    bh->setContentsMargins(0, 0, 0, 0);
    XPButton2 = xpButton(buttons, "XPButton2", QStringLiteral("&Print DC && Weight Slip Laser Printer (A4-Paper)"));
    XPButton5 = xpButton(buttons, "XPButton5", QStringLiteral("D.C Report"));
    cmdInward = xpButton(buttons, "cmdInward", QStringLiteral("&Royalty Pass Entry"));
    cmdRoyalti = xpButton(buttons, "cmdRoyalti", QStringLiteral("&Create Online D.C"));
    for (QWidget* b : {static_cast<QWidget*>(XPButton2), static_cast<QWidget*>(XPButton5),
                       static_cast<QWidget*>(cmdInward), static_cast<QWidget*>(cmdRoyalti)})
        bh->addWidget(b);
    g->addWidget(buttons, row++, 0, 1, 6);

    // Beyond the window's edges in its design: never seen, never clicked.
    outOfSight = new QWidget(f);
    outOfSight->setObjectName(QStringLiteral("outOfSight"));
    outOfSight->hide();
    auto* oh = new QHBoxLayout(outOfSight);
    txtRate = masters::numberBox(outOfSight, "txtRate", 12, masters::Entry::Decimal);
    txtAmount = masters::numberBox(outOfSight, "txtAmount", 14, masters::Entry::Decimal);
    txtWRate = masters::numberBox(outOfSight, "txtWRate", 12, masters::Entry::Decimal);
    txtWAmount = masters::numberBox(outOfSight, "txtWAmount", 14, masters::Entry::Decimal);
    cmbCashParty = masters::comboBox(outOfSight, "cmbCashParty");
    XPButton6 = xpButton(outOfSight, "XPButton6", QStringLiteral("&Print D.C Slip Laser Printer (1/4 A4 Size)"));
    XPButton7 = xpButton(outOfSight, "XPButton7", QStringLiteral("&Print D.C Slip Tharmal Printer"));
    grdReport = new Grid(outOfSight);
    grdReport->setObjectName(QStringLiteral("grdReport"));
    grdReport->setCols(7);
    grdReport->setRows(1);
    grdReport->setFixedRows(1);
    const QStringList heads = {QStringLiteral("Truck No"),    QStringLiteral("Entry Date"), QStringLiteral("Tare-Weight"),
                               QStringLiteral("In Time"),     QStringLiteral("GrossWeight"), QStringLiteral("Slip-No"),
                               QStringLiteral("EntryId")};
    for (int c = 0; c < heads.size(); ++c)
        grdReport->setTextMatrix(0, c, heads.at(c));
    for (QWidget* w : {static_cast<QWidget*>(txtRate), static_cast<QWidget*>(txtAmount),
                       static_cast<QWidget*>(txtWRate), static_cast<QWidget*>(txtWAmount),
                       static_cast<QWidget*>(cmbCashParty), static_cast<QWidget*>(XPButton6),
                       static_cast<QWidget*>(XPButton7), static_cast<QWidget*>(grdReport)})
        oh->addWidget(w);
    // Carried by the design, used by no code: the loader row, the copies box
    // and the stock labels.
    oh->addWidget(new QLabel(QStringLiteral("Cash Party :"), outOfSight));
    oh->addWidget(new QLabel(QStringLiteral("Loder :"), outOfSight));
    oh->addWidget(masters::comboBox(outOfSight, "cmbLcode"));
    oh->addWidget(new QLabel(QStringLiteral("Loder Charge :"), outOfSight));
    oh->addWidget(masters::numberBox(outOfSight, "txtLod_Amt", 12, masters::Entry::Decimal));
    oh->addWidget(masters::textBox(outOfSight, "txtCopy", 5));
    for (const char* name : {"lblStkLbl", "lblStock"}) {
        auto* l = new QLabel(outOfSight);
        l->setObjectName(QLatin1String(name));
        oh->addWidget(l);
    }
    connect(grdReport, &QTableView::clicked, this, [this](const QModelIndex& i) { tareListClicked(i.row()); });

    // F3 adds a master record on line; the place box adds none.
    masters::onLineAddKey(cmbPcode, QStringLiteral("frmPMast"));
    masters::onLineAddKey(cmbIcode, QStringLiteral("frmIMast"));
    masters::onLineAddKey(cmbTruckNo, QStringLiteral("frmVehicleMast"));

    masters::onLeave(cmbTruckNo, [this] { truckLeft(); });
    masters::onLeave(cmbPcode, [this] { partyLeft(); });
    masters::onLeave(cmbPlant, [this] { plantLeft(); });
    masters::onLeave(cmbSSPRange, [this] { sspRangeLeft(); });
    masters::onLeave(cmbIcode, [this] { materialLeft(); });
    masters::onLeave(txtDate, [this] { dateLeft(); });

    connect(txtGWT, &QLineEdit::textChanged, this, [this] { recomputeWeights(); });
    connect(txtTWT, &QLineEdit::textChanged, this, [this] { recomputeWeights(); });
    connect(cmdGwt, &QPushButton::clicked, this, [this] { captureGross(); });
    connect(cmdTWt, &QPushButton::clicked, this, [this] { captureTare(); });
    connect(XPButton2, &XPButton::clicked, this, [this] { printSlip(2); });
    connect(XPButton6, &XPButton::clicked, this, [this] { printSlip(6); });
    connect(XPButton7, &XPButton::clicked, this, [this] { printSlip(7); });
    connect(XPButton5, &XPButton::clicked, this, [this] { openReport(); });
    connect(cmdInward, &XPButton::clicked, this, [this] { openInward(); });
    connect(cmdRoyalti, &XPButton::clicked, this, [this] { handOver(); });
}

Connection& frmChallanEntryTerminal::settingsConnection() const { return CnMain(); }

QWidget* frmChallanEntryTerminal::firstField() const { return cmbTruckNo; }

// ---- lists ------------------------------------------------------------------

void frmChallanEntryTerminal::fillPlantList()
{
    entry().FillCombo(cmbPlant, SqlCond(QStringLiteral("SELECT Name, Id FROM PartyMaster WHERE isPlant = 1 ORDER BY Name")),
                      true, QStringLiteral("Id"), nullptr, &CnYear());
}

void frmChallanEntryTerminal::fillYearLists()
{
    Connection* year = &CnYear();
    entry().FillCombo(cmbTaluka, SqlCond(QStringLiteral("SELECT Name FROM TalukaMast ORDER BY Name")), false, {},
                      nullptr, year);
    entry().FillCombo(cmbDelDist, SqlCond(QStringLiteral("SELECT Name FROM DistMast ORDER BY Name")), false, {},
                      nullptr, year);
    entry().FillCombo(cmbSSPRange, SqlCond(QStringLiteral("SELECT Name FROM DCAppNo ORDER BY Name")), false, {},
                      nullptr, year);
    entry().FillCombo(cmbDriverName,
                      SqlCond(QStringLiteral("SELECT DISTINCT DriverName FROM RoyaltyPass ORDER BY DriverName")), false,
                      {}, nullptr, year);
    entry().FillCombo(cmbTransName,
                      SqlCond(QStringLiteral("SELECT DISTINCT transname FROM RoyaltyPass ORDER BY transname")), false,
                      {}, nullptr, year);
}

void frmChallanEntryTerminal::fillCombos()
{
    fillPlantList();
    fillYearLists();
    Connection* local = &CnLocal();
    local->ensureOpen();
    entry().FillCombo(cmbTruckNo, SqlCond(QStringLiteral("SELECT Name FROM VehicalMasterC ORDER BY Name")), false, {},
                      nullptr, local);
    entry().FillCombo(cmbIcode, SqlCond(QStringLiteral("SELECT Iname, Icode FROM ItemMaster ORDER BY Iname")), true,
                      QStringLiteral("Icode"), nullptr, local);
    entry().FillCombo(cmbPcode, SqlCond(QStringLiteral("SELECT Pname, Pcode FROM PartyMaster ORDER BY Pname")), true,
                      QStringLiteral("Pcode"), nullptr, local);
    entry().FillCombo(cmbPlace, SqlCond(QStringLiteral("SELECT Name FROM PlaceMaster ORDER BY Name")), false, {},
                      nullptr, local);
    if (cmbPlant->count() > 0) {
        cmbPlant->setCurrentIndex(0);
        masters::showInCombo(cmbPlant, cmbPlant->currentText());
    }
}

// ---- load and display ----------------------------------------------------------

void frmChallanEntryTerminal::loadRecords()
{
    if (CallFrom != 0) {
        Module_Id = GetModuleId(QString(), 0, moduleWindowName());
        LoadUserRights(*this, Module_Id);
    }
    EntryWindow::loadRecords();
    applyRights();
    cmdGwt->show();
    cmdTWt->show();
    m_poller->start(settingsConnection());
    applyRights();
    if (CallFrom == 2)
        onEdit();
}

void frmChallanEntryTerminal::Display(Recordset& r)
{
    m_displaying = true;
    Connection& local = CnLocal();
    auto name = [&](const char* table, const char* nameCol, const char* keyCol, const char* field) {
        return LookupValue(local, QLatin1String(table), QLatin1String(nameCol), QLatin1String(keyCol) + QStringLiteral(" = ?"),
                           {r.value(QLatin1String(field))});
    };
    lblID->setText(r.text(QStringLiteral("Id")));
    txtInvNo->setText(r.text(QStringLiteral("srno")));
    txtDate->setText(dateText(r.value(QStringLiteral("Date"))));
    masters::showInCombo(cmbTruckNo, r.text(QStringLiteral("VehicalNo")));
    const QString type = r.text(QStringLiteral("challantype"));
    masters::showInCombo(cmbChlnType, type.isEmpty() ? QStringLiteral("Online") : type);
    masters::showInCombo(cmbPcode, name("PartyMaster", "Pname", "Pcode", "PartyMid"));
    masters::showInCombo(cmbPlant, name("PartyMaster", "Pname", "Pcode", "PlantMid"));
    masters::showInCombo(cmbIcode, name("ItemMaster", "Iname", "Icode", "Imid"));
    txtPassNo->setText(r.text(QStringLiteral("PassNo")));
    auto number = [&](const char* field, QStringView picture) {
        const QVariant v = r.value(QLatin1String(field));
        return v.isNull() ? QString() : Format(Decimal::fromVariant(v), picture);
    };
    txtGWT->setText(number("GrossWeight", u"######0"));
    txtTWT->setText(number("TareWeight", u"######0"));
    txtNWT->setText(number("NetWeight", u"######0"));
    txtPassTon->setText(number("NetWeightTon", u"######0.000"));
    txtBTqty->setText(number("PassTon", u"######0.000"));
    txtGDate->setText(dateText(r.value(QStringLiteral("gwdate"))));
    txtGTime->setText(r.text(QStringLiteral("Gwtime")));
    txtTDate->setText(dateText(r.value(QStringLiteral("twDate"))));
    txtTTime->setText(r.text(QStringLiteral("twtime")));
    txtRate->setText(number("RatePerTon", u"######0.00"));
    txtAmount->setText(number("Amount", u"######0.00"));
    txtWRate->setText(number("WRatePerTon", u"######0.00"));
    txtWAmount->setText(number("WAmount", u"######0.00"));
    lblInvoiceNo->setText(r.text(QStringLiteral("InvoiceNo")));
    masters::showInCombo(cmbDriverName, r.text(QStringLiteral("DriverName")));
    txtLicNo->setText(r.text(QStringLiteral("licNo")));
    masters::showInCombo(cmbTransName, r.text(QStringLiteral("transname")));
    masters::showInCombo(cmbVhlType, r.text(QStringLiteral("VhlType")));
    masters::showInCombo(cmbDelAddress, r.text(QStringLiteral("DelAddress")));
    masters::showInCombo(cmbDelDist, r.text(QStringLiteral("DelDist")));
    masters::showInCombo(cmbDelVillage, r.text(QStringLiteral("DelVillage")));
    masters::showInCombo(cmbTaluka, r.text(QStringLiteral("DelTaluka")));
    masters::showInCombo(cmbSSPRange, r.text(QStringLiteral("SSPRANGE")));
    txtSSPNo->setText(r.text(QStringLiteral("SSPNo")));
    masters::showInCombo(cmbPlace, r.text(QStringLiteral("Place")));
    txtTotalKM->setText(Decimal::fromVariant(r.value(QStringLiteral("totalkm"))).toString());
    m_displaying = false;
}

// ---- the boxes -------------------------------------------------------------------

bool frmChallanEntryTerminal::inList(const QComboBox* box)
{
    return !box->currentText().isEmpty() && box->findText(box->currentText(), Qt::MatchFixedString) >= 0;
}

namespace {
int keyOf(const QComboBox* box, const QString& table, const QString& keyCol, const QString& nameCol)
{
    const QString text = box->currentText();
    const int i = box->findText(text, Qt::MatchFixedString);
    const int key = i >= 0 ? box->itemData(i).toInt() : 0;
    if (key > 0)
        return key;
    Connection& local = CnLocal();
    return int(ValInt(LookupValue(local, table, keyCol, local.dialect().ciEquals(nameCol), {text})));
}
} // namespace

int frmChallanEntryTerminal::partyKeyOf(const QComboBox* box) const
{
    return keyOf(box, QStringLiteral("PartyMaster"), QStringLiteral("Pcode"), QStringLiteral("Pname"));
}

int frmChallanEntryTerminal::itemKeyOf(const QComboBox* box) const
{
    return keyOf(box, QStringLiteral("ItemMaster"), QStringLiteral("Icode"), QStringLiteral("Iname"));
}

void frmChallanEntryTerminal::recomputeWeights()
{
    if (Mode == Browse || m_displaying)
        return;
    const challan::WeightFigures w = challan::weightFigures(txtGWT->text(), txtTWT->text());
    txtNWT->setText(FormatWhole(w.net));
    if (!w.tons)
        return;
    txtPassTon->setText(FormatQty(*w.tons));
    txtBTqty->setText(FormatQty(*w.tons));
}

void frmChallanEntryTerminal::truckLeft()
{
    if (Mode != Adding)
        return;
    const auto h = challan::lastChallanOfTruck(data(), masterJoin(), cmbTruckNo->currentText());
    if (!h)
        return;
    masters::showInCombo(cmbPcode, h->party);
    masters::showInCombo(cmbIcode, h->material);
    masters::showInCombo(cmbDriverName, h->driver);
    txtLicNo->setText(h->licNo);
    masters::showInCombo(cmbTransName, h->transName);
    masters::showInCombo(cmbPlace, h->place);
    txtTWT->setText(Format(h->tare, u"#####0"));
    masters::showInCombo(cmbVhlType, h->vhlType);
}

void frmChallanEntryTerminal::partyLeft()
{
    if (Mode != Adding || !inList(cmbPcode))
        return;
    const auto h = challan::lastChallanOfParty(data(), partyKeyOf(cmbPcode));
    if (!h)
        return;
    masters::showInCombo(cmbPlace, h->place);
    masters::showInCombo(cmbDelAddress, h->delAddress);
    masters::showInCombo(cmbDelVillage, h->village);
    masters::showInCombo(cmbDelDist, h->district);
    masters::showInCombo(cmbTaluka, h->taluka);
}

void frmChallanEntryTerminal::plantLeft()
{
    if (Mode != Adding || !inList(cmbPlant))
        return;
    txtPassNo->clear();
    txtPassNo->setText(proposedPassNo(partyKeyOf(cmbPlant), cmbChlnType->currentText()));
}

void frmChallanEntryTerminal::sspRangeLeft()
{
    if (Mode != Adding)
        return;
    txtSSPNo->clear();
    txtSSPNo->setText(proposedSspNo(cmbSSPRange->currentText()));
}

QString frmChallanEntryTerminal::proposedPassNo(int plantKey, const QString& challanType) const
{
    return ChallanNumbering(data()).nextPassNo(plantKey, challanType);
}

QString frmChallanEntryTerminal::proposedSspNo(const QString& sspRange) const
{
    return ChallanNumbering(data()).nextSspNo(sspRange);
}

std::optional<challan::Rates> frmChallanEntryTerminal::findRates(int partyKey, int itemKey, const QDate& date) const
{
    if (auto r = challan::ratesFromWeighings(data(), partyKey, itemKey))
        return r;
    return challan::ratesFromRateMaster(data(), partyKey, itemKey, date);
}

void frmChallanEntryTerminal::materialLeft()
{
    if (Mode == Browse || !inList(cmbPcode) || !inList(cmbIcode))
        return;
    txtRate->setText(QStringLiteral("0.00"));
    txtWRate->setText(QStringLiteral("0.00"));
    txtAmount->setText(QStringLiteral("0"));
    txtWAmount->setText(QStringLiteral("0"));
    const auto rates = findRates(partyKeyOf(cmbPcode), itemKeyOf(cmbIcode), ParseDate(txtDate->text()));
    const challan::Rates r = rates.value_or(challan::Rates{});
    if (rates) {
        txtRate->setText(FormatAmount(r.rate));
        txtWRate->setText(FormatAmount(r.diffRate));
    }
    const challan::Amounts a =
        challan::amountsOf(r.rate, r.diffRate, ValDec(txtBTqty->text()), ValDec(txtPassTon->text()));
    txtAmount->setText(FormatAmount(a.amount));
    txtWAmount->setText(FormatAmount(a.diffAmount));
}

void frmChallanEntryTerminal::dateLeft()
{
    if (Mode == Browse)
        return;
    IsValidDate(txtDate, checksFinancialYear());
}

void frmChallanEntryTerminal::tareListClicked(int row)
{
    if (Mode != Browse || row < 1 || row >= grdReport->rows())
        return;
    const QString id = grdReport->textMatrix(row, 6);
    Recordset r = entry().MoveRecord(QStringLiteral("F"), Filter && SqlCond(QStringLiteral("Id = ?"), {ValInt(id)}),
                                     Table, KeyField, *this, KeyIsDate, Cn);
    if (r.isOpen())
        rs = std::move(r);
    grdReport->removeRow(row);
    onEdit();
}

// ---- the truck lookup -----------------------------------------------------------

bool frmChallanEntryTerminal::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyRelease && watched == cmbTruckNo->lineEdit() && Mode != Browse) {
        const auto* k = static_cast<QKeyEvent*>(e);
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Shift:
        case Qt::Key_Alt:
        case Qt::Key_Control:
        case Qt::Key_End:
        case Qt::Key_Home:
        case Qt::Key_E:
        case Qt::Key_Escape:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_F3:
            break;
        default:
            if (!k->isAutoRepeat())
                openTruckLookup();
            break;
        }
    }
    return EntryWindow::eventFilter(watched, e);
}

void frmChallanEntryTerminal::openTruckLookup()
{
    const QString typed = cmbTruckNo->currentText();
    auto* help = new frmNHelpOffline(this);
    help->frmhead = QStringLiteral("Vehicle No Help");
    help->Qry = SqlCond(QStringLiteral("Select Name,TareWeight From VehicalMasterC"));
    help->Cn = &CnLocal();
    help->FilterHelp = SqlCond();
    help->KeyString = typed;
    help->MidSearch = true;
    ls().HelpSelectedValue.clear();
    Ui::showModal(help);
    help->MidSearch = false;
    help->FilterHelp = SqlCond();
    delete help;
    const QString chosen = ls().HelpSelectedValue;
    if (chosen.isEmpty()) {
        cmbTruckNo->setEditText(typed);
        return;
    }
    masters::showInCombo(cmbTruckNo, chosen);
    // Moving on runs the truck's look-up.
    if (cmbTruckNo->hasFocus())
        focusNextChild();
    else
        truckLeft();
}
