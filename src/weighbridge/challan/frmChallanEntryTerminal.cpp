// The challan window: its fields, the lists, the display of a challan, and
// what the boxes do when they change or are left.
#include "frmChallanEntryTerminal.h"

#include "ChallanNumbering.h"
#include "ChallanRules.h"
#include "core/LoginState.h"
#include "core/routines/DataAccess.h"
#include "core/routines/Dates.h"
#include "core/routines/Numbers.h"
#include "core/routines/Validation.h"
#include "masters/base/MasterFields.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/xpbutton/XPButton.h"
#include "weighbridge/common/LeaveActions.h"
#include "weighbridge/common/PassLists.h"
#include "weighbridge/common/PassWeighings.h"
#include "weighbridge/common/PassWindowParts.h"
#include "weighbridge/serial/WeightPoller.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using challan::ChallanNumbering;
using passes::xpButton;

namespace {

// Brings a database date value into the program's date text, so Display and the date box share one
// format.
QString dateText(const QVariant& v) { return FormatDate(DateFromDb(v)); }

} // namespace

// The order of the steps matters. LeaveActions must exist before buildForm, which adds the leave
// handlers to it, and the weight poller is joined to its labels only after buildForm has made
// them. loadRecords later relies on the poller being there.
frmChallanEntryTerminal::frmChallanEntryTerminal(QWidget* parent) : EntryWindow(parent)
{
    setObjectName(QStringLiteral("frmChallanEntryTerminal"));
    Table = QLatin1String(challan::Table);
    KeyField = QStringLiteral("Id");
    // Keeps the window to the records of the year logged in to. tareListClicked joins the same
    // filter to its search by Id.
    Filter = passes::yearFilter(QLatin1String(challan::Dbc), ls().YearCode);
    Caption = QStringLiteral("D.C. Pass");
    setWindowTitle(Caption);
    m_leaves = new passes::LeaveActions(this);
    buildForm();
    passes::limitToPassColumns(this);
    m_poller = new WeightPoller(this);
    passes::showReadings(m_poller, m_weightLabels);
}

frmChallanEntryTerminal::~frmChallanEntryTerminal() = default;

