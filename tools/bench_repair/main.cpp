// The repair window on a year's database file: a data folder filled by the
// data generator (SQLite, N weighings, default 1,000,000; or the folder
// given), its largest database file chosen in "Compact & Repair Database"
// and Repair pressed, as a clerk does. While the repair runs a timer of the
// window's event loop ticks every 20 ms: the longest wait between two ticks
// tells whether the window stays responsive. Each step the window shows is
// printed with the time it appeared and its progress.
//   1. Cancel is pressed once the copy is half done (--cancel-at P: at P %
//      of the whole bar); the run shows how long the repair took to stop and
//      checks that the file is byte for byte as it was and nothing is left
//      beside it.
//   2. With --whole, the repair is then run to its end.
//
//   bench_repair [--weighings N] [--home DIR] [--cancel-at 57] [--whole]
#include "BenchCommon.h"
#include "platform/Ui.h"
#include "shell/repair/frmRepairData.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

QByteArray fileHash(const QString& path)
{
    QFile f(path);
    QCryptographicHash h(QCryptographicHash::Sha1);
    if (!f.open(QIODevice::ReadOnly) || !h.addData(&f))
        return {};
    return h.result().toHex();
}

struct RunSeen {
    double totalMs = 0;
    double longestGapMs = 0; // the event loop's longest wait between two ticks
    double cancelledAfterMs = -1;
    double stoppedInMs = -1; // from Cancel pressed to the window idle again
    QStringList messages;
};

// Presses Repair and lets the window run; Cancel pressed once the bar
// reaches cancelAt (never when 0). The steps are printed as they show.
RunSeen runRepair(frmRepairData& w, int cancelAt)
{
    auto* repair = w.findChild<QPushButton*>(QStringLiteral("cmdExport"));
    auto* cancel = w.findChild<QPushButton*>(QStringLiteral("cmdCancel"));
    auto* label = w.findChild<QLabel*>(QStringLiteral("lblProgress"));
    auto* bar = w.findChild<QProgressBar*>(QStringLiteral("prgRepair"));
    RunSeen seen;
    QElapsedTimer clock, gap;
    QString lastText;
    int lastValue = -1;
    QTimer tick;
    tick.setInterval(20);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        seen.longestGapMs = std::max(seen.longestGapMs, gap.nsecsElapsed() / 1e6);
        gap.restart();
        if (label->text() != lastText || bar->value() / 10 != lastValue / 10) {
            lastText = label->text();
            lastValue = bar->value();
            std::printf("  %8.1f s  %3d %%  %s\n", clock.elapsed() / 1000.0, lastValue, qPrintable(lastText));
            std::fflush(stdout);
        }
        if (cancelAt > 0 && seen.cancelledAfterMs < 0 && bar->value() >= cancelAt) {
            seen.cancelledAfterMs = clock.nsecsElapsed() / 1e6;
            cancel->click();
        }
    });
    QEventLoop loop;
    QObject::connect(&w, &frmRepairData::repairEnded, &loop, &QEventLoop::quit);
    clock.start();
    gap.start();
    tick.start();
    repair->click();
    if (w.repairing())
        loop.exec();
    tick.stop();
    seen.totalMs = clock.nsecsElapsed() / 1e6;
    if (seen.cancelledAfterMs >= 0)
        seen.stoppedInMs = seen.totalMs - seen.cancelledAfterMs;
    return seen;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser p;
    p.addHelpOption();
    p.addOption({QStringLiteral("weighings"), QStringLiteral("Weighings of the year made (default 1000000)."),
                 QStringLiteral("N"), QStringLiteral("1000000")});
    p.addOption({QStringLiteral("home"), QStringLiteral("A data folder made by datagen, used as it is."),
                 QStringLiteral("DIR")});
    p.addOption({QStringLiteral("cancel-at"), QStringLiteral("Cancel when the bar reaches P % (default 57: half the copy)."),
                 QStringLiteral("P"), QStringLiteral("57")});
    p.addOption({QStringLiteral("whole"), QStringLiteral("Then repair the file to its end.")});
    p.process(app);

    QTemporaryDir temp;
    QString home = p.value(QStringLiteral("home"));
    if (home.isEmpty()) {
        home = QDir(temp.path()).filePath(QStringLiteral("year"));
        const int n = p.value(QStringLiteral("weighings")).toInt();
        QElapsedTimer t;
        t.start();
        if (!bench::runDatagen(home, n, n >= 1000000 ? 400000 : 0, QStringLiteral("QuarryOffice")))
            return 2;
        std::printf("%d weighings made in %.1f s\n", n, t.elapsed() / 1000.0);
    }
    // The year's file: the largest database file of the folder.
    const QFileInfoList files = QDir(home).entryInfoList({QStringLiteral("*.db")}, QDir::Files, QDir::Size);
    if (files.isEmpty()) {
        std::fprintf(stderr, "no database file in %s\n", qPrintable(home));
        return 2;
    }
    const QString file = files.first().absoluteFilePath();
    const QStringList before = QDir(home).entryList(QDir::Files);
    const QByteArray hash = fileHash(file);
    std::printf("file %s: %.1f MB\n", qPrintable(file), files.first().size() / 1048576.0);

    Ui::ScriptedUi ui;
    frmRepairData w;
    w.setFileName(file);
    w.show();
    QCoreApplication::processEvents();

    bool ok = true;
    const int cancelAt = p.value(QStringLiteral("cancel-at")).toInt();
    std::printf("repair, Cancel pressed at %d %%:\n", cancelAt);
    const RunSeen c = runRepair(w, cancelAt);
    const bool same = fileHash(file) == hash && QDir(home).entryList(QDir::Files) == before;
    std::printf("  cancelled after %.1f s, stopped %.0f ms later; longest wait of the window %.0f ms; file and folder "
                "as they were: %s\n  message: %s\n",
                c.cancelledAfterMs / 1000.0, c.stoppedInMs, c.longestGapMs, same ? "yes" : "NO",
                qPrintable(ui.messages().value(0)));
    ok = ok && same && c.cancelledAfterMs >= 0;
    if (p.isSet(QStringLiteral("whole"))) {
        ui.clear();
        w.show();
        std::printf("repair to its end:\n");
        const RunSeen whole = runRepair(w, 0);
        std::printf("  %.1f s; longest wait of the window %.0f ms\n  message: %s\n", whole.totalMs / 1000.0,
                    whole.longestGapMs, qPrintable(ui.messages().value(0)));
        ok = ok && ui.messages().value(0).contains(QLatin1String("has been repaired"));
    }
    return ok ? 0 : 1;
}
