#include "ReportWindow.h"

#include "ReportControls.h"
#include "ReportDetail.h"
#include "ReportRender.h"

#include "core/LoginState.h"
#include "core/contracts/DrillDown.h"
#include "core/contracts/GridOutput.h"
#include "core/entry/BoxFeed.h"
#include "core/entry/WaitCursor.h"
#include "core/routines/ComboAutoComplete.h"
#include "core/routines/DataChecks.h"
#include "core/routines/Dates.h"
#include "core/routines/Validation.h"
#include "core/work/LongWork.h"
#include "platform/Connection.h"
#include "platform/ProgramIcon.h"
#include "platform/PushButton.h"
#include "platform/SettingWrites.h"
#include "platform/TypedText.h"
#include "platform/Ui.h"
#include "platform/WindowHandlers.h"
#include "platform/grid/Grid.h"
#include "report_output/gridformat/GridLayout.h"
#include "report_output/gridprint/GridPrint.h"
#include "report_output/settings/ReportSettings.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFocusEvent>
#include <QFontInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

namespace reports {

namespace {

QLineEdit* dateBox(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setInputMask(QStringLiteral("99-99-9999"));
    e->setMaximumWidth(110);
    return e;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new PushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// A focus change that a person made (not a message box or a pop-up taking it).
bool leftByUser(QEvent* e)
{
    if (e->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
    return why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason;
}

} // namespace

QString periodText(const QDate& from, const QDate& to) { return FormatDate(from) + QStringLiteral(" to ") + FormatDate(to); }

QString ReportRun::periodText() const { return reports::periodText(from, to); }

ReportWindow::ReportWindow(ReportDescription desc, QWidget* parent) : QWidget(parent), m_desc(std::move(desc))
{
    m_book = m_desc.book;
    setObjectName(m_desc.key);
    setWindowTitle(m_desc.caption);
    setWindowIcon(ProgramIcon::icon());
    if (m_desc.backColor.isValid()) {
        QPalette p = palette();
        p.setColor(QPalette::Window, m_desc.backColor);
        setPalette(p);
        setAutoFillBackground(true);
    }
    buildControls();
    setupGrid();
    m_boxes = new entry::BoxFeed(this);
    connect(m_boxes, &entry::BoxFeed::ended, this, [this](bool ok) {
        if (!ok) { // read again by the next run, or as the period boxes are left
            m_filledFor = {};
            m_shownAsRead.clear();
            m_openingLists.clear();
        }
    });
}

// A window destroyed without closing (the program's end) keeps its period
// and tells nothing.
ReportWindow::~ReportWindow() { savePeriod(false); }

void ReportWindow::buildControls()
{
    auto* top = new QGridLayout;
    txtFDate = dateBox(this, "txtFDate");
    txtTDate = dateBox(this, "txtTDate");
    top->addWidget(new QLabel(m_desc.fromLabel, this), 0, 0);
    top->addWidget(txtFDate, 0, 1);
    top->addWidget(new QLabel(m_desc.toLabel, this), 1, 0);
    top->addWidget(txtTDate, 1, 1);
    txtTDate->installEventFilter(this);
    if (m_desc.datesCheckedOnLeave)
        txtFDate->installEventFilter(this);

    // Filters three to a line, after the period boxes.
    const QColor lightBack(228, 252, 254);
    for (int i = 0; i < m_desc.filters.size(); ++i) {
        const FilterDef& f = m_desc.filters[i];
        auto* combo = new QComboBox(this);
        combo->setObjectName(f.name);
        combo->setEditable(true);
        combo->setMinimumWidth(160);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems(f.entries);
        combo->setCurrentIndex(-1);
        if (f.completes)
            installComboAutoComplete(combo);
        else
            combo->setCompleter(nullptr); // a plain box: what is typed stays
        if (f.code)
            keepsNoInvisibleMarks(combo);
        QPalette p = combo->palette();
        p.setColor(QPalette::Base, f.backColour.isValid() ? f.backColour : lightBack);
        if (f.textColour.isValid())
            p.setColor(QPalette::Text, f.textColour);
        combo->setPalette(p);
        combo->setToolTip(f.toolTip);
        auto* label = new QLabel(f.label, this);
        if (!f.labelName.isEmpty())
            label->setObjectName(f.labelName);
        if (f.textColour.isValid()) {
            QPalette lp = label->palette();
            lp.setColor(QPalette::WindowText, f.textColour);
            label->setPalette(lp);
        }
        label->setBuddy(combo);
        top->addWidget(label, i / 3, 2 + 2 * (i % 3));
        top->addWidget(combo, i / 3, 3 + 2 * (i % 3));
        m_filters.insert(f.name, combo);
        m_labels.insert(f.name, label);
        if (f.runsOnChoice)
            connect(combo, &QComboBox::activated, this, [this] { showReport(); });
        if (f.name == QLatin1String("cmbParty") || !f.emptyNote.isEmpty() || !f.leaveHeading.isEmpty())
            combo->installEventFilter(this);
    }
    int extraRow = (int(m_desc.filters.size()) + 2) / 3;
    extraRow = std::max(extraRow, 2);
    auto* options = new QHBoxLayout;
    m_controls = new ReportControls(
        m_desc.controls, this, options, top, 8, extraRow + 1, [this]() -> Connection& { return dataConnection(); },
        [this] {
            FillScope scope;
            scope.from = ParseDate(txtFDate->text());
            scope.to = ParseDate(txtTDate->text());
            scope.book = m_book;
            scope.yearCode = ls().YearCode;
            scope.server = dataConnection().isOpen() && dataConnection().dialect().isPg();
            return scope;
        });
    options->addStretch(1);
    top->addLayout(options, extraRow, 0, 1, 8);
    connect(m_controls, &ReportControls::ticksTaken, this, &ReportWindow::takeEntries);

    auto headingLabel = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        QFont f(QStringLiteral("Verdana"));
        f.setPointSizeF(9.75);
        f.setBold(true);
        l->setFont(f);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, QColor(0, 128, 0));
        l->setPalette(p);
        return l;
    };
    // A heading label's own font and alignment, where the report designs it.
    const auto ownLook = [](QLabel* l, const QString& family, double size, Qt::Alignment align, QFont::StyleHint hint) {
        if (!family.isEmpty()) {
            QFont f(family);
            f.setStyleHint(hint);
            f.setPointSizeF(size > 0 ? size : 9.75);
            f.setBold(true);
            l->setFont(f);
        }
        if (align)
            l->setAlignment(align);
    };
    lblHead = headingLabel("lblHead");
    ownLook(lblHead, m_desc.headFontFamily, m_desc.headFontSize, m_desc.headAlignment, QFont::SansSerif);
    lblName = headingLabel("lblName");
    ownLook(lblName, m_desc.nameFontFamily, m_desc.nameFontSize, m_desc.nameAlignment, QFont::Serif);
    lblName->setVisible(m_desc.nameLabel);
    if (m_desc.headingBorders)
        for (QLabel* l : {lblHead, lblName})
            l->setFrameShape(QFrame::Box);

