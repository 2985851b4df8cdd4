// The entry windows and the masters open without reading on the window's
// thread: their lists, their newest record and the indicator's settings row
// are read while the window answers; a button pressed meanwhile waits for
// them, with the keys typed after it kept; a read that failed is told once
// and read again by the next press.
#include "Keys.h"
#include "ListReadFailure.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "core/LoginState.h"
#include "core/entry/EntryWindow.h"
#include "masters/company/frmCMast.h"
#include "masters/material/frmIMast.h"
#include "masters/party/frmPMast.h"
#include "masters/quarry/frmQMast.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/GridFeed.h"
#include "tst_challan_fixture.h"
#include "tst_inward_fixture.h"
#include "weighbridge/challan/frmChallanEntryTerminal.h"
#include "weighbridge/inward/frmNewProduction.h"
#include "weighbridge/offline/frmChallanEntryTerminalLocal.h"
#include "weighbridge/serial/WeightPoller.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using qotest::WindowDriver;

namespace {

// A window of the table, its rows written first: what it shows once its
// reads are in (its newest record's key, "" for none looked at), and a box
// with an entry its list must hold.
struct Opening {
    std::unique_ptr<EntryWindow> window;
    QString newest;
    const char* box = nullptr;
    QString entry;
};

bool seedChallans()
{
    return qotest::seedMasters() && qotest::insertPast({5, "000005", QDate(2024, 6, 1)})
           && qotest::insertPast({7, "000007", QDate(2024, 6, 2)});
}

bool seedPasses()
{
    return qotest::seedInwardMasters() && qotest::insertPass({1, "000001", QDate(2024, 6, 1)})
           && qotest::insertPass({2, "000002", QDate(2024, 6, 2)});
}

std::optional<Opening> prepare(const QString& name)
{
    Opening o;
    if (name == QLatin1String("frmChallanEntryTerminal")) {
        if (!seedChallans())
            return std::nullopt;
        o = {std::make_unique<frmChallanEntryTerminal>(), QStringLiteral("7"), "cmbPcode",
             QStringLiteral("SHREE BUILDERS")};
    } else if (name == QLatin1String("frmChallanEntryTerminalLocal")) {
        if (!qotest::seedMasters())
            return std::nullopt;
        auto w = std::make_unique<frmChallanEntryTerminalLocal>();
        w->quitOnEnd = false;
        o = {std::move(w), QString(), "cmbPlant", QStringLiteral("OWN PLANT")};
    } else if (name == QLatin1String("frmNewProduction")) {
        if (!seedPasses())
            return std::nullopt;
        o = {std::make_unique<frmNewProduction>(), QStringLiteral("2"), "cmbMcode", QStringLiteral("KHAN QUARRY")};
    } else if (name == QLatin1String("frmPMast")) {
        if (!qotest::seedMasters())
            return std::nullopt;
        o = {std::make_unique<frmPMast>(), QStringLiteral("12"), nullptr, QString()};
    } else if (name == QLatin1String("frmQMast")) {
        if (!qotest::seedInwardMasters())
            return std::nullopt;
        o = {std::make_unique<frmQMast>(), QStringLiteral("52"), "cmbMcode", QStringLiteral("KHAN QUARRY")};
    } else if (name == QLatin1String("frmIMast")) {
        if (!qotest::seedMasters())
            return std::nullopt;
        o = {std::make_unique<frmIMast>(), QStringLiteral("22"), nullptr, QString()};
    } else if (name == QLatin1String("frmCMast")) {
        o = {std::make_unique<frmCMast>(), QString(), nullptr, QString()};
    } else {
        return std::nullopt;
    }
    o.window->CanAdd = o.window->CanEdit = o.window->CanDelete = true;
    return o;
}

// Every statement the window's thread runs on the station's connections.
class ItsThread {
public:
    ItsThread()
    {
        for (Connection* c : {&CnMain(), &CnYear(), &CnLocal()})
            c->setStatementObserver([this](const QString& sql, const QVariantList&) { m_run << sql; });
    }
    ~ItsThread() { stop(); }
    void stop()
    {
        for (Connection* c : {&CnMain(), &CnYear(), &CnLocal()})
            c->setStatementObserver({});
    }
    QString ran() const { return m_run.join(QLatin1Char('\n')); }
    bool none() const { return m_run.isEmpty(); }

private:
    QStringList m_run;
};

QStringList entries(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

} // namespace

class tst_entry_opening : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // No indicator at the port; the internet up.
        static QTemporaryDir none;
        AppEnv::registry()->setValue(QStringLiteral("Serial/CommPort1"), none.filePath(QStringLiteral("no-port")));
        AppEnv::forceInternet(true);
    }

    // The opening runs no statement on the window's thread: the window shows
    // at once with no record, and once its reads are in it shows its newest
    // record and its lists; the indicator's poller starts once its settings
    // row is in (none is stored here: the defaults stand in).
    void opensWithNothingReadOnItsThread_data()
    {
        qotest::addEngineWindowRows({QStringLiteral("frmChallanEntryTerminal"), QStringLiteral("frmChallanEntryTerminalLocal"),
                                     QStringLiteral("frmNewProduction"), QStringLiteral("frmPMast"),
                                     QStringLiteral("frmQMast"), QStringLiteral("frmIMast"), QStringLiteral("frmCMast")});
    }
    void opensWithNothingReadOnItsThread()
    {
        QO_ENGINE_DB(db);
        QFETCH(QString, window);
        std::optional<Opening> o = prepare(window);
        QVERIFY(o);
        EntryWindow* w = o->window.get();
        Ui::ScriptedUi ui;
        auto* poller = w->findChild<WeightPoller*>();

        GridFeed::holdReadsAfter(1);
        const auto letGo = qScopeGuard([] { GridFeed::holdReadsAfter(0); });
        ItsThread thread;
        QVERIFY(qotest::showActive(w));
        QTest::qWait(50); // the window answers while its reads are held
        thread.stop();
        QVERIFY2(thread.none(), qPrintable(thread.ran()));
        QVERIFY(!w->opened());
        QCOMPARE(w->lblID->text(), QString());
        if (poller)
            QVERIFY(!poller->isPolling());

        GridFeed::holdReadsAfter(0);
        QVERIFY(WindowDriver::worksEnded());
        QVERIFY(w->opened());
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
        QCOMPARE(w->Mode, int(EntryWindow::Browse));
        if (!o->newest.isEmpty())
            QCOMPARE(w->lblID->text(), o->newest);
        if (o->box)
            QVERIFY2(entries(w->findChild<QComboBox*>(QLatin1String(o->box))).contains(o->entry),
                     qPrintable(entries(w->findChild<QComboBox*>(QLatin1String(o->box))).join(',')));
        if (poller)
            QVERIFY(poller->isPolling());
    }

    // Add pressed while the record and lists are read waits for them (the
    // window stays in browse mode, nothing typed anywhere); the name typed
    // fast after it is kept and lands in the first field once Add has run.
    void aPressWaitsAndKeepsTheKeysTyped_data() { QO_ENGINE_DATA(); }
    void aPressWaitsAndKeepsTheKeysTyped()
    {
        QO_ENGINE_DB(db);
        QVERIFY(qotest::seedMasters());
        Ui::ScriptedUi ui;
        auto w = std::make_unique<frmPMast>();
        w->CanAdd = w->CanEdit = w->CanDelete = true;
        GridFeed::holdReadsAfter(1);
        const auto letGo = qScopeGuard([] { GridFeed::holdReadsAfter(0); });
        QVERIFY(qotest::showActive(w.get()));
        QVERIFY(WindowDriver(w.get()).press("cmdAdd"));
        QVERIFY(qotest::typeAtPace(w->windowHandle(), QStringLiteral("NEW PARTY"), 20));
        QCOMPARE(w->Mode, int(EntryWindow::Browse));
        QCOMPARE(w->txtName->text(), QString());

        GridFeed::holdReadsAfter(0);
        QVERIFY(WindowDriver::worksEnded());
        QTRY_COMPARE(w->txtName->text(), QStringLiteral("NEW PARTY"));
        QCOMPARE(w->Mode, int(EntryWindow::Adding));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    }

    // Reads that fail are told once, however many databases the window reads
    // (the challan window: the year, the local copy, the settings); nothing
    // is shown and the indicator waits. The next press reads them again and
    // then acts; a press while they fail again runs nothing and says so.
    void aFailedReadIsToldOnceAndReadAgain_data() { QO_ENGINE_DATA(); }
    void aFailedReadIsToldOnceAndReadAgain()
    {
        QO_ENGINE_DB(db);
        QVERIFY(seedChallans());
        Ui::ScriptedUi ui;
        auto w = std::make_unique<frmChallanEntryTerminal>();
        w->CanAdd = w->CanEdit = w->CanDelete = true;
        {
            qotest::ListReadFailure failing;
            QVERIFY(qotest::showActive(w.get()));
            QVERIFY(WindowDriver::worksEnded());
            QCOMPARE(ui.messages().size(), 1);
            QVERIFY2(ui.messages().first().startsWith(QStringLiteral("The list could not be read.")),
                     qPrintable(ui.messages().join('\n')));
            QCOMPARE(w->lblID->text(), QString());
            QVERIFY(!w->poller()->isPolling());
            QVERIFY(!w->opened());

            ui.clear();
            QVERIFY(WindowDriver(w.get()).press("cmdLast"));
            QVERIFY(WindowDriver::worksEnded());
            QCOMPARE(ui.messages().size(), 1);
            QVERIFY2(ui.messages().first().startsWith(QStringLiteral("The lists could not be read, so nothing was run.")),
                     qPrintable(ui.messages().join('\n')));
            QCOMPARE(w->lblID->text(), QString());
            ui.clear();
            failing.back();
        }
        QVERIFY(WindowDriver(w.get()).press("cmdFirst"));
        QVERIFY(WindowDriver::worksEnded());
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
        QVERIFY(w->opened());
        QCOMPARE(w->lblID->text(), QStringLiteral("5")); // the newest shown, then First
        QVERIFY(entries(w->findChild<QComboBox*>(QStringLiteral("cmbPcode"))).contains(QStringLiteral("SHREE BUILDERS")));
        QVERIFY(w->poller()->isPolling());
    }
};

QTEST_MAIN(tst_entry_opening)
#include "tst_entry_opening.moc"