// Makes the boxes first and wires them last, since the leave actions and connections at the end
// take the pointers set on the way down. A box added to the form needs its leave action or
// connection after the line that makes it.
void frmChallanEntryTerminal::buildForm()
{
    QWidget* f = form();
    passes::FormGrid g(f);
    auto combo = [&](const char* name) {
        QComboBox* c = masters::comboBox(f, name);
        c->setToolTip(QStringLiteral("F2 For Help"));
        return c;
    };

    txtDate = masters::textBox(f, "txtDate", 10);
    txtInvNo = masters::codeBox(f, "txtInvNo", 10);
    g.add(QStringLiteral("Challan Date :"), txtDate);
    g.add(QStringLiteral("Slip No. :"), txtInvNo);

    m_weightLabels = passes::addWeightLabels(g);
    // LBL2 and LBL1 are second names for two of the labels in m_weightLabels, not further widgets.
    LBL2 = m_weightLabels.weight;
    LBL1 = m_weightLabels.raw;

    // The truck box completes nothing as it is typed: a key opens the
    // vehicle lookup instead. The keys typed go to the box itself (its line
    // edit gets them passed on, past any filter of its own).
    cmbTruckNo = passes::truckBox(f);
    masters::enterMovesOn(cmbTruckNo);
    // Sends the truck box's events through eventFilter below, which opens the vehicle lookup when
    // a key is released.
    cmbTruckNo->installEventFilter(this);
    g.add(QStringLiteral("Truck No. :"), cmbTruckNo, new QLabel(QStringLiteral("F3-New"), f));
    cmbVhlType = combo("cmbVhlType");
    cmbVhlType->addItems(challan::vehicleTypes());
    g.add(QStringLiteral("Vehicle Type :"), cmbVhlType);

    lblInvoiceNo = new QLabel(QStringLiteral("-"), f);
    lblInvoiceNo->setObjectName(QStringLiteral("lblInvoiceNo"));
    g.add(QStringLiteral("Bill No :"), lblInvoiceNo);
    g.newRow();

    // The object names and the member pointers are matched by position: weight, button, date,
    // time. Both lists must keep that order, here and for the tare below, because the connections
    // further down use these pointers.
    passes::addWeighing(g, {"txtGWT", "cmdGwt", "txtGDate", "txtGTime"}, {txtGWT, cmdGwt, txtGDate, txtGTime},
                        QStringLiteral("Gross Weight (Kgs.) :"), QStringLiteral("&Get Terminal Gross Weight"),
                        QStringLiteral("G/W Date && Time :"));
    passes::addWeighing(g, {"txtTWT", "cmdTWt", "txtTDate", "txtTTime"}, {txtTWT, cmdTWt, txtTDate, txtTTime},
                        QStringLiteral("Tare Weight (Kgs.) :"), QStringLiteral("&Get Terminal Tare Weight"),
                        QStringLiteral("T/W Date && Time :"));
    txtNWT = masters::numberBox(f, "txtNWT", 10, masters::Entry::Any);
    txtPassTon = masters::numberBox(f, "txtPassTon", 12, masters::Entry::Any);
    g.add(QStringLiteral("Net Weight (Kgs.) :"), g.side({txtNWT, txtPassTon, g.label(QStringLiteral("Ton"))}));
    txtBTqty = masters::numberBox(f, "txtBTqty", 12, masters::Entry::Decimal);
    g.add(QStringLiteral("Pass Ton :"), txtBTqty);

    cmbChlnType = combo("cmbChlnType");
    cmbChlnType->addItems(challan::challanTypes());
    g.add(QStringLiteral("Challan Type :"), cmbChlnType);
    cmbPlant = combo("cmbPlant");
    g.add(QStringLiteral("Plant Name :"), cmbPlant);
    txtPassNo = masters::codeBox(f, "txtPassNo", 30);
    g.add(QStringLiteral("D.C.No :"), txtPassNo);
    cmbSSPRange = combo("cmbSSPRange");
    // These names stand from the start, and fillYearLists later reads the names in DCAppNo for the
    // same box.
    cmbSSPRange->addItems(challan::districtNames());
    g.add(QStringLiteral("SSP Range :"), cmbSSPRange);
    txtSSPNo = masters::codeBox(f, "txtSSPNo", 30);
    g.add(QStringLiteral("SSP Number :"), txtSSPNo);
    cmbPcode = combo("cmbPcode");
    g.add(QStringLiteral("Party Name :"), cmbPcode, new QLabel(QStringLiteral("F3-New"), f));
    cmbDelDist = combo("cmbDelDist");
    g.add(QStringLiteral("Party's District :"), cmbDelDist);
    cmbPlace = combo("cmbPlace");
    g.add(QStringLiteral("Site/Place :"), cmbPlace);
    cmbTaluka = combo("cmbTaluka");
    cmbTaluka->addItems(challan::districtNames());
    g.add(QStringLiteral("Taluka :"), cmbTaluka);
    cmbIcode = combo("cmbIcode");
    g.add(QStringLiteral("Material :"), cmbIcode, new QLabel(QStringLiteral("F3-New"), f));
    cmbDelVillage = combo("cmbDelVillage");
    g.add(QStringLiteral("Village :"), cmbDelVillage);
    cmbDriverName = combo("cmbDriverName");
    g.add(QStringLiteral("Driver Name :"), cmbDriverName);
    txtLicNo = masters::codeBox(f, "txtLicNo", 50);
    g.add(QStringLiteral("Licence. No :"), txtLicNo);
    cmbDelAddress = combo("cmbDelAddress");
    g.add(QStringLiteral("Delivery Address :"), cmbDelAddress);
    cmbTransName = combo("cmbTransName");
    g.add(QStringLiteral("Transporter Name : "), cmbTransName);
    txtTotalKM = masters::numberBox(f, "txtTotalKM", 10, masters::Entry::Decimal);
    g.add(QStringLiteral("Kilometer :"), txtTotalKM);
    g.newRow();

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
    g.addWide(buttons);

    // Beyond the window's edges in its design: never seen, never clicked.
    outOfSight = new QWidget(f);
    // The children of this hidden widget are still live. Display, lookUpRates and recomputeAmounts
    // read or write the rate and amount boxes, and a change of rate still sets off the amounts, so
    // taking them out would break the reckoning and not just the look.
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
    // Seven columns for the seven headings below. Row 0 holds the headings, so entries start at
    // row 1, and column 6, EntryId, is the one tareListClicked reads to find the record.
    grdReport->setCols(7);
    grdReport->setRows(1);
    grdReport->setFixedRows(1);
    const QStringList heads = {QStringLiteral("Truck No"),    QStringLiteral("Entry Date"), QStringLiteral("Tare-Weight"),
                               QStringLiteral("In Time"),     QStringLiteral("GrossWeight"), QStringLiteral("Slip-No"),
                               QStringLiteral("EntryId")};
    for (int c = 0; c < heads.size(); ++c)
        grdReport->setTextMatrix(0, c, heads.at(c));
    // The casts give the braced list a single element type. The boxes, buttons and grid are of
    // different classes, and the loop could not deduce a common one by itself.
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
    // Only the row matters: a click in any cell of an entry opens the same record.
    connect(grdReport, &QTableView::clicked, this, [this](const QModelIndex& i) { tareListClicked(i.row()); });

    // F3 adds a master record on line; the place box adds none.
    masters::onLineAddKey(cmbPcode, QStringLiteral("frmPMast"));
    masters::onLineAddKey(cmbIcode, QStringLiteral("frmIMast"));
    masters::onLineAddKey(cmbTruckNo, QStringLiteral("frmVehicleMast"));

    // The actions for truck, party, plant and SSP range work only while a challan is being added,
    // so leaving those boxes in an existing record does not overwrite what it holds. Material and
    // date also act while editing.
    m_leaves->add(cmbTruckNo, [this] { truckLeft(); });
    m_leaves->add(cmbPcode, [this] { partyLeft(); });
    m_leaves->add(cmbPlant, [this] { plantLeft(); });
    m_leaves->add(cmbSSPRange, [this] { sspRangeLeft(); });
    m_leaves->add(cmbIcode, [this] { materialLeft(); });
    m_leaves->add(txtDate, [this] { dateLeft(); });

    // The weights give the tons; the tons and the rates give the amounts,
    // whichever of them changes.
    connect(txtGWT, &QLineEdit::textChanged, this, [this] { recomputeWeights(); });
    connect(txtTWT, &QLineEdit::textChanged, this, [this] { recomputeWeights(); });
    // txtPassTon and txtBTqty are also among the boxes that weighings() hands over, so tons that
    // change through a new weight reach the amounts by this connection, with no call from
    // recomputeWeights.
    for (QLineEdit* e : {txtPassTon, txtBTqty, txtRate, txtWRate})
        connect(e, &QLineEdit::textChanged, this, [this] { recomputeAmounts(); });
    connect(cmdGwt, &QPushButton::clicked, this, [this] { captureGross(); });
    connect(cmdTWt, &QPushButton::clicked, this, [this] { captureTare(); });
    // The number tells printSlip which of the three print buttons was pressed, and it matches the
    // digit in the button's name.
    connect(XPButton2, &XPButton::clicked, this, [this] { printSlip(2); });
    connect(XPButton6, &XPButton::clicked, this, [this] { printSlip(6); });
    connect(XPButton7, &XPButton::clicked, this, [this] { printSlip(7); });
    connect(XPButton5, &XPButton::clicked, this, [this] { openReport(); });
    connect(cmdInward, &XPButton::clicked, this, [this] { openInward(); });
    connect(cmdRoyalti, &XPButton::clicked, this, [this] { handOver(); });
}