    grdReport = new Grid(this);
    grdReport->setObjectName(QStringLiteral("grdReport"));

    fraControls = new QWidget(this);
    fraControls->setObjectName(QStringLiteral("fraControls"));
    cmdDetail = button(m_desc.detailApart ? this : fraControls, "cmdDetail",
                       m_desc.detailCaption.isEmpty() ? QStringLiteral("&Detail") : m_desc.detailCaption);
    cmdPrint = button(fraControls, "cmdPrint", QStringLiteral("&Print"));
    cmdExport = button(fraControls, "cmdExport", QStringLiteral("&Export"));
    cmdGrdFormat = button(fraControls, "cmdGrdFormat",
                          m_desc.formatKey ? QStringLiteral("Grid &Format") : QStringLiteral("Grid Format"));
    cmdExit = button(fraControls, "cmdExit", QStringLiteral("E&xit"));
    if (m_desc.buttonsBack.isValid()) {
        QPalette p = fraControls->palette();
        p.setColor(QPalette::Window, m_desc.buttonsBack);
        fraControls->setPalette(p);
        fraControls->setAutoFillBackground(true);
    }
    auto* buttons = new QHBoxLayout(fraControls);
    buttons->setContentsMargins(0, 0, 0, 0);
    if (m_desc.detailApart)
        options->insertWidget(options->count() - 1, cmdDetail); // before the line's stretch
    else
        buttons->addWidget(cmdDetail);
    for (QPushButton* b : {cmdPrint, cmdExport, cmdGrdFormat, cmdExit})
        buttons->addWidget(b);
    // The step of a Detail, an export or a print while it runs.
    std::tie(lblProgress, pb) = work::makeProgressWidgets(this, false);

    auto* foot = new QHBoxLayout;
    foot->addWidget(fraControls);
    foot->addWidget(pb);
    foot->addWidget(lblProgress);
    foot->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lblHead);
    layout->addWidget(lblName);
    layout->addWidget(grdReport, 1);
    layout->addLayout(foot);

