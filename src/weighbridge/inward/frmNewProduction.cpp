// The inward window: its fields, the lists, the display of a pass, the
// reader with its internet test, and the keys of the boxes.
#include "frmNewProduction.h"

#include "InwardRules.h"
#include "core/LoginState.h"
#include "core/entry/WaitCursor.h"
#include "core/routines/ComboAutoComplete.h"
#include "core/routines/DataAccess.h"
#include "core/routines/Dates.h"
#include "core/routines/Numbers.h"
#include "masters/base/MasterFields.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "weighbridge/common/LeaveActions.h"
#include "weighbridge/common/PassLists.h"
#include "weighbridge/common/PassWeighings.h"
#include "weighbridge/common/PassWindowParts.h"
#include "weighbridge/serial/WeightPoller.h"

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
    // A picture that cannot be loaded leaves an empty label, so callers get a widget in either
    // case.
    if (!p.isNull())
        l->setPixmap(p);
    return l;
}

} // namespace

frmNewProduction::frmNewProduction(QWidget* parent) : EntryWindow(parent)
{
    // Has to run before buildForm, which loads the thumb pictures from these resources.
    initInwardResources();
    setObjectName(QStringLiteral("frmNewProduction"));
    Table = QLatin1String(inward::Table);
    KeyField = QLatin1String(inward::Key);
    // The year code is taken at construction. This filter bounds what loadRecords reads and also
    // the search for a duplicate serial before an edit is saved.
    Filter = inward::yearFilter(ls().YearCode);
    Caption = QStringLiteral("Royalty Pass (Inward Entry)");
    // The left joins keep a pass in the list when its party or material is gone from the masters;
    // its name column is then null. The two values must stay in the order of the question marks,
    // document code first, and the serial order is appended last because it completes the open
    // ORDER BY.
    ViewQuery = SqlCond(QStringLiteral("SELECT r.Id AS ID, r.srno AS SerialNo, r.PassNo AS PassNo, r.SSPNo, "
                                       "r.Date AS EntryDate, r.VehicalNo, p.Name AS Party_Name, "
                                       "i.Name AS Item_Name, r.NetWeightTon FROM RoyaltyPass r "
                                       "LEFT JOIN PartyMaster p ON p.Id = r.PartyMid "
                                       "LEFT JOIN ItemMaster i ON i.Id = r.Imid "
                                       "WHERE r.dbc = ? AND r.YearId = ? ORDER BY ")
                            + CnYear().dialect().serialOrder(QStringLiteral("r.srno"), true),
                        {QLatin1String(inward::Dbc), ls().YearCode});
    setWindowTitle(Caption);
    // Must exist before buildForm, which registers the leave actions of five boxes with it.
    m_leaves = new passes::LeaveActions(this);
    buildForm();
    passes::limitToPassColumns(this);
    m_poller = new WeightPoller(this);
    // The internet test is slow: asked now and then, not on every tick.
    m_poller->setGate([this] { return readerGate(); }, InternetRecheckMs);
    // The labels are made in buildForm, so the poller can be tied to them only after it.
    passes::showReadings(m_poller, m_weightLabels);
}

frmNewProduction::~frmNewProduction() = default;