// loadRecords reads the weight indicator's settings over this connection, not over the year's or
// the local one.
Connection& frmChallanEntryTerminal::settingsConnection() const { return CnMain(); }

// Starting at the truck lets truckLeft fill the party, material, driver and tare from the truck's
// last challan before the clerk reaches those boxes.
QWidget* frmChallanEntryTerminal::firstField() const { return cmbTruckNo; }

// ---- lists ------------------------------------------------------------------

void frmChallanEntryTerminal::fillPlantList()
{
    Connection& year = CnYear();
    // Id as second sort column gives plants of the same name a fixed order, so the first entry,
    // which plantChosen selects, does not vary between reads. The Id is also named as the key
    // column, so the box has a key to each name.
    readLists(year, {{cmbPlant,
                      SqlCond(QStringLiteral("SELECT Name, Id FROM PartyMaster WHERE isPlant = 1")
                              + passes::caselessOrder(&year, QStringLiteral("Name")) + QStringLiteral(", Id")),
                      QStringLiteral("Id"), plantChosen()}});
}

// Gives back a step to run after the fill instead of acting at once, because there is no first
// plant to select until the list has been read.
entry::BoxFeed::Filled frmChallanEntryTerminal::plantChosen()
{
    // The first plant stands until a record or the clerk chooses another.
    return [this](const entry::BoxFeed::Shown& before) {
        // Text already in the box wins over the default, so refilling the list does not replace a
        // record's plant. An empty list takes the same way, as it has no entry 0 to select.
        if (!before.text.isEmpty() || cmbPlant->count() == 0) {
            entry::BoxFeed::keepText(cmbPlant, before);
            return;
        }
        cmbPlant->setCurrentIndex(0);
        masters::showInCombo(cmbPlant, cmbPlant->currentText());
    };
}