    connect(cmdDetail, &QPushButton::clicked, this, [this] { showReport(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { outputRequest(int(contracts::GridOutput::Print)); });
    connect(cmdExport, &QPushButton::clicked, this, [this] { outputRequest(int(contracts::GridOutput::Export)); });
    connect(cmdGrdFormat, &QPushButton::clicked, this, [this] { outputRequest(int(contracts::GridOutput::Format)); });
    connect(cmdExit, &QPushButton::clicked, this, [this] {
        if (m_work && m_work->running())
            return; // Exit is Cancel while a Detail, an export or a print runs
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->close();
        else
            close();
    });
}

void ReportWindow::applyColumns(const QList<Column>& columns)
{
    const int cols = int(columns.size());
    if (grdReport->cols() != cols)
        grdReport->setCols(cols);
    GridModel* m = grdReport->gridModel();
    for (int c = 0; c < cols; ++c) {
        const Column& col = columns[c];
        grdReport->setTextMatrix(0, c, col.caption);
        grdReport->setColWidthTwips(c, col.width);
        m->setAlignment(c, columnAlignment(col.align));
        if (col.headBack.isValid())
            m->setBackColor(0, c, col.headBack);
    }
    // A shown column is at least as wide as its heading in the screen's font.
    const QHeaderView* header = grdReport->horizontalHeader();
    const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int c = 0; c < cols; ++c) {
        if (columns[c].width <= 0)
            continue;
        const int needs = header->fontMetrics().horizontalAdvance(columns[c].caption) + margin;
        if (grdReport->colWidth(c) < needs)
            grdReport->setColWidth(c, needs);
    }
}

void ReportWindow::setupGrid()
{
    grdReport->setFixedRows(1);
    applyColumns(m_desc.columns);
    grdReport->setToolTip(QStringLiteral("Ctrl-P For Grid Printing"));
    if (m_desc.gridKeys) {
        if (m_desc.enterAction)
            connect(grdReport, &Grid::returnPressed, this, [this] { m_desc.enterAction(*this); });
        else
            connect(grdReport, &Grid::returnPressed, this, &ReportWindow::drillDown);
        connect(grdReport, &Grid::cellDoubleClicked, this, [this](int, int) { drillDown(); });
    }
    if (m_desc.gridKeys || !m_desc.keyPrint.docName.isEmpty())
        connect(grdReport, &Grid::keyDown, this, &ReportWindow::gridKey);
}

void ReportWindow::take(const contracts::ReportBookRequest& request)
{
    if (!request.book.isEmpty())
        m_book = request.book;
}

Connection& ReportWindow::dataConnection() const { return m_desc.localData ? CnLocal() : CnYear(); }

void ReportWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (m_loaded)
        return;
    load();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        sub->showMaximized();
        if (m_desc.maximiseOnActivate)
            connect(sub, &QMdiSubWindow::windowStateChanged, this, [sub](Qt::WindowStates was, Qt::WindowStates now) {
                if ((now & Qt::WindowActive) && !(was & Qt::WindowActive) && !(now & Qt::WindowMaximized))
                    sub->showMaximized();
            });
    } else if (isWindow()) {
        setWindowState(windowState() | Qt::WindowMaximized);
    }
}

bool ReportWindow::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate && m_desc.maximiseOnActivate && isWindow() && !isMaximized())
        setWindowState(windowState() | Qt::WindowMaximized);
    return QWidget::event(e);
}

void ReportWindow::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    const LoginState& s = ls();
    for (const FilterDef& f : m_desc.filters) {
        const bool hidden = !f.hiddenForBook.isEmpty() && f.hiddenForBook == m_book;
        m_filters.value(f.name)->setVisible(!hidden);
        m_labels.value(f.name)->setVisible(!hidden);
    }
    // The financial year first; the saved period over it.
    const QDate today = QDate::currentDate();
    txtFDate->setText(FormatDate(s.FinYearFrom2.isValid() ? s.FinYearFrom2 : today));
    txtTDate->setText(FormatDate(s.FinYearTo2.isValid() ? s.FinYearTo2 : today));
    for (const FilterDef& f : m_desc.filters)
        if (f.fill)
            m_openingLists.insert(f.name);
    if (m_desc.keepsPeriod && CnYear().isOpen()) {
        // The lists follow the period: they are read once it is in. A date
        // typed meanwhile stays.
        m_periodComing = true;
        const QString shownFrom = txtFDate->text(), shownTo = txtTDate->text();
        report_output::readPeriodAsWindowOpens(
            *m_boxes, m_desc.key, s.FinYearFrom, s.FinYearTo,
            [this, shownFrom, shownTo](const QDate& from, const QDate& to) {
                m_periodComing = false;
                if (txtFDate->text() == shownFrom && txtTDate->text() == shownTo) {
                    txtFDate->setText(FormatDate(from));
                    txtTDate->setText(FormatDate(to));
                }
                fillOpeningLists();
            },
            m_desc.periodHeadingSizes);
    } else {
        fillOpeningLists();
    }
    m_controls->showForMode(s.SuperSupervisorMode, s.CompanyBusinessType);
    if (!m_desc.openingHead.isEmpty())
        lblHead->setText(m_desc.openingHead);
    if (!m_desc.openingName.isEmpty())
        lblName->setText(m_desc.openingName);
    applyHeadingLook();
}

void ReportWindow::fillOpeningLists()
{
    fillFilters([](const FilterDef&) { return true; }, 0);
    if (dataConnection().isOpen())
        m_controls->fillOpeningLists();
}

void ReportWindow::fillFilters(const std::function<bool(const FilterDef&)>& which, qint64 party)
{
    FillScope scope;
    scope.from = ParseDate(txtFDate->text());
    scope.to = ParseDate(txtTDate->text());
    scope.book = m_book;
    scope.yearCode = ls().YearCode;
    Connection& cn = dataConnection();
    if (!cn.isOpen())
        return;
    scope.server = cn.dialect().isPg();
    m_filledFor = {scope.from, scope.to, party};
    QList<entry::BoxFeed::List> lists;
    for (const FilterDef& f : m_desc.filters) {
        if (!f.fill || !which(f))
            continue;
        QComboBox* combo = m_filters.value(f.name);
        // What the box shows now is what the report's rules keep; a read
        // still under way keeps what it began with.
        if (!m_shownAsRead.contains(f.name))
            m_shownAsRead.insert(f.name, {combo->currentText(), combo->currentIndex()});
        scope.party = f.refills ? party : 0;
        lists.push_back({combo, f.fill(scope), f.keyColumn,
                         [this, name = f.name](const entry::BoxFeed::Shown& before) {
                             for (const FilterDef& filter : std::as_const(m_desc.filters))
                                 if (filter.name == name)
                                     filterFilled(filter, before.text, before.index);
                         }});
    }
    if (!lists.isEmpty())
        m_boxes->start(cn, lists);
}