// Qt's default tab order follows the order in which widgets are made, and openTruckLookup moves on
// with focusNextChild. Moving a box within this method can therefore change where the focus goes
// as well as where the box stands.
void frmNewProduction::buildForm()
{
    QWidget* f = form();
    passes::FormGrid g(f);
    // Asks for a new label on each call, since a widget can have only one place in a layout.
    auto star = [&] { return g.label(QStringLiteral("*")); };

    txtInvNo = masters::codeBox(f, "txtInvNo", 10);
    txtDate = masters::textBox(f, "txtDate", 10);
    g.add(QStringLiteral("Serial No. :"), txtInvNo, star());
    g.add(QStringLiteral("Date :"), txtDate);

    m_weightLabels = passes::addWeightLabels(g);
    LBL2 = m_weightLabels.weight;
    LBL1 = m_weightLabels.raw;
    // The raw reading stays hidden but remains part of m_weightLabels, which the poller is given.
    LBL1->hide();

    // The truck box completes nothing as it is typed and Enter does not
    // move on from it: a key opens the vehicle lookup instead.
    cmbTruckNo = passes::truckBox(f);
    // The filter gives this box its own F3 and lookup keys; see eventFilter.
    cmbTruckNo->installEventFilter(this);
    auto starNew = [&](const QString& hint) { return g.side({star(), g.label(hint)}); };
    g.add(QStringLiteral("Vehicle No :"), cmbTruckNo, starNew(QStringLiteral("F3-New")));
    cmbVhlType = masters::comboBox(f, "cmbVhlType");
    cmbVhlType->addItems(inward::vehicleTypes());
    // Filling an empty combo box makes Qt select its first entry. Clearing the selection keeps
    // that type from passing as the operator's choice.
    cmbVhlType->setCurrentIndex(-1);
    g.add(QStringLiteral("Vehicle Type :"), cmbVhlType);

    // Both capture buttons carry the gross caption in the window's design.
    const QString capture = QStringLiteral("&Get Terminal Gross Weight");
    // The names and the members are matched by position, and the members are filled by this call.
    // Both lists must keep the same order: weight, button, date, time.
    passes::addWeighing(g, {"txtGWT", "cmdGwt", "txtGDate", "txtGTime"}, {txtGWT, cmdGwt, txtGDate, txtGTime},
                        QStringLiteral("Gross Weight (Kgs.) :"), capture, QStringLiteral("G/W Date && Time :"));
    passes::addWeighing(g, {"txtTWT", "cmdTWt", "txtTDate", "txtTTime"}, {txtTWT, cmdTWt, txtTDate, txtTTime},
                        QStringLiteral("Tare Weight (Kgs.) :"), capture, QStringLiteral("T/W Date && Time :"));
    txtNWT = masters::numberBox(f, "txtNWT", 10, masters::Entry::Whole);
    g.add(QStringLiteral("Net Weight (Kgs.) :"), txtNWT, star());
    // Names and captions cross here: txtPassTon stands under "Ton" and txtBTqty under "Pass Ton".
    txtPassTon = masters::numberBox(f, "txtPassTon", 12, masters::Entry::Decimal);
    g.add(QStringLiteral("Ton :"), txtPassTon);
    txtBTqty = masters::numberBox(f, "txtBTqty", 12, masters::Entry::Decimal);
    g.add(QStringLiteral("Pass Ton"), txtBTqty);
    g.newRow();

    cmbMcode = masters::comboBox(f, "cmbMcode");
    masters::onLineAddKey(cmbMcode, QStringLiteral("frmQMast"));
    g.add(QStringLiteral("Mines Name :"), cmbMcode, starNew(QStringLiteral("F3 New")));
    txtPassNo = masters::codeBox(f, "txtPassNo", 30);
    g.add(QStringLiteral("Pass No. :"), txtPassNo);
    cmbSSPRange = masters::comboBox(f, "cmbSSPRange");
    g.add(QStringLiteral("SSP Range :"), cmbSSPRange);
    txtSSPNo = masters::codeBox(f, "txtSSPNo", 30);
    g.add(QStringLiteral("SSP Number :"), txtSSPNo);
    cmbIcode = masters::comboBox(f, "cmbIcode");
    masters::onLineAddKey(cmbIcode, QStringLiteral("frmIMast"));
    g.add(QStringLiteral("Material Name :"), cmbIcode, starNew(QStringLiteral("F3 New")));
    cmbPcode = masters::comboBox(f, "cmbPcode");
    masters::onLineAddKey(cmbPcode, QStringLiteral("frmPMast"));
    g.add(QStringLiteral("Party/Plant Name :"), cmbPcode, starNew(QStringLiteral("F3 New")));
    cmbDelDist = masters::comboBox(f, "cmbDelDist");
    g.add(QStringLiteral("Party's District :"), cmbDelDist);
    cmbPlace = masters::comboBox(f, "cmbPlace");
    g.add(QStringLiteral("Site/Place :"), cmbPlace);
    cmbTaluka = masters::comboBox(f, "cmbTaluka");
    g.add(QStringLiteral("Taluka :"), cmbTaluka);
    cmbDriverName = masters::comboBox(f, "cmbDriverName");
    g.add(QStringLiteral("Driver Name :"), cmbDriverName);
    txtLicNo = masters::codeBox(f, "txtLicNo", 50);
    g.add(QStringLiteral("Licence. No :"), txtLicNo);
    cmbDelVillage = masters::comboBox(f, "cmbDelVillage");
    g.add(QStringLiteral("Village :"), cmbDelVillage);
    txtTransName = masters::textBox(f, "txtTransName", 100);
    g.add(QStringLiteral("Transporter Name : "), txtTransName);
    txtTotalKM = masters::numberBox(f, "txtTotalKM", 10, masters::Entry::Decimal);
    g.add(QStringLiteral("Kilometer :"), txtTotalKM);
    g.newRow();

    ImgThumUp = picture(f, "ImgThumUp", QStringLiteral(":/inward/thumbup.xpm"));
    ImgThumDwn = picture(f, "ImgThumDwn", QStringLiteral(":/inward/thumbdown.xpm"));
    {
        QWidget* w = g.side({g.label(QStringLiteral("Internet Connected ..")), ImgThumUp, ImgThumDwn});
        // The cast relies on side() laying its widgets out in a QHBoxLayout; the stretch pushes
        // them to the left.
        static_cast<QHBoxLayout*>(w->layout())->addStretch(1);
        g.addWide(w);
    }
    // Neither picture shows until the internet test has answered; loadRecords asks it first.
    ImgThumUp->hide();
    ImgThumDwn->hide();
    buildSideButtons(f);

    // What the boxes do when their value changes or the focus leaves them.
    connect(txtGWT, &QLineEdit::textChanged, this, [this] { recomputeWeights(); });
    // Filling the box from code raises this signal too. recomputeWeights returns at once in
    // Browse, so showing a stored pass in that mode does not recalculate its weights.
    connect(txtTWT, &QLineEdit::textChanged, this, [this] { recomputeWeights(); });
    // Leave actions go through m_leaves so that a Hold can silence them while code moves the
    // focus, as onAdd, onEdit and openTruckLookup do. Without that, opening the lookup would count
    // as leaving the truck box.
    m_leaves->add(cmbTruckNo, [this] { truckLeft(); });
    m_leaves->add(cmbPcode, [this] { partyLeft(); });
    m_leaves->add(cmbMcode, [this] { mineLeft(); });
    m_leaves->add(cmbSSPRange, [this] { sspRangeLeft(); });
    m_leaves->add(txtDate, [this] { dateLeft(); });

    // A window of fixed size.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void frmNewProduction::fillCombos()
{
    Connection& year = CnYear();
    Connection& local = CnLocal();
    // These lists come from the year database, those of the second call from the local one.
    // cmbVhlType is absent because buildForm gave it a fixed list.
    readLists(year, passes::talukaAndDistrict(cmbTaluka, cmbDelDist, year)
                        + QList<entry::BoxFeed::List>{{cmbSSPRange,
                                                       SqlCond(QStringLiteral("SELECT Name FROM SSPRange ORDER BY ")
                                                               + year.dialect().textOrder(QStringLiteral("Name")))}}
                        + passes::nameLists({{cmbDriverName, QStringLiteral("DriverName")}}, year));
    // The truck list is read without keys, so Save finds a truck's key by its name. The mines
    // carry their Id with each entry, which listKey reads back; sorting by Id after the name keeps
    // mines of the same name in a steady order.
    readLists(local, QList<entry::BoxFeed::List>{{cmbTruckNo, SqlCond(QStringLiteral("SELECT Name FROM VehicalMasterI")
                                                                      + passes::caselessOrder(&local, QStringLiteral("Name")))}}
                         + passes::localMasters(cmbIcode, cmbPcode, cmbPlace, local)
                         + QList<entry::BoxFeed::List>{
                             {cmbMcode,
                              SqlCond(QStringLiteral("SELECT Name, Id FROM MinesMaster")
                                      + passes::caselessOrder(&local, QStringLiteral("Name")) + QStringLiteral(", Id")),
                              QStringLiteral("Id")}});
}

void frmNewProduction::loadRecords()
{
    // Any value but 0 means another window asked for one particular pass.
    if (CallFrom != 0) {
        // A drill-down: the rights of the window's module, and the one pass.
        takeOwnRights(QStringLiteral("frmNewProduction"));
        // The chosen Id narrows the year filter instead of replacing it, so an Id from another
        // year or document code finds no row.
        const SqlCond key(QStringLiteral("Id = ?"), {int(ValInt(ls().ViewSelectedId))});
        readNewest(Filter && key, KeyField);
    } else {
        readNewest(Filter, KeyField);
    }
    applyRights();
    showWeightButtons();

    // The indicator: settings from the main database, read with the opening;
    // the inward window keeps the slip heading's third line as it was.
    readAtOpening(CnMain(), m_poller->settingsRead(false));
    showOnline(AppEnv::internetConnected());

    afterOpening([this] {
        applyRights();
        editIfAllowed();
    });
    // This flag of the shared login state is set whatever the internet test answered; the pictures
    // do not depend on it.
    ls().IsOnline = true;
}

// The serial box comes first on the form, but onAdd disables it, so entry starts at the date.
QWidget* frmNewProduction::firstField() const { return txtDate; }

void frmNewProduction::Display(Recordset& r)
{
    // With no row the boxes and the remembered keys stay as they were.
    if (r.eof())
        return;
    auto key = [&](const char* field) { return int(ValInt(r.text(QLatin1String(field)))); };
    auto stored = [&](QComboBox* box, const char* field) { passes::showStoredText(box, r.text(QLatin1String(field))); };
    lblID->setText(r.text(QStringLiteral("Id")));
    txtInvNo->setText(r.text(QStringLiteral("srno")));
    txtDate->setText(dateText(r.value(QStringLiteral("Date"))));
    // The pass's own party, mine and material: the entries of its keys; a
    // key the local copy lacks shows the name the row keeps. The truck and
    // the place as typed.
    m_shown.clear();
    // Save asks m_shown before it looks at the lists. If the row holds party key 12 and the local
    // list no longer has it, an untouched box still saves 12 and not 0.
    m_shown.showKeyed(cmbPcode, key("PartyMid"), r.text(QStringLiteral("PartyName")));
    // The row keeps no mine name, so there is none to fall back on. mineChosen still accepts the
    // pass when the remembered key is above 0.
    m_shown.showKeyed(cmbMcode, key("MMid"), QString());
    m_shown.showKeyed(cmbIcode, key("Imid"), r.text(QStringLiteral("ItemName")));
    m_shown.showTyped(cmbTruckNo, key("VmCid"), r.text(QStringLiteral("VehicalNo")));
    m_shown.showTyped(cmbPlace, key("Placemid"), r.text(QStringLiteral("Place")));
    txtPassNo->setText(r.text(QStringLiteral("PassNo")));
    weighings().show(r);
    stored(cmbDriverName, "DriverName");
    txtLicNo->setText(r.text(QStringLiteral("licNo")));
    txtTransName->setText(r.text(QStringLiteral("transname")));
    stored(cmbVhlType, "VhlType");
    stored(cmbDelDist, "DelDist");
    stored(cmbDelVillage, "DelVillage");
    stored(cmbTaluka, "DelTaluka");
    stored(cmbSSPRange, "SSPRANGE");
    txtSSPNo->setText(r.text(QStringLiteral("SSPNo")));
    // Shown through Decimal, the type Save reads the box back into.
    txtTotalKM->setText(Decimal::fromVariant(r.value(QStringLiteral("totalkm"))).toString());
}

passes::WeighingBoxes frmNewProduction::weighings() const
{
    // All nine are QLineEdit pointers matched by position, so two swapped entries would still
    // compile and put a figure or a date in the wrong box. The set is built on each call and is
    // usable only after buildForm.
    return {txtGWT, txtTWT, txtNWT, txtPassTon, txtBTqty, txtGDate, txtGTime, txtTDate, txtTTime};
}

// Besides answering the poller, this test keeps the pictures current. As it is asked about every
// 2000 ms, a connection lost just after one test shows as lost only at the next.
bool frmNewProduction::readerGate()
{
    const bool online = AppEnv::internetConnected();
    showOnline(online);
    return online;
}

bool frmNewProduction::readerTick()
{
    // Asks at once instead of waiting for the poller's interval. onAdd calls this so that a new
    // pass starts with a current picture and, when connected, a tick of the reader.
    const bool online = readerGate();
    if (online)
        m_poller->tick();
    return online;
}

void frmNewProduction::showOnline(bool online)
{
    // After the first call exactly one of the two pictures is set visible.
    ImgThumUp->setVisible(online);
    ImgThumDwn->setVisible(!online);
}

bool frmNewProduction::eventFilter(QObject* watched, QEvent* e)
{
    // An editable QComboBox takes the focus on behalf of its line edit, so the typed keys reach
    // the combo box itself and can be caught here.
    const bool truck = watched == cmbTruckNo;
    if (truck && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Returning true keeps the key from the box. In Browse nothing may be added, and F3 goes
        // on to the base class.
        if (k->key() == Qt::Key_F3 && Mode != Browse) {
            entry().OnLineAdd(QStringLiteral("frmVehicleMastIn"), cmbTruckNo);
            return true;
        }
    }
    // The lookup waits for the release because by then the box has taken the character: pressing M
    // puts M in the box, and openTruckLookup hands that text on as its starting point. A held key
    // also sends releases marked as auto-repeat; skipping them leaves only the real one to open
    // the lookup. The event is not consumed.
    if (truck && e->type() == QEvent::KeyRelease) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (Mode != Browse && !k->isAutoRepeat() && !passes::keyKeepsTruckLookupShut(k->key()))
            openTruckLookup();
    }
    return EntryWindow::eventFilter(watched, e);
}

void frmNewProduction::closeEvent(QCloseEvent* e)
{
    // The port is let go with the window.
    m_poller->stop();
    // The poller is stopped before the base class handles the closing.
    EntryWindow::closeEvent(e);
}