void frmChallanEntryTerminal::fillYearLists()
{
    Connection& year = CnYear();
    // All these lists come from the year's database, so they are joined and handed over in a
    // single readLists call.
    readLists(year, passes::talukaAndDistrict(cmbTaluka, cmbDelDist, year)
                        + QList<entry::BoxFeed::List>{{cmbSSPRange,
                                                       SqlCond(QStringLiteral("SELECT Name FROM DCAppNo ORDER BY ")
                                                               + year.dialect().textOrder(QStringLiteral("Name")))}}
                        + passes::nameLists({{cmbDriverName, QStringLiteral("DriverName")},
                                             {cmbTransName, QStringLiteral("transname")}},
                                            year));
}

// The lists come from two databases: plants, districts, drivers and transporters from the year's,
// trucks, materials, parties and places from the local one. That is why a party or material key
// that cannot be had from its box is looked up through CnLocal.
void frmChallanEntryTerminal::fillCombos()
{
    fillPlantList();
    fillYearLists();
    Connection& local = CnLocal();
    readLists(local, QList<entry::BoxFeed::List>{{cmbTruckNo, SqlCond(QStringLiteral("SELECT Name FROM VehicalMasterC")
                                                                      + passes::caselessOrder(&local, QStringLiteral("Name")))}}
                         + passes::localMasters(cmbIcode, cmbPcode, cmbPlace, local));
}

// ---- load and display ----------------------------------------------------------

void frmChallanEntryTerminal::loadRecords()
{
    // Opened with a CallFrom other than 0, the window takes its rights under moduleWindowName, and
    // does so before the base class loads the records.
    if (CallFrom != 0)
        takeOwnRights(moduleWindowName());
    EntryWindow::loadRecords();
    cmdGwt->show();
    cmdTWt->show();
    // The indicator starts once its settings row is in.
    readAtOpening(settingsConnection(), m_poller->settingsRead());
    afterOpening([this] {
        // The rights are applied first, so that editIfAllowed decides with them already in force.
        applyRights();
        editIfAllowed();
    });
}