void ReportWindow::filterFilled(const FilterDef& f, const QString& before, int beforeIndex)
{
    QComboBox* combo = m_filters.value(f.name);
    // A list read again after its read failed keeps what the box shows.
    const bool readAgain = !m_shownAsRead.contains(f.name);
    const auto [began, beganIndex] = m_shownAsRead.take(f.name);
    if (m_openingLists.remove(f.name) && f.firstChosenOnOpening && before.isEmpty() && combo->count() > 0) {
        combo->setCurrentIndex(0);
        return;
    }
    if ((readAgain && !before.isEmpty()) || (!readAgain && (before != began || beforeIndex != beganIndex))) {
        // Typed or chosen while the list was read: as the clerk left it.
        const int at = before.isEmpty() ? -1 : combo->findText(before, Qt::MatchExactly);
        combo->setCurrentIndex(at);
        if (at >= 0)
            return;
        combo->setEditText(before);
        int key = 0;
        if (f.completes)
            ComboAutoComplete(combo, key, true);
        return;
    }
    // A list that refills for a party starts empty again; any other keeps
    // its choice while the choice is still listed (or its text, where the
    // report keeps the texts).
    const QString kept = m_desc.refillKeepsTexts               ? before
                         : f.refills || beforeIndex < 0 ? QString()
                                                        : before;
    int at = kept.isEmpty() ? -1 : combo->findText(kept, Qt::MatchExactly);
    if (at < 0 && f.firstChosen && combo->count() > 0)
        at = 0;
    combo->setCurrentIndex(at);
    if (at < 0)
        combo->setEditText(m_desc.refillKeepsTexts ? kept : QString());
}

bool ReportWindow::listsComing() const { return m_controls->filling() || m_boxes->running(); }

bool ReportWindow::listsFailed() const { return m_boxes->failed() || m_controls->failed(); }

bool ReportWindow::afterLists(std::function<void()> then, std::function<void()> notDone)
{
    if (!listsComing() && !listsFailed()) {
        then();
        return true;
    }
    if (m_afterLists)
        return false; // one waits already
    m_afterLists = std::move(then);
    m_listsNotRead = std::move(notDone);
    lblProgress->setText(QStringLiteral("Reading the lists"));
    lblProgress->show();
    waitForLists();
    return true;
}

void ReportWindow::waitForLists()
{
    if (!m_afterLists)
        return;
    const auto notRead = [this] {
        lblProgress->hide();
        m_afterLists = nullptr;
        if (auto notDone = std::exchange(m_listsNotRead, nullptr))
            notDone();
    };
    // The filter lists, then the tick lists, each read again where its read
    // failed; a list that cannot be read runs nothing.
    if (m_boxes->running() || m_boxes->failed()) {
        m_boxes->whenRead([this] { waitForLists(); }, notRead);
        return;
    }
    if (m_controls->filling() || m_controls->failed()) {
        m_controls->whenFilled([this] { waitForLists(); }, notRead);
        return;
    }
    lblProgress->hide();
    m_listsNotRead = nullptr;
    std::exchange(m_afterLists, nullptr)();
}

qint64 ReportWindow::keyOf(const QComboBox* combo) const
{
    const int i = combo ? combo->currentIndex() : -1;
    if (i < 0 || combo->currentText() != combo->itemText(i))
        return 0; // a typed text that chose no entry is no filter
    return combo->itemData(i).toLongLong();
}

bool ReportWindow::periodOk()
{
    // Without a financial year (the offline mode) any date will do.
    const bool checkYear = ls().FinYearFrom.isValid();
    for (QLineEdit* box : {txtFDate, txtTDate}) {
        // Told as it was left, and the focus still in it: the click that
        // left it tells nothing more.
        if (box == m_toldBox && box->hasFocus() && box->text() == m_toldText)
            return false;
        if (!IsValidDate(box, checkYear))
            return false;
    }
    return true;
}

bool ReportWindow::dateLeftOk(QLineEdit* box)
{
    m_toldBox = nullptr;
    if (IsValidDate(box, ls().FinYearFrom.isValid()))
        return true;
    m_toldBox = box;
    m_toldText = box->text();
    return false;
}

bool ReportWindow::eventFilter(QObject* watched, QEvent* event)
{
    // While a work holds its controls the focus they hand on as they are
    // disabled is no box left by the user; nor is the focus a closing
    // window hands on.
    if (handlers::held(this) || !handlers::shown(this))
        return QWidget::eventFilter(watched, event);
    if (m_desc.datesCheckedOnLeave && (watched == txtFDate || watched == txtTDate) && leftByUser(event)
        && !dateLeftOk(static_cast<QLineEdit*>(watched)))
        return QWidget::eventFilter(watched, event);
    const QComboBox* party = m_filters.value(QStringLiteral("cmbParty"));
    if (watched == party && event->type() == QEvent::FocusIn)
        m_partyEntered = true;
    if (watched == txtTDate && leftByUser(event)) {
        refillFilters(0, false); // a new period: the lists of the whole period
    } else if (watched == party && leftByUser(event)) {
        // Only a box the user was in is left (a date box taking the focus
        // back hands it on without entering it).
        if (std::exchange(m_partyEntered, false) && m_desc.partyLeave != ReportDescription::PartyLeave::Nothing)
            if (const std::optional<qint64> key = partyOfBox(party)) // the party's entries
                refillFilters(*key, true);
    }
    if (leftByUser(event)) {
        for (const FilterDef& f : m_desc.filters) {
            const QComboBox* combo = m_filters.value(f.name);
            if (watched != combo)
                continue;
            if (!f.emptyNote.isEmpty() && combo->currentText().isEmpty())
                Ui::MsgBox(f.emptyNote, Ui::Icon::Critical, Ui::Buttons::Ok, f.emptyNoteTitle);
            if (!f.leaveHeading.isEmpty())
                lblHead->setText(f.leaveHeading + combo->currentText());
        }
    }
    return QWidget::eventFilter(watched, event);
}

