// The inward window: its fields, the lists, the display of a pass, the
// reader with its internet test, and the keys of the boxes.
#include "frmNewProduction.h"

#include "AppEnv.h"
#include "Connection.h"
#include "InwardRules.h"
#include "LoginState.h"
#include "base/MasterFields.h"
#include "entry/WaitCursor.h"
#include "routines/ComboAutoComplete.h"
#include "routines/DataAccess.h"
#include "routines/Dates.h"
#include "routines/Numbers.h"
#include "serial/WeightPoller.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The pictures are compiled into the library; a static library must ask for
// them once.
static void initInwardResources() { Q_INIT_RESOURCE(inward); }

namespace {

QString dateText(const QVariant& v) { return FormatDate(DateFromDb(v)); }

QLabel* picture(QWidget* parent, const char* name, const QString& file)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    const QPixmap p(file);
    if (!p.isNull())
        l->setPixmap(p);
    return l;
}

} // namespace

frmNewProduction::frmNewProduction(QWidget* parent) : EntryWindow(parent)
{
    initInwardResources();
    setObjectName(QStringLiteral("frmNewProduction"));
    Table = QLatin1String(inward::Table);
    KeyField = QLatin1String(inward::Key);
    Filter = inward::yearFilter(ls().YearCode);
    Caption = QStringLiteral("Royalty Pass (Inward Entry)");
    ViewQuery = SqlCond(QStringLiteral("SELECT r.Id AS ID, r.srno AS SerialNo, r.PassNo AS PassNo, r.SSPNo, "
                                       "r.Date AS EntryDate, r.VehicalNo, p.Name AS Party_Name, "
                                       "i.Name AS Item_Name, r.NetWeightTon FROM RoyaltyPass r "
                                       "LEFT JOIN PartyMaster p ON p.Id = r.PartyMid "
                                       "LEFT JOIN ItemMaster i ON i.Id = r.Imid "
                                       "WHERE r.dbc = ? AND r.YearId = ? ORDER BY r.srno DESC"),
                        {QLatin1String(inward::Dbc), ls().YearCode});
    setWindowTitle(Caption);
    buildForm();
    m_poller = new WeightPoller(this);
    m_poller->setGate([this] { return readerGate(); });
    connect(m_poller, &WeightPoller::textsChanged, this, [this](const QString& raw, const QString& weight) {
        LBL1->setText(raw);
        LBL2->setText(weight);
    });
}

frmNewProduction::~frmNewProduction() = default;