void frmChallanEntryTerminal::Display(Recordset& r)
{
    // While this is set, recomputeWeights and recomputeAmounts return at once. Filling the boxes
    // fires their change signals, and without the flag a record opened for editing could have its
    // stored weights and amounts replaced by figures worked out from half-filled boxes. Any early
    // return added to this method must clear it, or the window stops calculating.
    m_displaying = true;
    auto key = [&](const char* field) { return int(ValInt(r.text(QLatin1String(field)))); };
    auto stored = [&](QComboBox* box, const char* field) { passes::showStoredText(box, r.text(QLatin1String(field))); };
    lblID->setText(r.text(QStringLiteral("Id")));
    txtInvNo->setText(r.text(QStringLiteral("srno")));
    txtDate->setText(dateText(r.value(QStringLiteral("Date"))));
    const QString type = r.text(QStringLiteral("challantype"));
    // A record with no challan type is shown as Online. This changes the box only, not the record.
    passes::showStoredText(cmbChlnType, type.isEmpty() ? QStringLiteral("Online") : type);
    // The record's own party, plant and material: the entries of its keys;
    // a key the local copy lacks shows the name the row keeps.
    m_shown.clear();
    // The keys kept here answer later for partyKeyOf, itemKeyOf and validChoice. Clearing them
    // first stops the keys of the record shown before from being taken for this one's.
    m_shown.showKeyed(cmbPcode, key("PartyMid"), r.text(QStringLiteral("PartyName")));
    // No name is handed over for the plant, unlike the party and the material, so there is no
    // fallback text for a plant key that is not found.
    m_shown.showKeyed(cmbPlant, key("PlantMid"), QString());
    m_shown.showKeyed(cmbIcode, key("Imid"), r.text(QStringLiteral("ItemName")));
    // The truck and the place as typed, in or out of their lists.
    m_shown.showTyped(cmbTruckNo, key("VmCid"), r.text(QStringLiteral("VehicalNo")));
    m_shown.showTyped(cmbPlace, key("Placemid"), r.text(QStringLiteral("Place")));
    txtPassNo->setText(r.text(QStringLiteral("PassNo")));
    weighings().show(r);
    // A null stays an empty box, which keeps "no value" apart from zero: null shows nothing, 0
    // shows 0.00 and 1250.5 shows 1250.50.
    auto number = [&](const char* field, QStringView picture) {
        const QVariant v = r.value(QLatin1String(field));
        return v.isNull() ? QString() : Format(Decimal::fromVariant(v), picture);
    };
    txtRate->setText(number("RatePerTon", u"######0.00"));
    txtAmount->setText(number("Amount", u"######0.00"));
    txtWRate->setText(number("WRatePerTon", u"######0.00"));
    txtWAmount->setText(number("WAmount", u"######0.00"));
    lblInvoiceNo->setText(r.text(QStringLiteral("InvoiceNo")));
    stored(cmbDriverName, "DriverName");
    txtLicNo->setText(r.text(QStringLiteral("licNo")));
    stored(cmbTransName, "transname");
    stored(cmbVhlType, "VhlType");
    stored(cmbDelAddress, "DelAddress");
    stored(cmbDelDist, "DelDist");
    stored(cmbDelVillage, "DelVillage");
    stored(cmbTaluka, "DelTaluka");
    stored(cmbSSPRange, "SSPRANGE");
    txtSSPNo->setText(r.text(QStringLiteral("SSPNo")));
    txtTotalKM->setText(Decimal::fromVariant(r.value(QStringLiteral("totalkm"))).toString());
    // From here on, changes to the boxes calculate again.
    m_displaying = false;
}

// ---- the boxes -------------------------------------------------------------------

bool frmChallanEntryTerminal::inList(const QComboBox* box)
{
    // MatchFixedString compares the whole text without regard to case: with "River Sand" in the
    // list, "river sand" is found but "river" is not. Empty text is never in the list, even if the
    // list has an empty entry.
    return !box->currentText().isEmpty() && box->findText(box->currentText(), Qt::MatchFixedString) >= 0;
}

// Accepts a listed name or a key kept from the displayed record. The second case lets an existing
// challan be worked on when its party or material is no longer in the list. A kept key of 0 or
// less does not count as a choice.
bool frmChallanEntryTerminal::validChoice(const QComboBox* box) const
{
    if (inList(box))
        return true;
    const std::optional<int> kept = m_shown.key(box);
    return kept && *kept > 0;
}