std::optional<qint64> ReportWindow::partyOfBox(const QComboBox* party) const
{
    const qint64 key = keyOf(party);
    const QString name = party->currentText();
    if (key != 0 || name.isEmpty() || m_desc.partyLeave != ReportDescription::PartyLeave::RefillUnchecked)
        return key;
    // A typed name: the party of that name; none gives lists with nothing.
    // A name that could not be looked for leaves the lists as they are.
    bool ok = false;
    Connection& cn = dataConnection();
    const QVariant id = cn.scalar(QStringLiteral("SELECT MIN(Id) FROM PartyMaster WHERE Name = ?"), {name}, &ok);
    if (!ok) {
        Ui::MsgBox(QStringLiteral("The party could not be read.\n") + cn.errorText(), Ui::Icon::Critical);
        return std::nullopt;
    }
    return id.isNull() ? -1 : id.toLongLong();
}

bool ReportWindow::refillChecked(bool partyLeft)
{
    using Checks = ReportDescription::PeriodChecks;
    if (partyLeft ? m_desc.partyLeave == ReportDescription::PartyLeave::RefillUnchecked
                  : m_desc.periodChecks == Checks::None)
        return true;
    if (m_desc.internetCheck && (partyLeft || m_desc.periodChecks != Checks::Dates) && !CheckInternetConnection())
        return false;
    if (!partyLeft && m_desc.periodChecks == Checks::ConnectionAndToDate)
        return dateLeftOk(txtTDate);
    if (m_desc.datesCheckedOnLeave) {
        // Each date box has told about its own date when it was left.
        const QDate from = ParseDate(txtFDate->text()), to = ParseDate(txtTDate->text());
        const LoginState& s = ls();
        return from.isValid() && to.isValid()
               && !(s.FinYearFrom.isValid() && (from < s.FinYearFrom || to > s.FinYearTo));
    }
    return dateLeftOk(txtFDate) && dateLeftOk(txtTDate);
}

void ReportWindow::refillFilters(qint64 party, bool partyLeft)
{
    // The lists stand as filled while the period and the party stay; a new
    // period fills every list again, a party only the lists that refill.
    const FilledFor now{ParseDate(txtFDate->text()), ParseDate(txtTDate->text()), party};
    if (now == m_filledFor || !m_desc.listsFollowPeriod)
        return;
    // Leaving the party box refills only the lists that follow the party,
    // for the period the boxes hold; the others wait for the to-date box.
    const bool newPeriod = !partyLeft && (now.from != m_filledFor.from || now.to != m_filledFor.to);
    const auto which = [newPeriod](const FilterDef& f) { return f.refills || newPeriod; };
    if (!std::any_of(m_desc.filters.cbegin(), m_desc.filters.cend(), [&](const FilterDef& f) { return f.fill && which(f); }))
        return;
    if (!refillChecked(partyLeft))
        return;
    const FilledFor was = m_filledFor;
    fillFilters(which, party);
    if (partyLeft && m_filledFor.from.isValid()) {
        m_filledFor.from = was.from;
        m_filledFor.to = was.to;
    }
    if (newPeriod)
        m_controls->fillPeriodLists();
}

void ReportWindow::takeEntries(const QString& filter, const QStringList& texts, const QVariantList& keys,
                               const QString& cleared)
{
    QComboBox* combo = m_filters.value(filter);
    if (!combo)
        return;
    combo->clear();
    for (int i = 0; i < texts.size(); ++i)
        combo->addItem(texts[i], keys.value(i));
    combo->setCurrentIndex(texts.isEmpty() ? -1 : 0);
    if (texts.isEmpty())
        combo->setEditText(QString());
    if (QComboBox* other = m_filters.value(cleared); other && !texts.isEmpty()) {
        other->setCurrentIndex(-1);
        other->setEditText(QString());
    }
}

ReportRun ReportWindow::currentRun() const
{
    ReportRun run;
    run.cn = &dataConnection();
    const LoginState& login = ls();
    run.yearCode = login.YearCode;
    run.companyCode = login.CompanyCode;
    run.businessType = login.CompanyBusinessType;
    run.supervisor = login.SuperSupervisorMode;
    run.book = m_book;
    run.from = ParseDate(txtFDate->text());
    run.to = ParseDate(txtTDate->text());
    for (const FilterDef& f : m_desc.filters) {
        if (!f.hiddenForBook.isEmpty() && f.hiddenForBook == m_book)
            continue;
        const QComboBox* combo = m_filters.value(f.name);
        if (!f.keyColumn.isEmpty())
            run.keys.insert(f.name, keyOf(combo));
        if (const int i = combo->currentIndex(); i >= 0 && combo->currentText() == combo->itemText(i))
            run.chosen.insert(f.name);
        // keyed filters too: their text names the choice in headings and file names
        run.texts.insert(f.name, f.trimmed ? combo->currentText().trimmed() : combo->currentText());
    }
    run.options = m_controls->values();
    return run;
}

