#include "EntryWindow.h"

#include "BoxFeed.h"
#include "DbErrors.h"
#include "EntryKeys.h"
#include "WaitCursor.h"
#include "core/LoginState.h"
#include "core/contracts/WindowRights.h"
#include "core/routines/Numbers.h"
#include "platform/Connection.h"
#include "platform/ConnectionLoss.h"
#include "platform/PushButton.h"
#include "platform/TypeAhead.h"
#include "platform/Ui.h"


#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRandomGenerator>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <utility>

// The reads of the window's opening: a feed for each database read, the
// reads asked while the load describes them, what waits for them all.
struct EntryWindow::Opening {
    std::map<Connection*, entry::BoxFeed*> feeds;
    bool describing = false; // the load is asking for its reads
    std::map<Connection*, std::pair<QList<entry::BoxFeed::List>, QList<entry::BoxFeed::Read>>> asked;
    QList<std::function<void()>> after;
    std::function<void()> waiting; // a press waiting for the reads
    std::function<void()> atOpen;  // a press the load asked for, once they are in
    bool told = false;              // a failure of this round of reads told
    std::unique_ptr<TypeAhead::KeptWhileWaiting> keys;
};

EntryWindow::EntryWindow(QWidget* parent) : QDialog(parent)
{
    auto* outer = new QVBoxLayout(this);
    m_form = new QWidget(this);
    m_form->setObjectName(QStringLiteral("form"));
    outer->addWidget(m_form, 1);

    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("buttonBar"));
    auto* row = new QHBoxLayout(m_bar);
    row->setContentsMargins(0, 0, 0, 0);
    cmdAdd = makeButton("cmdAdd", QStringLiteral("&Add"));
    cmdEdit = makeButton("cmdEdit", QStringLiteral("&Edit"));
    cmdSave = makeButton("cmdSave", QStringLiteral("&Save"));
    cmdCancel = makeButton("cmdCancel", QStringLiteral("&Cancel"));
    cmdDelete = makeButton("cmdDelete", QStringLiteral("&Delete"));
    cmdView = makeButton("cmdView", QStringLiteral("&View"));
    cmdFirst = makeButton("cmdFirst", QStringLiteral("&First"));
    cmdPrev = makeButton("cmdPrev", QStringLiteral("&Previous"));
    cmdNext = makeButton("cmdNext", QStringLiteral("&Next"));
    cmdLast = makeButton("cmdLast", QStringLiteral("&Last"));
    cmdExit = makeButton("cmdExit", QStringLiteral("E&xit"));
    for (QPushButton* b : {cmdAdd, cmdEdit, cmdSave, cmdCancel, cmdDelete, cmdView, cmdFirst, cmdPrev, cmdNext,
                           cmdLast, cmdExit})
        row->addWidget(b);
    lblID = new QLabel(m_bar);
    lblID->setObjectName(QStringLiteral("lblID"));
    lblID->hide();
    outer->addWidget(m_bar);

    // Save and Cancel appear only in add and edit mode.
    cmdSave->hide();
    cmdCancel->hide();

    // The buttons act on the rows the opening reads: a press meanwhile waits
    // for them.
    connect(cmdAdd, &QPushButton::clicked, this, [this] { whenOpened([this] { onAdd(); }); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { whenOpened([this] { onEdit(); }); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { whenOpened([this] { onSave(); }); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { whenOpened([this] { onCancel(); }); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { whenOpened([this] { onDelete(); }); });
    connect(cmdView, &QPushButton::clicked, this, [this] { whenOpened([this] { onView(); }); });
    connect(cmdFirst, &QPushButton::clicked, this, [this] { whenOpened([this] { onMove(QStringLiteral("F")); }); });
    connect(cmdPrev, &QPushButton::clicked, this, [this] { whenOpened([this] { onMove(QStringLiteral("P")); }); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { whenOpened([this] { onMove(QStringLiteral("N")); }); });
    connect(cmdLast, &QPushButton::clicked, this, [this] { whenOpened([this] { onMove(QStringLiteral("L")); }); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { closeWindow(); });
}

EntryWindow::~EntryWindow()
{
    // The reads stop with their feeds; keys kept for a press are let go.
    if (m_opening) {
        m_opening->waiting = nullptr;
        m_opening->keys.reset();
    }
}

QPushButton* EntryWindow::makeButton(const char* name, const QString& caption)
{
    auto* b = new PushButton(caption, m_bar);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

Connection& EntryWindow::connection() const { return entry::connOrYear(Cn); }

void EntryWindow::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    load();
}

void EntryWindow::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        if (Mode == Browse && !cmdExit->isHidden() && cmdExit->isEnabled())
            closeWindow();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void EntryWindow::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    // The buttons come after the window's own fields in the tab order.
    QWidget* last = nullptr;
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (!m_bar->isAncestorOf(w) && isAncestorOf(w) && w->focusPolicy() & Qt::TabFocus)
            last = w;
    if (last) {
        for (QPushButton* b : {cmdAdd, cmdEdit, cmdSave, cmdCancel, cmdDelete, cmdView, cmdFirst, cmdPrev, cmdNext,
                               cmdLast, cmdExit}) {
            setTabOrder(last, b);
            last = b;
        }
    }
    if (CentreOnLoad)
        m_entry.SetCenter(*this);
    // The lists and the record are read while the window answers: the reads
    // the load asks for are started together once it has described them.
    if (!m_opening)
        m_opening = std::make_unique<Opening>();
    m_opening->describing = true;
    fillCombos();
    loadRecords();
    afterOpening([this] { applyRights(); });
    m_opening->describing = false;
    m_opening->told = false;
    for (auto& [station, asked] : std::exchange(m_opening->asked, {}))
        feedFor(*station)->start(*station, std::move(asked.first), std::move(asked.second));
    applyRights();
    openingRead(true); // nothing to read: what follows the reads runs now
    if (auto press = std::exchange(m_opening->atOpen, nullptr))
        whenOpened(std::move(press));
}

entry::BoxFeed* EntryWindow::feedFor(Connection& station)
{
    if (!m_opening)
        m_opening = std::make_unique<Opening>();
    entry::BoxFeed*& feed = m_opening->feeds[&station];
    if (!feed) {
        feed = new entry::BoxFeed(this);
        // The reads of a round that fail on several databases are told once.
        feed->setFailureTeller([this](const QString& code, const QString& error) {
            if (std::exchange(m_opening->told, true))
                return;
            // A press that waited for them runs nothing: it is said so. A
            // damaged file's message says all there is to say.
            Ui::MsgBox(m_opening->waiting     ? entry::listsNotReadMessage(error)
                       : platform::fileDamaged(code) ? error
                                           : QStringLiteral("The list could not be read.\n") + error,
                       Ui::Icon::Critical);
        });
        connect(feed, &entry::BoxFeed::ended, this, [this](bool ok) { openingRead(ok); });
    }
    return feed;
}

bool EntryWindow::opened() const
{
    if (!m_opening)
        return true;
    for (const auto& [station, feed] : m_opening->feeds)
        if (feed->running() || feed->failed())
            return false;
    return m_opening->asked.empty();
}

void EntryWindow::readLists(Connection& station, const QList<entry::BoxFeed::List>& lists)
{
    if (lists.isEmpty())
        return;
    if (m_opening && m_opening->describing)
        m_opening->asked[&station].first += lists;
    else
        feedFor(station)->start(station, lists);
}

void EntryWindow::readAtOpening(Connection& station, entry::BoxFeed::Read read)
{
    if (m_opening && m_opening->describing)
        m_opening->asked[&station].second.push_back(std::move(read));
    else
        feedFor(station)->start(station, {}, {std::move(read)});
}

void EntryWindow::afterOpening(std::function<void()> then)
{
    if (!m_opening)
        m_opening = std::make_unique<Opening>();
    m_opening->after.push_back(std::move(then));
    if (!m_opening->describing)
        openingRead(true);
}

void EntryWindow::openingRead(bool ok)
{
    if (!m_opening || m_opening->describing)
        return;
    if (!ok) {
        // Told by the feed; a press that waited runs nothing, its keys go
        // where the window's focus is.
        m_opening->waiting = nullptr;
        m_opening->keys.reset();
        return;
    }
    if (!opened())
        return;
    while (!m_opening->after.isEmpty() && opened())
        m_opening->after.takeFirst()();
    if (!opened())
        return;
    if (auto act = std::exchange(m_opening->waiting, nullptr))
        act();
    // The keys typed while the press waited, to the focus the press gave.
    m_opening->keys.reset();
}

void EntryWindow::whenOpened(std::function<void()> act)
{
    if (m_opening && m_opening->describing) {
        m_opening->atOpen = std::move(act); // once the load has asked for its reads
        return;
    }
    if (opened()) {
        act();
        return;
    }
    const auto reading = [this] {
        return std::any_of(m_opening->feeds.cbegin(), m_opening->feeds.cend(),
                           [](const auto& f) { return f.second->running(); });
    };
    // Lists that failed are read again for the press, which waits for them
    // (a failure is told as the press's).
    if (!reading())
        m_opening->told = false;
    m_opening->waiting = std::move(act);
    for (const auto& [station, feed] : m_opening->feeds)
        feed->readAgain();
    if (!reading()) {
        // In, or failed again at once (told), or not to be read (the
        // program ends).
        if (opened())
            openingRead(true);
        m_opening->waiting = nullptr;
        return;
    }
    // The keys typed from now on are kept. The keeping takes in what was
    // typed before it, so the reads may come in as it begins.
    if (!m_opening->keys)
        m_opening->keys = std::make_unique<TypeAhead::KeptWhileWaiting>(window());
    if (!m_opening->waiting)
        m_opening->keys.reset();
}

void EntryWindow::readNewest(const SqlCond& filter, const QString& keyField)
{
    // Browse mode at once, no record shown until it is in.
    m_entry.FieldEnabled(*this, false, 0, Caption);
    Mode = Browse;
    rs = Recordset();
    lblID->clear();
    struct Newest {
        SqlCond query;
        QSqlRecord row;
        bool found = false;
        ShownRecord shown;
    };
    auto got = std::make_shared<Newest>();
    readAtOpening(connection(),
                  {[got, table = Table, keyField, filter, shape = RecordShape{Table, KeyField, RecordLines}](
                       Connection& cn) {
                       got->query = entry::newestRecord(cn, table, keyField, filter);
                       Recordset r;
                       if (!r.open(cn, got->query))
                           return false;
                       got->found = !r.eof();
                       if (!got->found)
                           return true;
                       got->row = r.record();
                       // As stored before it is shown, for the save to compare with.
                       got->shown.setShape(shape);
                       const QVariant key = r.value(shape.keyColumn);
                       if (!key.isValid() || !got->shown.take(cn, key))
                           got->shown.clear();
                       return true;
                   },
                   {}});
    afterOpening([this, got] {
        Mode = Browse;
        if (!got->found) {
            m_entry.IniText(*this);
            lblID->clear();
            for (QPushButton* b : {cmdNext, cmdPrev, cmdFirst, cmdLast, cmdEdit, cmdDelete, cmdView})
                b->setEnabled(false);
            return;
        }
        cmdLast->setEnabled(false);
        cmdNext->setEnabled(false);
        Recordset r;
        r.hold(connection(), got->query, got->row);
        showRecord(r, std::move(got->shown));
        rs = std::move(r);
    });
}

void EntryWindow::take(const contracts::OpenRecordRequest& request)
{
    ls().ViewSelectedId = request.id;
    CallFrom = 2;
    CanAdd = request.rights.CanAdd;
    CanEdit = request.rights.CanEdit;
    CanDelete = request.rights.CanDelete;
    Module_Id = request.moduleId;
}

void EntryWindow::take(const contracts::EntryRightsRequest& request)
{
    CanAdd = request.rights.CanAdd;
    CanEdit = request.rights.CanEdit;
    CanDelete = request.rights.CanDelete;
    Module_Id = request.moduleId;
}

void EntryWindow::loadRecords()
{
    switch (CallFrom) {
    case 1:
        whenOpened([this] { onAdd(); }); // the new record on the lists read
        break;
    case 2: {
        const SqlCond key(connection().dialect().ident(KeyField) + QStringLiteral(" = ?"),
                          {entry::keyValue(ls().ViewSelectedId, KeyIsDate)});
        readNewest(Filter && key, KeyField);
        break;
    }
    default:
        readNewest(Filter, KeyField);
        break;
    }
}

void EntryWindow::applyRights()
{
    cmdAdd->setEnabled(CanAdd);
    const bool shown = !lblID->text().isEmpty();
    cmdEdit->setEnabled(shown && CanEdit);
    cmdDelete->setEnabled(shown && CanDelete);
}

void EntryWindow::takeOwnRights(const QString& windowName)
{
    const contracts::OpenRecordRequest r = contracts::rightsOfWindow(windowName);
    CanAdd = r.rights.CanAdd;
    CanEdit = r.rights.CanEdit;
    CanDelete = r.rights.CanDelete;
    Module_Id = r.moduleId;
}

void EntryWindow::editIfAllowed()
{
    if (CallFrom == 2 && CanEdit && !lblID->text().isEmpty())
        onEdit();
}

void EntryWindow::closeWindow()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void EntryWindow::readListsAgain()
{
    // Lists of the window's boxes that could not be read (BoxFeed) are read
    // again as a record is begun.
    const QList<entry::BoxFeed*> feeds = findChildren<entry::BoxFeed*>(QString(), Qt::FindDirectChildrenOnly);
    if (m_opening && std::none_of(feeds.cbegin(), feeds.cend(), [](const entry::BoxFeed* f) { return f->running(); }))
        m_opening->told = false;
    for (entry::BoxFeed* lists : feeds)
        lists->readAgain();
}

void EntryWindow::onAdd()
{
    readListsAgain();
    lblID->clear();
    m_entry.AddEditClick(*this, Mode, Adding, firstField(), Caption);
    afterAdd();
}

void EntryWindow::onEdit()
{
    if (lblID->text().isEmpty())
        return;
    // A record shown in part is edited only once it is shown whole.
    if (m_shownInPart) {
        m_entry.GenerateErr(m_shownInPart->num, m_shownInPart->desc);
        return;
    }
    readListsAgain();
    m_entry.AddEditClick(*this, Mode, Editing, firstField(), Caption);
}

void EntryWindow::onSave()
{
    if (!Save())
        return;
    if (CallFrom == 1) {
        ls().OnLineAddName = onLineAddName();
        ls().OnLineAddId = handsBackKey() ? int(ValInt(lblID->text())) : -1;
        closeWindow();
        return;
    }
    if (CallFrom == 2) {
        closeWindow();
        return;
    }
    browseAfterSave();
}

void EntryWindow::onCancel()
{
    if (CallFrom == 1 || CallFrom == 2) {
        if (CallFrom == 1)
            ls().OnLineAddName.clear();
        closeWindow();
        return;
    }
    browseAfterCancel();
}

void EntryWindow::onDelete()
{
    if (lblID->text().isEmpty() || !checkBeforeDelete())
        return;
    deleteShown();
}

void EntryWindow::browseAfterSave()
{
    const QSqlRecord written = std::exchange(m_written, QSqlRecord());
    m_entry.AfterSaveCncl(Filter, Table, KeyField, *this, QStringLiteral("save"), Mode, Caption, rs, KeyIsDate, Cn,
                          Module_Id, &written);
}

void EntryWindow::browseAfterCancel(std::optional<int> moduleId)
{
    m_written = QSqlRecord();
    m_entry.AfterSaveCncl(Filter, Table, KeyField, *this, QStringLiteral("cancel"), Mode, Caption, rs, KeyIsDate, Cn,
                          moduleId.value_or(Module_Id));
}

bool EntryWindow::deleteShown(const SqlCond& qry1, const std::function<bool(Connection&)>& guard)
{
    return m_entry.DelRecord(*this, Table, KeyField, Filter, Cn, qry1, {}, true, guard);
}

void EntryWindow::onView() { m_entry.GetView(*this, KeyField, ViewQuery, Table, 1, false, ViewCaption); }

void EntryWindow::onMove(const QString& moveStr)
{
    const bool step = moveStr == QLatin1String("P") || moveStr == QLatin1String("N");
    Recordset r = UseMoveRecordN
                      ? m_entry.MoveRecordN(moveStr, Filter, Table, KeyField, *this, KeyIsDate, Cn,
                                            step ? lblID->text() : QString())
                      : m_entry.MoveRecord(moveStr, Filter, Table, KeyField, *this, KeyIsDate, Cn);
    // A step past either end keeps the shown record and its row; an unknown
    // move returns nothing.
    if (r.isOpen() && !(step && r.eof()))
        rs = std::move(r);
}

void EntryWindow::showRecord(Recordset& r)
{
    // Read before the fields are filled: a save another station makes in
    // between then refuses this window's save rather than slipping past it.
    m_shown.setShape({Table, KeyField, RecordLines});
    const QVariant key = r.value(KeyField);
    if (!key.isValid() || !m_shown.take(connection(), key))
        m_shown.clear();
    m_shownInPart.reset();
    Display(r);
    m_shownId = lblID->text();
}

void EntryWindow::showRecord(Recordset& r, ShownRecord taken)
{
    m_shown = std::move(taken);
    m_shownInPart.reset();
    Display(r);
    m_shownId = lblID->text();
}

void EntryWindow::shownInPart(const Connection& cn)
{
    if (m_shownInPart)
        return;
    m_shownInPart = entry::errNumFor(cn);
    m_entry.GenerateErr(m_shownInPart->num, m_shownInPart->desc);
}

QString EntryWindow::shownValue(const std::optional<QString>& read, const Connection& cn)
{
    if (read)
        return *read;
    shownInPart(cn);
    return QString();
}

bool EntryWindow::saveInTransaction(const std::function<bool(Connection&)>& write)
{
    if (Mode == Editing && m_shownInPart) {
        m_entry.GenerateErr(m_shownInPart->num, m_shownInPart->desc);
        return false;
    }
    WaitCursor wait;
    Connection& cn = connection();
    // An edit compares the record with what was shown; a window whose key
    // moved elsewhere since has nothing to compare with.
    const bool compare = Mode == Editing && m_shown.isTaken() && !lblID->text().isEmpty() && m_shownId == lblID->text();
    const auto run = [&] {
        if (compare)
            return m_shown.write(cn, write);
        return write(cn) ? ShownRecord::Outcome::Saved : ShownRecord::Outcome::WriteFailed;
    };
    // A database file that another station holds (SQLite): the whole save is
    // tried again, for up to a minute, before the user is told. The write
    // is undone before each new try, so it runs from the start.
    QElapsedTimer waited;
    waited.start();
    auto tryAgain = [&] {
        if (!cn.lastErrorIsBusy() || waited.elapsed() > 60000)
            return false;
        QThread::msleep(5 + QRandomGenerator::global()->bounded(20));
        return true;
    };
    for (;;) {
        if (!cn.BeginTrans()) {
            if (tryAgain())
                continue;
            m_entry.GenerateErr(cn);
            return false;
        }
        const ShownRecord::Outcome outcome = run();
        if (outcome == ShownRecord::Outcome::ChangedMeanwhile) {
            cn.RollbackTrans();
            ShownRecord::tellChanged();
            browseAfterCancel();
            return false;
        }
        if (outcome != ShownRecord::Outcome::Saved) {
            const bool dbError = !cn.errorCode().isEmpty() || !cn.errorText().isEmpty();
            const entry::ErrNumDesc err = entry::errNumFor(cn);
            const bool busy = cn.lastErrorIsBusy();
            cn.RollbackTrans();
            if (busy && waited.elapsed() <= 60000) {
                QThread::msleep(5 + QRandomGenerator::global()->bounded(20));
                continue;
            }
            if (dbError)
                m_entry.GenerateErr(err.num, err.desc);
            return false;
        }
        if (!cn.CommitTrans()) {
            if (tryAgain())
                continue;
            m_entry.GenerateErr(cn);
            return false;
        }
        return true;
    }
}