namespace {
// The entry the box shows: the selected one when its text is the box's
// text, else the first of that very text, else the first of that text in
// any case.
int entryOf(const QComboBox* box)
{
    const QString text = box->currentText();
    if (text.isEmpty())
        return -1;
    // The selected entry is tried first because names can repeat. With the same name at entries 3
    // and 5 and 5 selected, a search by text would stop at 3 and give the key of the wrong record.
    const int current = box->currentIndex();
    if (current >= 0 && box->itemText(current) == text)
        return current;
    // With "ABC" at entry 1 and "abc" at entry 4, typing "abc" gives 4. Only if no entry has that
    // exact spelling does the search without case give 1. No match at all gives -1.
    const int exact = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    return exact >= 0 ? exact : box->findText(text, Qt::MatchFixedString);
}

// Finds the key behind the box's text: first from the list entry, then by name in the local
// database. The callers take an empty result as a failed read and report the error of CnLocal, so
// it must not be treated as key 0.
std::optional<int> keyOf(const QComboBox* box, const QString& table, const QString& keyCol, const QString& nameCol)
{
    const int i = entryOf(box);
    // No matching entry and an entry without a stored key both end up as 0 here, and so go on to
    // the search by name.
    const int key = i >= 0 ? box->itemData(i).toInt() : 0;
    if (key > 0)
        return key;
    return passes::localKeyOf(CnLocal(), table, nameCol, keyCol, box->currentText());
}
} // namespace

// A key kept from the displayed record is returned as it stands, 0 included, before list or
// database is asked. Otherwise a record whose party shares its name with another could change
// party on being edited. The plant box is resolved here too.
std::optional<int> frmChallanEntryTerminal::partyKeyOf(const QComboBox* box) const
{
    if (const std::optional<int> kept = m_shown.key(box))
        return *kept;
    return keyOf(box, QStringLiteral("PartyMaster"), QStringLiteral("Pcode"), QStringLiteral("Pname"));
}

// Works as partyKeyOf does, with the kept key first, but against the material table.
std::optional<int> frmChallanEntryTerminal::itemKeyOf(const QComboBox* box) const
{
    if (const std::optional<int> kept = m_shown.key(box))
        return *kept;
    return keyOf(box, QStringLiteral("ItemMaster"), QStringLiteral("Icode"), QStringLiteral("Iname"));
}

// Gathers the nine weighing boxes for the shared weighing code, used both to show a record and to
// recompute. They are matched by position: weights and tons first, then gross date and time, then
// tare date and time. Two boxes swapped here could still compile.
passes::WeighingBoxes frmChallanEntryTerminal::weighings() const
{
    return {txtGWT, txtTWT, txtNWT, txtPassTon, txtBTqty, txtGDate, txtGTime, txtTDate, txtTTime};
}

// Browsing and displaying leave the stored weights alone. Only changes made while adding or
// editing are worked out.
void frmChallanEntryTerminal::recomputeWeights()
{
    if (Mode == Browse || m_displaying)
        return;
    weighings().recompute();
}

void frmChallanEntryTerminal::recomputeAmounts()
{
    if (Mode == Browse || m_displaying)
        return;
    // The arguments go by position: the two rates first, then the tons of txtBTqty, then those of
    // txtPassTon. The two result boxes are not connected to this method, so writing them does not
    // call it again.
    const challan::Amounts a = challan::amountsOf(ValDec(txtRate->text()), ValDec(txtWRate->text()),
                                                  ValDec(txtBTqty->text()), ValDec(txtPassTon->text()));
    txtAmount->setText(FormatAmount(a.amount));
    txtWAmount->setText(FormatAmount(a.diffAmount));
}

// Fills a new challan from the truck's last one. An existing record is left alone, as its boxes
// hold its own data.
void frmChallanEntryTerminal::truckLeft()
{
    if (Mode != Adding)
        return;
    // A history that could not be read is told; the boxes stay as typed.
    bool ok = false;
    // ok keeps two empty results apart: a read that failed, which is reported, and a truck with no
    // earlier challan, which is passed over in silence.
    const auto h = challan::lastChallanOfTruck(data(), masterJoin(), cmbTruckNo->currentText(), &ok);
    if (!ok)
        entry().GenerateErr(data());
    if (!h)
        return;
    // A tare written to txtTWT here counts as a change while adding, so it also sets off
    // recomputeWeights.
    passes::showTruckHistory(*h, {cmbPcode, cmbIcode, cmbDriverName, txtLicNo, txtTWT, cmbVhlType});
    passes::showStoredText(cmbTransName, h->transName);
    passes::showStoredText(cmbPlace, h->place);
    // The material came with the truck: its rates too.
    lookUpRates();
}