void ReportWindow::showReport(std::function<void(bool made)> then)
{
    runReport(m_desc.designOnDetail, std::move(then));
}

void ReportWindow::setSidePanel(QWidget* panel, int gridStretch, int panelStretch, QWidget* overGrid)
{
    auto* box = qobject_cast<QBoxLayout*>(layout());
    if (!box || !panel)
        return;
    // The headings stay over the grid, as wide as it; the panel starts at
    // the grid's top, with what stands over it beside the headings.
    const int at = box->indexOf(lblHead);
    for (QWidget* w : std::initializer_list<QWidget*>{lblHead, lblName, grdReport})
        box->removeWidget(w);
    auto* area = new QGridLayout;
    area->addWidget(lblHead, 0, 0);
    area->addWidget(lblName, 1, 0);
    area->addWidget(grdReport, 2, 0);
    if (overGrid)
        area->addWidget(overGrid, 0, 1, 2, 1, Qt::AlignLeft | Qt::AlignBottom);
    area->addWidget(panel, 2, 1);
    area->setColumnStretch(0, gridStretch);
    area->setColumnStretch(1, panelStretch);
    area->setRowStretch(2, 1);
    box->insertLayout(at, area, 1);
}

void ReportWindow::runReport(bool applyDesign, std::function<void(bool made)> then)
{
    const auto stopped = [&then] {
        if (then)
            then(false);
    };
    if (m_work && m_work->running())
        return stopped(); // one work at a time
    if (listsComing() || listsFailed()) {
        // A run reads the lists' choices and ticks whole: it begins once
        // every list being read has its entries in (the ticks kept from
        // before, a tick of every entry asked meanwhile; a choice made
        // meanwhile kept), a list whose read failed read again first. When
        // they cannot be read it runs nothing (told).
        auto waiting = std::make_shared<std::function<void(bool)>>(std::move(then));
        const auto notRun = [waiting] {
            if (*waiting)
                (*waiting)(false);
        };
        if (!afterLists([this, applyDesign, waiting] { runReport(applyDesign, std::move(*waiting)); }, notRun))
            notRun(); // one waits already
        return;
    }
    if (m_desc.internetCheck && !CheckInternetConnection())
        return stopped();
    if (m_desc.accepts && !m_desc.accepts(currentRun()))
        return stopped();
    if (!periodOk())
        return stopped();
    const ReportRun run = currentRun();
    // The headings as they were, for a run that is cancelled.
    struct Shown {
        QString text;
        QFont font;
    };
    const Shown head{lblHead->text(), lblHead->font()}, name{lblName->text(), lblName->font()};
    const auto showHeadings = [this, &run] {
        const Headings h = m_desc.headings ? m_desc.headings(run) : Headings{};
        lblHead->setText(h.head);
        lblName->setText(h.name);
    };
    if (m_desc.headingsBeforeRefusal) {
        showHeadings();
        applyHeadingLook();
    }
    if (m_desc.refuse) {
        if (const auto no = m_desc.refuse(run)) {
            Ui::MsgBox(no->text, no->icon, Ui::Buttons::Ok, no->title);
            if (QComboBox* box = m_filters.value(no->focus))
                box->setFocus();
            return stopped();
        }
    }
    if (!m_desc.headingsBeforeRefusal)
        showHeadings();
    // The rows are made on the long work's thread into a model apart; the
    // grid shows what it showed until the run has ended.
    auto rows = std::make_shared<GridModel>();
    rows->copyShape(*grdReport->gridModel());
    const auto shown = [this, rows, run, head, name, then](DetailRead& read) {
        if (read.outcome != work::LongWork::Outcome::Done) {
            for (const auto& [label, was] : {std::pair{lblHead, head}, std::pair{lblName, name}}) {
                label->setText(was.text);
                label->setFont(was.font);
            }
            if (read.outcome == work::LongWork::Outcome::NoConnection)
                Ui::MsgBox(QStringLiteral("The report could not be made.\n") + read.error, Ui::Icon::Critical);
            if (then)
                then(false);
            return;
        }
        const bool made = showRows(read, *rows, run);
        if (then)
            then(made);
    };
    if (!readDetail(longWork(), m_desc.build, run, m_desc.localData, int(m_desc.columns.size()), rows, shown,
                    besideReport(run), applyDesign && CnYear().isOpen() ? layoutKey() : QString()))
        stopped();
    else if (!then)
        longWork().endsApartFromTheStation(); // the rows and their design read by the work
}

void ReportWindow::runReportForPrint(bool applyDesign)
{
    // The print asks for an entry's rows from its own work on the window's
    // thread (work::LongWork::runHere) and goes on with them: it waits for
    // this Detail, the events of every window handled meanwhile, so another
    // window's work that ends is shown at once. Cancel of the print cancels
    // the Detail.
    QEventLoop wait;
    auto ended = std::make_shared<bool>(false);
    runReport(applyDesign, [ended, waiting = QPointer<QEventLoop>(&wait)](bool) {
        *ended = true;
        if (waiting)
            waiting->quit();
    });
    if (*ended)
        return;
    QTimer look;
    const work::Progress* print = work::Progress::current();
    connect(&look, &QTimer::timeout, this, [this, print] {
        if (print && print->cancelled() && m_work)
            m_work->cancel();
    });
    look.start(50);
    wait.exec();
}

