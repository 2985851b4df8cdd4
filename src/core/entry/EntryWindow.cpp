#include "EntryWindow.h"

#include "BoxFeed.h"
#include "DbErrors.h"
#include "EntryKeys.h"
#include "WaitCursor.h"
#include "core/LoginState.h"
#include "core/contracts/WindowRights.h"
#include "core/routines/Numbers.h"
#include "platform/Connection.h"
#include "platform/PushButton.h"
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
#include <utility>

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

    connect(cmdAdd, &QPushButton::clicked, this, [this] { onAdd(); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { onEdit(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { onSave(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { onCancel(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { onDelete(); });
    connect(cmdView, &QPushButton::clicked, this, [this] { onView(); });
    connect(cmdFirst, &QPushButton::clicked, this, [this] { onMove(QStringLiteral("F")); });
    connect(cmdPrev, &QPushButton::clicked, this, [this] { onMove(QStringLiteral("P")); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { onMove(QStringLiteral("N")); });
    connect(cmdLast, &QPushButton::clicked, this, [this] { onMove(QStringLiteral("L")); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { closeWindow(); });
}

EntryWindow::~EntryWindow() = default;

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
    fillCombos();
    loadRecords();
    applyRights();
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
        onAdd();
        break;
    case 2: {
        const SqlCond key(connection().dialect().ident(KeyField) + QStringLiteral(" = ?"),
                          {entry::keyValue(ls().ViewSelectedId, KeyIsDate)});
        m_entry.OnLoad(Table, KeyField, Filter && key, *this, Mode, Caption, rs, Cn);
        break;
    }
    default:
        m_entry.OnLoad(Table, KeyField, Filter, *this, Mode, Caption, rs, Cn);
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
    if (auto* lists = findChild<entry::BoxFeed*>(QString(), Qt::FindDirectChildrenOnly))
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