// Copies the delivery details of the party's last challan into a new one. A typed name that is not
// in the list is passed over before any key or history is read.
void frmChallanEntryTerminal::partyLeft()
{
    if (Mode != Adding || !inList(cmbPcode))
        return;
    const std::optional<int> party = partyKeyOf(cmbPcode);
    if (!party) {
        // The key comes from the local database, so its error is reported from there. The history
        // below is read through data() and reports its errors from that connection.
        entry().GenerateErr(CnLocal());
        return;
    }
    bool ok = false;
    const auto h = challan::lastChallanOfParty(data(), *party, &ok);
    if (!ok)
        entry().GenerateErr(data());
    if (!h)
        return;
    passes::showStoredText(cmbPlace, h->place);
    passes::showStoredText(cmbDelAddress, h->delAddress);
    passes::showStoredText(cmbDelVillage, h->village);
    passes::showStoredText(cmbDelDist, h->district);
    passes::showStoredText(cmbTaluka, h->taluka);
}

// Proposes the next D.C. number for a new challan. The number depends on the plant and on the
// challan type shown at that moment, and it replaces whatever txtPassNo held.
void frmChallanEntryTerminal::plantLeft()
{
    if (Mode != Adding || !inList(cmbPlant))
        return;
    const std::optional<int> plant = partyKeyOf(cmbPlant);
    if (!plant) {
        entry().GenerateErr(CnLocal());
        return;
    }
    // A number that could not be read is told; the box keeps what it had.
    if (const std::optional<QString> next = proposedPassNo(*plant, cmbChlnType->currentText()))
        txtPassNo->setText(*next);
    else
        entry().GenerateErr(data());
}

// Unlike the party and the plant, the range is not checked against its list: the text goes to the
// numbering as it stands, empty or typed.
void frmChallanEntryTerminal::sspRangeLeft()
{
    if (Mode != Adding)
        return;
    if (const std::optional<QString> next = proposedSspNo(cmbSSPRange->currentText()))
        txtSSPNo->setText(*next);
    else
        entry().GenerateErr(data());
}

// Turns the numbering's ok flag into an optional. An empty optional means the read failed, while
// an empty text with ok set is still an answer, so callers must test the optional and not the
// text.
std::optional<QString> frmChallanEntryTerminal::proposedPassNo(int plantKey, const QString& challanType) const
{
    bool ok = false;
    const QString next = ChallanNumbering(data()).nextPassNo(plantKey, challanType, &ok);
    if (!ok)
        return std::nullopt;
    return next;
}

// Follows the same rule as proposedPassNo: an empty optional means a failed read.
std::optional<QString> frmChallanEntryTerminal::proposedSspNo(const QString& sspRange) const
{
    bool ok = false;
    const QString next = ChallanNumbering(data()).nextSspNo(sspRange, &ok);
    if (!ok)
        return std::nullopt;
    return next;
}

// Asks the earlier weighings first and the rate master, by date, only if they hold no rate. ok
// must point to a bool, as it is read here as well as set.
std::optional<challan::Rates> frmChallanEntryTerminal::findRates(int partyKey, int itemKey, const QDate& date,
                                                                 bool* ok) const
{
    // A failed read stops here too. Going on would let the second read set ok again and hide the
    // failure behind a rate from the master.
    if (auto r = challan::ratesFromWeighings(data(), partyKey, itemKey, ok); r || !*ok)
        return r;
    return challan::ratesFromRateMaster(data(), partyKey, itemKey, date, ok);
}

void frmChallanEntryTerminal::materialLeft() { lookUpRates(); }