bool ReportWindow::showRows(DetailRead& read, GridModel& rows, const ReportRun& run)
{
    WaitCursor wait;
    read.table.keepShown();
    grdReport->gridModel()->swapContents(rows);
    // The rows shown before (a year's, at the next Detail) are let go on a
    // thread of their own, never here.
    auto before = std::make_shared<GridModel>();
    before->swapContents(rows);
    work::letGoApart(std::move(before));
    if (!read.table.madeColumns().isEmpty())
        applyColumns(read.table.madeColumns());
    bool ok = read.ok;
    QString error = read.error;
    // The columns are sized to the rows once, after the design and the
    // run's font, from the longest texts the work found.
    const bool runFont = !m_desc.runFontFamily.isEmpty();
    const Grid::LongestTexts longest(*grdReport, read.longest);
    // The saved column design, read by the Detail's work.
    if (read.design) {
        report_output::putGridLayout(*grdReport, *read.design, CnYear(), layoutKey(), !m_desc.sizeColumns);
        if (!read.design->ok && ok) {
            ok = false;
            error = read.design->error;
        }
    }
    if (m_desc.sizeColumns && !runFont)
        grdReport->autoSize();
    if (m_desc.columnsShown) {
        const QHash<int, bool> shown = m_desc.columnsShown(run);
        for (auto it = shown.cbegin(); it != shown.cend(); ++it)
            grdReport->setColHidden(it.key(), !it.value());
    }
    applyHeadingLook();
    if (runFont) {
        QFont f(m_desc.runFontFamily);
        if (m_desc.runFontSize > 0)
            f.setPointSizeF(m_desc.runFontSize);
        grdReport->setFont(f);
        if (m_desc.sizeColumns)
            grdReport->autoSize();
    }
    if (!ok)
        Ui::MsgBox(QStringLiteral("The report could not be made.\n") + error, Ui::Icon::Critical);
    else
        reportShown();
    return ok;
}