void frmNewProduction::buildForm()
{
    QWidget* f = form();
    auto* g = new QGridLayout(f);
    int row = 0;
    int col = 0;
    // Two fields a row: caption, box, and what goes beside it.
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
    auto pair = [&](QLineEdit* a, QLineEdit* b) {
        auto* w = new QWidget(f);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(a);
        h->addWidget(b);
        return w;
    };
    auto star = [&] { return new QLabel(QStringLiteral("*"), f); };

    txtInvNo = masters::textBox(f, "txtInvNo", 10);
    txtDate = masters::textBox(f, "txtDate", 10);
    add(QStringLiteral("Serial No. :"), txtInvNo, star());
    add(QStringLiteral("Date :"), txtDate);

    LBL2 = new QLabel(WeightReader::initialWeightText(), f);
    LBL2->setObjectName(QStringLiteral("LBL2"));
    QFont big = LBL2->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    LBL2->setFont(big);
    LBL1 = new QLabel(f);
    LBL1->setObjectName(QStringLiteral("LBL1"));
    LBL1->hide();
    g->addWidget(LBL2, row, 0, 1, 2, Qt::AlignRight);
    g->addWidget(new QLabel(QStringLiteral("Kgs."), f), row, 2);
    g->addWidget(LBL1, row, 3, 1, 2);
    ++row;

    // The truck box completes nothing as it is typed and Enter does not
    // move on from it: a key opens the vehicle lookup instead.
    cmbTruckNo = new QComboBox(f);
    cmbTruckNo->setObjectName(QStringLiteral("cmbTruckNo"));
    cmbTruckNo->setEditable(true);
    cmbTruckNo->setCompleter(nullptr);
    cmbTruckNo->setInsertPolicy(QComboBox::NoInsert);
    cmbTruckNo->installEventFilter(this);
    auto* truckStar = new QWidget(f);
    {
        auto* h = new QHBoxLayout(truckStar);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(new QLabel(QStringLiteral("*"), truckStar));
        h->addWidget(new QLabel(QStringLiteral("F3-New"), truckStar));
    }
    add(QStringLiteral("Vehicle No :"), cmbTruckNo, truckStar);
    cmbVhlType = masters::comboBox(f, "cmbVhlType");
    cmbVhlType->addItems(inward::vehicleTypes());
    cmbVhlType->setCurrentIndex(-1);
    add(QStringLiteral("Vehicle Type :"), cmbVhlType);

    auto weightButton = [&](const char* name) {
        auto* b = new QPushButton(QStringLiteral("&Get Terminal Gross Weight"), f);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    txtGWT = masters::numberBox(f, "txtGWT", 10, masters::Entry::Whole);
    cmdGwt = weightButton("cmdGwt");
    add(QStringLiteral("Gross Weight (Kgs.) :"), txtGWT, cmdGwt);
    txtGDate = masters::textBox(f, "txtGDate", 10);
    txtGTime = masters::textBox(f, "txtGTime", 5);
    add(QStringLiteral("G/W Date && Time :"), pair(txtGDate, txtGTime));
    txtTWT = masters::numberBox(f, "txtTWT", 10, masters::Entry::Whole);
    cmdTWt = weightButton("cmdTWt");
    add(QStringLiteral("Tare Weight (Kgs.) :"), txtTWT, cmdTWt);
    txtTDate = masters::textBox(f, "txtTDate", 10);
    txtTTime = masters::textBox(f, "txtTTime", 5);
    add(QStringLiteral("T/W Date && Time :"), pair(txtTDate, txtTTime));
    txtNWT = masters::numberBox(f, "txtNWT", 10, masters::Entry::Whole);
    add(QStringLiteral("Net Weight (Kgs.) :"), txtNWT, star());
    txtPassTon = masters::numberBox(f, "txtPassTon", 12, masters::Entry::Decimal);
    add(QStringLiteral("Ton :"), txtPassTon);
    txtBTqty = masters::numberBox(f, "txtBTqty", 12, masters::Entry::Decimal);
    add(QStringLiteral("Pass Ton"), txtBTqty);
    newRow();

    auto starNew = [&](const QString& hint) {
        auto* w = new QWidget(f);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(new QLabel(QStringLiteral("*"), w));
        h->addWidget(new QLabel(hint, w));
        return w;
    };
    cmbMcode = masters::comboBox(f, "cmbMcode");
    masters::onLineAddKey(cmbMcode, QStringLiteral("frmQMast"));
    add(QStringLiteral("Mines Name :"), cmbMcode, starNew(QStringLiteral("F3 New")));
    txtPassNo = masters::textBox(f, "txtPassNo", 30);
    add(QStringLiteral("Pass No. :"), txtPassNo);
    cmbSSPRange = masters::comboBox(f, "cmbSSPRange");
    add(QStringLiteral("SSP Range :"), cmbSSPRange);
    txtSSPNo = masters::textBox(f, "txtSSPNo", 30);
    add(QStringLiteral("SSP Number :"), txtSSPNo);
    cmbIcode = masters::comboBox(f, "cmbIcode");
    masters::onLineAddKey(cmbIcode, QStringLiteral("frmIMast"));
    add(QStringLiteral("Material Name :"), cmbIcode, starNew(QStringLiteral("F3 New")));
    cmbPcode = masters::comboBox(f, "cmbPcode");
    masters::onLineAddKey(cmbPcode, QStringLiteral("frmPMast"));
    add(QStringLiteral("Party/Plant Name :"), cmbPcode, starNew(QStringLiteral("F3 New")));
    cmbDelDist = masters::comboBox(f, "cmbDelDist");
    add(QStringLiteral("Party's District :"), cmbDelDist);
    cmbPlace = masters::comboBox(f, "cmbPlace");
    add(QStringLiteral("Site/Place :"), cmbPlace);
    cmbTaluka = masters::comboBox(f, "cmbTaluka");
    add(QStringLiteral("Taluka :"), cmbTaluka);
    cmbDriverName = masters::comboBox(f, "cmbDriverName");
    add(QStringLiteral("Driver Name :"), cmbDriverName);
    txtLicNo = masters::textBox(f, "txtLicNo", 50);
    add(QStringLiteral("Licence. No :"), txtLicNo);
    cmbDelVillage = masters::comboBox(f, "cmbDelVillage");
    add(QStringLiteral("Village :"), cmbDelVillage);
    txtTransName = masters::textBox(f, "txtTransName", 100);
    add(QStringLiteral("Transporter Name : "), txtTransName);
    txtTotalKM = masters::numberBox(f, "txtTotalKM", 10, masters::Entry::Decimal);
    add(QStringLiteral("Kilometer :"), txtTotalKM);
    newRow();

    ImgThumUp = picture(f, "ImgThumUp", QStringLiteral(":/inward/thumbup.xpm"));
    ImgThumDwn = picture(f, "ImgThumDwn", QStringLiteral(":/inward/thumbdown.xpm"));
    {
        auto* w = new QWidget(f);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(new QLabel(QStringLiteral("Internet Connected .."), w));
        h->addWidget(ImgThumUp);
        h->addWidget(ImgThumDwn);
        h->addStretch(1);
        g->addWidget(w, row, 0, 1, 6);
        ++row;
    }
    ImgThumUp->hide();
    ImgThumDwn->hide();
    buildSideButtons(f);

    // What the boxes do when their value changes or the focus leaves them.
    connect(txtGWT, &QLineEdit::textChanged, this, [this] { recomputeWeights(); });
    connect(txtTWT, &QLineEdit::textChanged, this, [this] { recomputeWeights(); });
    for (QWidget* w : {static_cast<QWidget*>(cmbPcode), static_cast<QWidget*>(cmbMcode),
                       static_cast<QWidget*>(cmbSSPRange), static_cast<QWidget*>(txtDate)})
        w->installEventFilter(this);

    // A window of fixed size.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void frmNewProduction::fillCombos()
{
    const ClsEntry& e = entry();
    Connection* year = &CnYear();
    Connection* local = &CnLocal();
    e.FillCombo(cmbTaluka, SqlCond(QStringLiteral("SELECT Name FROM TalukaMast ORDER BY Name")), false, {}, nullptr,
                year);
    e.FillCombo(cmbDelDist, SqlCond(QStringLiteral("SELECT Name FROM DistMast ORDER BY Name")), false, {}, nullptr,
                year);
    e.FillCombo(cmbSSPRange, SqlCond(QStringLiteral("SELECT Name FROM SSPRange ORDER BY Name")), false, {}, nullptr,
                year);
    e.FillCombo(cmbTruckNo, SqlCond(QStringLiteral("SELECT Name FROM VehicalMasterI ORDER BY Name")), false, {},
                nullptr, local);
    e.FillCombo(cmbIcode, SqlCond(QStringLiteral("SELECT Iname, Icode FROM ItemMaster ORDER BY Iname")), true,
                QStringLiteral("Icode"), nullptr, local);
    e.FillCombo(cmbPcode, SqlCond(QStringLiteral("SELECT Pname, Pcode FROM PartyMaster ORDER BY Pname")), true,
                QStringLiteral("Pcode"), nullptr, local);
    e.FillCombo(cmbPlace, SqlCond(QStringLiteral("SELECT Name FROM PlaceMaster ORDER BY Name")), false, {}, nullptr,
                local);
    e.FillCombo(cmbDriverName,
                SqlCond(QStringLiteral("SELECT DISTINCT DriverName FROM RoyaltyPass ORDER BY DriverName")), false,
                {}, nullptr, year);
    e.FillCombo(cmbMcode, SqlCond(QStringLiteral("SELECT Name, Id FROM MinesMaster ORDER BY Name")), true,
                QStringLiteral("Id"), nullptr, local);
}

void frmNewProduction::loadRecords()
{
    WaitCursor wait;
    if (CallFrom != 0) {
        // A drill-down: the rights of the window's module, and the one pass.
        Module_Id = GetModuleId(QString(), 0, QStringLiteral("frmNewProduction"));
        LoadUserRights(*this, Module_Id);
        const SqlCond key(QStringLiteral("Id = ?"), {int(ValInt(ls().ViewSelectedId))});
        entry().OnLoad(Table, KeyField, Filter && key, *this, Mode, Caption, rs, Cn);
    } else {
        entry().OnLoad(Table, KeyField, Filter, *this, Mode, Caption, rs, Cn);
    }
    applyRights();
    showWeightButtons();

    // The indicator: settings from the main database; the inward window
    // keeps the slip heading's third line as it was.
    m_poller->start(CnMain(), false);
    showOnline(AppEnv::internetConnected());

    applyRights();
    if (CallFrom == 2)
        onEdit();
    ls().IsOnline = true;
}

QWidget* frmNewProduction::firstField() const { return txtDate; }

void frmNewProduction::Display(Recordset& r)
{
    if (r.eof())
        return;
    Connection& local = CnLocal();
    lblID->setText(r.text(QStringLiteral("Id")));
    txtInvNo->setText(r.text(QStringLiteral("srno")));
    txtDate->setText(dateText(r.value(QStringLiteral("Date"))));
    cmbTruckNo->setEditText(r.text(QStringLiteral("VehicalNo")));
    masters::showInCombo(cmbPcode, LookupValue(local, QStringLiteral("PartyMaster"), QStringLiteral("Pname"),
                                               QStringLiteral("Pcode = ?"), {r.value(QStringLiteral("PartyMid"))}));
    masters::showInCombo(cmbMcode, LookupValue(local, QStringLiteral("MinesMaster"), QStringLiteral("Name"),
                                               QStringLiteral("Id = ?"), {r.value(QStringLiteral("MMid"))}));
    masters::showInCombo(cmbIcode, LookupValue(local, QStringLiteral("ItemMaster"), QStringLiteral("Iname"),
                                               QStringLiteral("Icode = ?"), {r.value(QStringLiteral("Imid"))}));
    txtPassNo->setText(r.text(QStringLiteral("PassNo")));
    auto whole = [&](const char* col) {
        const QVariant v = r.value(QLatin1String(col));
        return v.isNull() ? QString() : FormatWhole(Decimal::fromVariant(v));
    };
    auto qty = [&](const char* col) {
        const QVariant v = r.value(QLatin1String(col));
        return v.isNull() ? QString() : FormatQty(Decimal::fromVariant(v));
    };
    txtGWT->setText(whole("GrossWeight"));
    txtTWT->setText(whole("TareWeight"));
    txtNWT->setText(whole("NetWeight"));
    txtPassTon->setText(qty("NetWeightTon"));
    txtBTqty->setText(qty("PassTon"));
    txtGDate->setText(dateText(r.value(QStringLiteral("gwdate"))));
    txtGTime->setText(r.text(QStringLiteral("Gwtime")));
    txtTDate->setText(dateText(r.value(QStringLiteral("twDate"))));
    txtTTime->setText(r.text(QStringLiteral("twtime")));
    masters::showInCombo(cmbDriverName, r.text(QStringLiteral("DriverName")));
    txtLicNo->setText(r.text(QStringLiteral("licNo")));
    txtTransName->setText(r.text(QStringLiteral("transname")));
    cmbVhlType->setEditText(r.text(QStringLiteral("VhlType")));
    cmbDelDist->setEditText(r.text(QStringLiteral("DelDist")));
    cmbDelVillage->setEditText(r.text(QStringLiteral("DelVillage")));
    cmbTaluka->setEditText(r.text(QStringLiteral("DelTaluka")));
    cmbSSPRange->setEditText(r.text(QStringLiteral("SSPRANGE")));
    txtSSPNo->setText(r.text(QStringLiteral("SSPNo")));
    cmbPlace->setEditText(r.text(QStringLiteral("Place")));
    txtTotalKM->setText(Decimal::fromVariant(r.value(QStringLiteral("totalkm"))).toString());
}

bool frmNewProduction::readerGate()
{
    const bool online = AppEnv::internetConnected();
    showOnline(online);
    return online;
}

bool frmNewProduction::readerTick()
{
    const bool online = readerGate();
    if (online)
        m_poller->tick();
    return online;
}

void frmNewProduction::showOnline(bool online)
{
    ImgThumUp->setVisible(online);
    ImgThumDwn->setVisible(!online);
}

bool frmNewProduction::truckKeyOpensLookup(int key) const
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Shift:
    case Qt::Key_Alt:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_E:
    case Qt::Key_Escape:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return false;
    default:
        return true;
    }
}

bool frmNewProduction::eventFilter(QObject* watched, QEvent* e)
{
    const bool truck = watched == cmbTruckNo;
    if (truck && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_F3 && Mode != Browse) {
            entry().OnLineAdd(QStringLiteral("frmVehicleMastIn"), cmbTruckNo);
            return true;
        }
    }
    if (truck && e->type() == QEvent::KeyRelease) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (Mode != Browse && !k->isAutoRepeat() && truckKeyOpensLookup(k->key()))
            openTruckLookup();
    }
    if (e->type() == QEvent::FocusOut) {
        // Leaving a box for another window (a message, a lookup) is no leave.
        const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
        if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason && !m_lookupOpen) {
            if (truck)
                truckLeft();
            else if (watched == cmbPcode)
                partyLeft();
            else if (watched == cmbMcode)
                mineLeft();
            else if (watched == cmbSSPRange)
                sspRangeLeft();
            else if (watched == txtDate)
                dateLeft();
        }
    }
    return EntryWindow::eventFilter(watched, e);
}

void frmNewProduction::closeEvent(QCloseEvent* e)
{
    // The port is let go with the window.
    m_poller->stop();
    EntryWindow::closeEvent(e);
}