// Needs both a party and a material, whichever was filled last, and does nothing until both are
// valid. It also runs while editing, so leaving the material box then replaces the rates shown.
void frmChallanEntryTerminal::lookUpRates()
{
    if (Mode == Browse || !validChoice(cmbPcode) || !validChoice(cmbIcode))
        return;
    std::optional<int> party, item;
    // The party is looked up first, and if that fails the material is not tried. Past this test
    // both optionals hold a value, which the *party and *item below depend on.
    if (!(party = partyKeyOf(cmbPcode)) || !(item = itemKeyOf(cmbIcode))) {
        entry().GenerateErr(CnLocal());
        return;
    }
    // Rates that could not be read are told and the rate boxes stay as they
    // are: a failed read is never a rate of 0.
    bool ok = false;
    const auto rates = findRates(*party, *item, ParseDate(txtDate->text()), &ok);
    if (!ok) {
        entry().GenerateErr(data());
        return;
    }
    // If the reads succeed but neither source has a rate, the default Rates is shown, so the rates
    // of a material chosen before do not linger.
    const challan::Rates r = rates.value_or(challan::Rates{});
    // The rate boxes' changes work the amounts out.
    txtRate->setText(FormatAmount(r.rate));
    txtWRate->setText(FormatAmount(r.diffRate));
    // Setting a box to the text it already has fires no change signal. If both rates stay at, say,
    // 450.00, only this call brings the amounts up to date.
    recomputeAmounts();
}

void frmChallanEntryTerminal::dateLeft()
{
    if (Mode == Browse)
        return;
    IsValidDate(txtDate, checksFinancialYear());
}

// Takes a listed entry up for editing: its record is fetched, the entry leaves the list and the
// window goes into edit. Clicks on the heading row, or while a record is already being added or
// edited, are ignored.
void frmChallanEntryTerminal::tareListClicked(int row)
{
    if (Mode != Browse || row < 1 || row >= grdReport->rows())
        return;
    // The id is read before removeRow below, after which the same row number would stand for the
    // next entry.
    const QString id = grdReport->textMatrix(row, 6);
    Recordset r = entry().MoveRecord(QStringLiteral("F"), Filter && SqlCond(QStringLiteral("Id = ?"), {ValInt(id)}),
                                     Table, KeyField, *this, KeyIsDate, Cn);
    // The fetched set replaces the current one only when it is open, so rs is not swapped for a
    // closed set.
    if (r.isOpen())
        rs = std::move(r);
    grdReport->removeRow(row);
    onEdit();
}

// ---- the truck lookup -----------------------------------------------------------

bool frmChallanEntryTerminal::eventFilter(QObject* watched, QEvent* e)
{
    // Acts on the release, not the press, because by then the typed letter is in the box. Pressing
    // K puts "K" there, and the lookup then opens with "K" as its starting text.
    if (e->type() == QEvent::KeyRelease && watched == cmbTruckNo && Mode != Browse) {
        const auto* k = static_cast<QKeyEvent*>(e);
        // Ctrl, Tab and F3 leave the lookup shut here too.
        const int key = k->key();
        const bool shut = passes::keyKeepsTruckLookupShut(key) || key == Qt::Key_Control || key == Qt::Key_Tab ||
                          key == Qt::Key_Backtab || key == Qt::Key_F3;
        // A key held down sends repeated releases, and each would open the lookup again. Only the
        // real release counts.
        if (!shut && !k->isAutoRepeat())
            openTruckLookup();
    }
    // The event still goes to the base class, so opening the lookup does not swallow the key.
    return EntryWindow::eventFilter(watched, e);
}

void frmChallanEntryTerminal::openTruckLookup()
{
    // Kept so that closing the lookup without a choice can put back exactly what was typed.
    const QString typed = cmbTruckNo->currentText();
    QString chosen;
    {
        // The hold ends with this block, before the focus is moved on below. Held any longer, it
        // would also suppress the leave that runs truckLeft.
        passes::LeaveActions::Hold hold(*m_leaves); // the lookup takes the focus: no leave
        chosen = passes::pickTruck(this, QStringLiteral("VehicalMasterC"), typed);
    }
    if (chosen.isEmpty()) {
        cmbTruckNo->setEditText(typed);
        return;
    }
    // If the box has the focus, moving on makes it a normal leave, which runs truckLeft through
    // the leave actions. Without the focus no leave would follow, so truckLeft is called directly.
    passes::showStoredText(cmbTruckNo, chosen);
    // Moving on runs the truck's look-up.
    if (cmbTruckNo->hasFocus())
        focusNextChild();
    else
        truckLeft();
}
