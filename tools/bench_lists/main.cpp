// Opens the office's long lists over a generated year of weighings and bills
// on each engine (ListCases.h says which) and prints each beside the bare
// reading of its query; ends with "worst bill list ratio <x>" (promised 1.5).
//
//   bench_lists [--weighings 1000000] [--bills 100000] [--engines sqlite,postgresql] [--cases slips,bills]
//               [--keep DIR]
//
// With --keep the data folders stay in DIR and a later run with the same
// sizes uses them again. PostgreSQL when QO_PG_HOST (QO_PG_PORT, QO_PG_USER)
// name a server, as ./test.sh sets them.
#include "AppEnv.h"
#include "BenchCommon.h"
#include "BenchLogin.h"
#include "Connection.h"
#include "ListCases.h"
#include "LoginState.h"
#include "Ui.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser p;
    p.addHelpOption();
    p.addOption({QStringLiteral("weighings"), QStringLiteral("Weighings of the year."), QStringLiteral("N"),
                 QStringLiteral("1000000")});
    p.addOption({QStringLiteral("bills"), QStringLiteral("Sales bills of the year."), QStringLiteral("N"),
                 QStringLiteral("100000")});
    p.addOption({QStringLiteral("engines"), QStringLiteral("Engines to measure."), QStringLiteral("LIST"),
                 QStringLiteral("sqlite,postgresql")});
    p.addOption({QStringLiteral("cases"), QStringLiteral("What to measure: slips, bills or both."), QStringLiteral("LIST"),
                 QStringLiteral("slips,bills")});
    p.addOption({QStringLiteral("keep"), QStringLiteral("Keep (and use again) the data folders in DIR."),
                 QStringLiteral("DIR")});
    p.process(app);
    const int weighings = qMax(1000, p.value(QStringLiteral("weighings")).toInt());
    const int bills = qMax(1, p.value(QStringLiteral("bills")).toInt());
    QTemporaryDir temp;
    const bool keep = p.isSet(QStringLiteral("keep"));
    const QString base = keep ? p.value(QStringLiteral("keep")) : temp.path();
    QDir().mkpath(base);

    Ui::ScriptedUi ui;
    bool ok = true;
    double worst = 0;
    QStringList dropAfter;
    for (const QString& engine : p.value(QStringLiteral("engines")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const bool pg = engine == QLatin1String("postgresql");
        if (pg && !bench::pgServerNamed())
            continue;
        const QString home = QDir(base).filePath(QStringLiteral("%1-%2").arg(engine).arg(weighings));
        const QString made = QDir(home).filePath(QStringLiteral("generated"));
        const QString db = QStringLiteral("qobl_%1_%2").arg(weighings).arg(keep ? 0 : QCoreApplication::applicationPid());
        resetLoginState();
        if (!QFile::exists(made)) {
            QDir(home).removeRecursively();
            QDir().mkpath(home);
            AppEnv::setHome(home);
            if (pg) {
                const ConnectionParams a = bench::pgServerParams(QStringLiteral("postgres"));
                Connection admin;
                if (admin.open(a))
                    admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(db));
                AppEnv::writeServerSettings({a.driver, a.host, a.port, a.login, QString()});
            } else {
                AppEnv::writeServerSettings({QStringLiteral("QSQLITE"), QStringLiteral("127.0.0.1"), 1433, QString(),
                                             QString()});
            }
            if (!bench::runDatagen(home, weighings, 0, db)) {
                ok = false;
                continue;
            }
            QFile marker(made);
            marker.open(QIODevice::WriteOnly);
        }
        if (pg && !keep)
            dropAfter << db;
        QString error;
        if (!bench::loginToFolder(home, &error)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(engine), qPrintable(error));
            ok = false;
            continue;
        }
        const LoginState& s = ls();
        if (!bench::fillYearBills(CnYear(), s.YearCode, s.FinYearFrom, s.FinYearTo, bills)) {
            ok = false;
            continue;
        }
        std::printf("%s: %d weighings, %d bills\n", qPrintable(engine), weighings, bills);
        const QStringList cases = p.value(QStringLiteral("cases")).split(QLatin1Char(','));
        if (cases.contains(QStringLiteral("slips")))
            ok = bench::measureSlipLists(engine, !pg) && ok;
        if (cases.contains(QStringLiteral("bills")))
            ok = bench::measureBillLists(engine, &worst) && ok;
        resetLoginState();
    }
    if (!dropAfter.isEmpty()) {
        Connection admin;
        if (admin.open(bench::pgServerParams(QStringLiteral("postgres"))))
            for (const QString& db : dropAfter)
                admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(db));
    }
    std::printf("messages answered: %d\n", int(ui.shown().size()));
    std::printf("worst bill list ratio %.2f\n", worst);
    return ok ? 0 : 1;
}
