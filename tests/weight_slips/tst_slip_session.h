#pragma once
// A slip dialog test's session: a database with the masters (and, for the
// older passes, the older masters) and the login's heading, the internet
// taken as there, printing to the "PDF" printer into the session's file;
// the dialogs opened as their opener opens them, and the PDF read back.
#include "TestDb.h"
#include "core/LoginState.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/print/Printers.h"
#include "tst_slip_fixture.h"
#include "weight_slips/SlipPrintDialog.h"

#include "PdfText.h"

#include <QTest>
#include <functional>
#include <memory>

namespace slipfix {

struct SessionOptions {
    bool olderMasters = false; // pmast, imast, mmast, CASHmast and PRRATE1 rows too
    bool supervisor = false;   // the login in supervisor mode
};

struct Session {
    explicit Session(qotest::Engine e = qotest::Engine::SQLite, SessionOptions o = {}) : db(e)
    {
        seeded = db.ok() && seedMasters() && (!o.olderMasters || seedOlderMasters(CnYear()));
        setHeading();
        ls().SuperSupervisorMode = o.supervisor;
        AppEnv::forceInternet(true);
        Printers::select(Printers::pdfName());
        Printers::setPaperCode(9);
        pdf = db.home().file(QStringLiteral("slip.pdf"));
        Printers::setPdfOutputFile(pdf);
    }
    ~Session()
    {
        ls().SuperSupervisorMode = false;
        AppEnv::forceInternet(std::nullopt);
        Printers::setPdfOutputFile(QString());
    }
    qotest::TestDb db;
    bool seeded = false;
    QString pdf;
};

// The opener's request: its settings key, bill type and document code, the
// documents of year 2425 from 29 April to 2 May 2024, the number it shows.
inline SlipPrintRequest request(const char* key, const char* billType, const char* dbc,
                                const QString& shown = QString())
{
    SlipPrintRequest r;
    r.PrintingName = QLatin1String(key);
    r.BillType = QLatin1String(billType);
    r.FileName = QStringLiteral("RoyaltyPass");
    r.xDbc = QLatin1String(dbc);
    r.strFltr = {.dbc = QLatin1String(dbc), .yearId = QStringLiteral("2425"), .from = QDate(2024, 4, 29),
                 .to = QDate(2024, 5, 2)};
    r.InvString = shown;
    return r;
}

// The dialog of the profile with the opener's request, shown and active.
inline std::unique_ptr<slips::SlipPrintDialog> openDialog(const slips::SlipProfile& p, const SlipPrintRequest& r)
{
    auto d = std::make_unique<slips::SlipPrintDialog>(p);
    d->setSlipPrint(r);
    if (!qotest::showActive(d.get()))
        qWarning("the dialog did not become active");
    return d;
}

inline QString pdfText(const QString& file)
{
    return qotest::pdfText(file);
}

// The handler for each of the next modal windows.
inline void onModals(Ui::ScriptedUi& ui, const std::function<int(QWidget*)>& handler, int count = 12)
{
    for (int i = 0; i < count; ++i)
        ui.onModal(handler);
}

// The engines a test runs on: SQLite, and PostgreSQL where it is there.
inline QList<std::pair<const char*, int>> engines()
{
    QList<std::pair<const char*, int>> e;
    for (const auto& [name, engine] : qotest::engines())
        e.append({name, int(engine)});
    return e;
}

// A test's rows: one an engine, in the column "engine".
inline void engineRows()
{
    QTest::addColumn<int>("engine");
    for (const auto& [name, engine] : engines())
        QTest::newRow(name) << engine;
}

} // namespace slipfix

#define SLIP_SETUP(s, ...)                                                         \
    slipfix::Session s{__VA_ARGS__};                                               \
    QVERIFY2(s.db.ok(), qPrintable(s.db.error()));                                 \
    QVERIFY(s.seeded)