void ReportWindow::applyHeadingLook()
{
    if (!m_desc.headingLabels)
        return;
    for (QLabel* l : {lblHead, lblName}) {
        if (l->text().isEmpty() && !(l == lblHead && m_desc.headLookWhenEmpty))
            continue;
        if (l == lblName && !m_desc.nameFontFamily.isEmpty())
            continue; // it keeps its own look
        double size = grdReport->font().pointSizeF();
        if (size <= 0)
            size = QFontInfo(grdReport->font()).pointSizeF();
        QFont f = l->font();
        f.setPointSizeF(size + 1);
        f.setBold(true);
        l->setFont(f);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
}

work::LongWork& ReportWindow::longWork()
{
    if (!m_work) {
        m_work = new work::LongWork(this);
        m_work->showOn(lblProgress, pb, cmdExit);
    }
    return *m_work;
}

void ReportWindow::outputRequest(int which)
{
    if (contracts::GridOutput(which) == contracts::GridOutput::Export && m_desc.exportAction) {
        m_desc.exportAction(*this);
        return;
    }
    // Printing entry after entry takes the entries' list whole.
    if (contracts::GridOutput(which) == contracts::GridOutput::Print && !m_desc.entriesFilter.isEmpty()
        && (listsComing() || listsFailed())) {
        afterLists([this, which] { outputRequest(which); });
        return;
    }
    if (contracts::GridOutput(which) == contracts::GridOutput::Print && m_desc.detailBeforePrint) {
        runReport(false, [this, which](bool made) {
            if (made)
                showOutput(which);
        });
        return;
    }
    showOutput(which);
}

void ReportWindow::showOutput(int which)
{
    const bool format = contracts::GridOutput(which) == contracts::GridOutput::Format;
    contracts::GridOutputRequest r;
    r.grid = shownGrid();
    r.report = format ? designKey() : m_desc.key;
    r.title = lblHead->text();
    const bool exporting = contracts::GridOutput(which) == contracts::GridOutput::Export;
    if (m_desc.nameOnPaper)
        r.parameter = lblName->text();
    if (m_desc.exportParameter && exporting)
        r.parameter = m_desc.exportParameter();
    if (m_desc.exportNameAsTitle && exporting) {
        r.title = lblName->text();
        r.parameter = lblHead->text();
    }
    if (m_desc.outputLines)
        r.parameters = m_desc.outputLines(currentRun(), exporting);
    r.print.continueNote = m_desc.continueNote;
    QComboBox* entries = which == int(contracts::GridOutput::Print) ? m_filters.value(m_desc.entriesFilter) : nullptr;
    const int shownEntry = entries ? entries->currentIndex() : -1;
    bool stepped = false;
    if (entries) {
        for (int i = 0; i < entries->count(); ++i)
            r.entries.names << entries->itemText(i);
        // While printing, a report that is run before the paper keeps the design as it stands.
        const bool design = m_desc.designOnDetail && !m_desc.detailBeforePrint;
        r.entries.select = [this, entries, &stepped, design](int i) {
            stepped = true;
            entries->setCurrentIndex(i);
            runReportForPrint(design);
        };
    }
    const bool shown = contracts::showGridOutput(contracts::GridOutput(which), r, this);
    if (stepped) { // the report shown before printing comes back
        entries->setCurrentIndex(shownEntry);
        showReport();
    }
    if (!shown || contracts::GridOutput(which) != contracts::GridOutput::Format)
        return;
    if (m_desc.afterFormat == ReportDescription::AfterFormat::RunAgain) {
        runReport(true);
        return;
    }
    // A changed column design shows at once on the rows already there.
    if (m_desc.afterFormat == ReportDescription::AfterFormat::ApplyDesign && CnYear().isOpen()) {
        QString error;
        if (!report_output::applyGridLayout(CnYear(), *shownGrid(), designKey(), &error, !m_desc.sizeColumns))
            Ui::MsgBox(QStringLiteral("The column design could not be applied.\n") + error, Ui::Icon::Critical);
        else if (m_desc.sizeColumns)
            shownGrid()->autoSize();
    }
}

void ReportWindow::gridKey(int key, Qt::KeyboardModifiers mods, bool& handled)
{
    const ReportDescription::KeyPrint& kp = m_desc.keyPrint;
    // Where the grid has the common keys, Ctrl-P stays the direct printing.
    const bool ctrlP = m_desc.gridKeys && (mods & Qt::ControlModifier);
    if (key == Qt::Key_P && !kp.docName.isEmpty() && !ctrlP && !(mods & ~(Qt::ShiftModifier | Qt::ControlModifier))) {
        handled = true;
        report_output::GridPrintJob job;
        job.docName = kp.docName;
        job.showDialog = true;
        job.orientation = 0; // as the printer dialog leaves it
        job.lrMargin = kp.lrMargin;
        job.tbMargin = kp.tbMargin;
        report_output::printGridInWork(
            longWork(), [&](QString* error) { return report_output::printGridOnPrinter(*grdReport, job, error); });
        return;
    }
    if (m_desc.gridKeys && key == Qt::Key_P && (mods & Qt::ControlModifier)) {
        handled = true;
        if (m_desc.directPrintFromFilledRow
            && (!grdReport->isDataRow(grdReport->row()) || grdReport->textMatrix(grdReport->row(), 0).isEmpty()))
            return;
        outputRequest(int(contracts::GridOutput::DirectPrint));
    }
}

void ReportWindow::drillDown()
{
    if (m_desc.drillCode.isEmpty() && !m_desc.drillCodeOf)
        return;
    using DrillRow = ReportDescription::DrillRow;
    if (m_desc.drillRow == DrillRow::MinimiseFirst) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->showMinimized();
        else if (isWindow())
            showMinimized();
    }
    const int r = grdReport->row();
    const GridModel* m = grdReport->gridModel();
    if (!grdReport->isDataRow(r) || !m->hasRowData(r) || m_desc.noDrillColumns.contains(grdReport->col()))
        return;
    const qint64 key = m->rowData(r);
    QString code = m_desc.drillCode;
    if (m_desc.drillCodeOf) {
        Connection& cn = dataConnection();
        const std::optional<QString> of = m_desc.drillCodeOf(cn, key);
        if (!of) { // no window opened on a guess
            Ui::MsgBox(QStringLiteral("The record could not be read.\n") + cn.errorText(), Ui::Icon::Critical);
            return;
        }
        code = *of;
    }
    if (code.isEmpty())
        return;
    const int topRow = grdReport->topRow();
    contracts::OpenVoucher({code, key});
    if (m_desc.drillRow == DrillRow::Plain || r >= grdReport->rows())
        return;
    // The row chosen is selected again across the grid.
    grdReport->setCurrentCell(r, 0);
    grdReport->selectionModel()->select(QItemSelection(m->cellIndex(r, 0), m->cellIndex(r, grdReport->cols() - 1)),
                                        QItemSelectionModel::ClearAndSelect);
    grdReport->setTopRow(m_desc.drillRow == DrillRow::ScrollToTop ? r : topRow);
}

void ReportWindow::savePeriod(bool tell)
{
    // A period not yet read keeps the one saved before.
    if (!m_desc.keepsPeriod || m_periodSaved || !m_loaded || m_periodComing || !CnYear().isOpen())
        return;
    m_periodSaved = true;
    const QDate from = ParseDate(txtFDate->text());
    const QDate to = ParseDate(txtTDate->text());
    if (!from.isValid() || !to.isValid())
        return; // a box without a date keeps the period saved before
    QString error;
    const bool saved = report_output::savePeriodAsWindowCloses(CnYear(), m_desc.key, from, to, &error);
    if (!saved && tell)
        Ui::MsgBox(error, Ui::Icon::Critical);
}

void ReportWindow::closeEvent(QCloseEvent* e)
{
    if (m_desc.saveDesignOnClose && !m_periodSaved && m_loaded && CnYear().isOpen()
        && !platform::writeSetting(CnYear(),
                                   [key = m_desc.key, columns = report_output::columnsOf(*grdReport)](Connection& cn) {
                                       return report_output::saveColumns(cn, key, columns);
                                   }))
        Ui::MsgBox(QStringLiteral("The column design could not be kept."), Ui::Icon::Critical);
    savePeriod(true);
    QWidget::closeEvent(e);
}

} // namespace reports
