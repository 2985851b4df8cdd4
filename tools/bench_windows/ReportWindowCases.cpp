// Every report window the program registers: opened as the menu opens it
// (its period loaded, its filter lists filled), then Detail for the first
// month and for the whole year, each beside the bare SQL it ran (its reading
// statements alone, never a write such as the column design a report's
// first Detail on a year keeps; the best of three runs each, the two taking
// turns), and the year beside the plain SQL
// of its figures written apart from it (PlainSql.cpp and its siblings, one
// for every report window), whose totals the window's grid must show. A
// window gets what a clerk gives it first (YearInputs.cpp); one that
// refuses Detail without a choice gets the first entry of its lists, as a
// clerk picks one. The year is made whole before (prepareYear). With a
// folder to write to, each window's year is written there as its grid
// shows it (`<engine>-<window>.txt`), to compare two builds row for row.
#include "WindowBench.h"

#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "core/routines/Dates.h"
#include "platform/Connection.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridFeed.h"
#include "platform/grid/GridModel.h"
#include "reports/framework/ReportDetail.h"
#include "reports/framework/ReportWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

namespace bench {

namespace {

using reports::ReportWindow;

void setPeriod(ReportWindow& w, const QDate& from, const QDate& to)
{
    w.findChild<QLineEdit*>(QStringLiteral("txtFDate"))->setText(FormatDate(from));
    w.findChild<QLineEdit*>(QStringLiteral("txtTDate"))->setText(FormatDate(to));
}

// The first entry of the tick list that hands its ticks to the box (the
// statements' party list), put into the box as leaving the list puts it.
void takeFirstTicked(ReportWindow& w, const QString& box, QComboBox* combo)
{
    for (const reports::ControlDef& c : w.description().controls) {
        const auto* list = c.takenBy == box ? w.findChild<Grid*>(c.listName) : nullptr;
        if (list && list->rows() > list->fixedRows()) {
            const int first = list->fixedRows();
            combo->addItem(list->textMatrix(first, 1), list->gridModel()->hasRowData(first)
                                                          ? QVariant(list->gridModel()->rowData(first))
                                                          : QVariant());
        }
    }
}

// Detail as the button runs it, its end waited for as the clerk waits.
bool detailEnded(ReportWindow& w)
{
    bool ended = false, made = false;
    w.showReport([&](bool ok) {
        made = ok;
        ended = true;
    });
    while (!ended)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return made;
}

// Detail as the button runs it; a refusal is met once by choosing the first
// entry of every empty list.
bool detail(ReportWindow& w, QString* note)
{
    if (detailEnded(w))
        return true;
    for (const reports::FilterDef& f : w.description().filters) {
        QComboBox* box = w.filter(f.name);
        if (box && box->isVisible() && box->count() == 0)
            takeFirstTicked(w, f.name, box);
        if (box && box->isVisible() && box->count() > 0 && box->currentText().isEmpty())
            box->setCurrentIndex(0);
    }
    *note = QStringLiteral("first entries chosen");
    return detailEnded(w);
}

// What the window was given before its Detail, for its plain SQL: each
// filter's chosen key, or its text where it has no key, and the options.
QHash<QString, QVariant> chosenInputs(const ReportWindow& w)
{
    const reports::ReportRun run = w.currentRun();
    QHash<QString, QVariant> chosen = run.options;
    for (auto t = run.texts.cbegin(); t != run.texts.cend(); ++t)
        chosen.insert(t.key(), t.value());
    for (auto k = run.keys.cbegin(); k != run.keys.cend(); ++k)
        if (k.value() != 0)
            chosen.insert(k.key(), k.value());
    return chosen;
}

bool measureWindow(const QString& name, const WindowContext& cx, QList<WindowResult>* out)
{
    WindowResult r;
    r.window = name;
    r.loadFrom = machineLoad();
    bool ok = true, agree = true;
    std::unique_ptr<QWidget> widget;
    if (cx.cold && !dropFileCache())
        return false;
    QElapsedTimer opening;
    opening.start();
    r.openMs = timed(
        [&] {
            widget.reset(WindowRegistry::create(name, nullptr));
            if (!widget)
                return false;
            widget->show();
            QApplication::processEvents();
            return true;
        },
        &ok);
    // The lists it reads while it answers, as the clerk waits to see them.
    if (ok && GridFeed::readsUnderWay() > 0) {
        waitForLists();
        r.listsMs = opening.nsecsElapsed() / 1e6;
    }
    auto* w = qobject_cast<ReportWindow*>(widget.get());
    if (!ok || !w || cx.openOnly) {
        r.loadTo = machineLoad();
        if (ok)
            out->append(r); // a window of its own kind, or the openings alone
        return ok;
    }
    giveInputs(name, *w);
    Connection& cn = w->currentRun().cn ? *w->currentRun().cn : CnYear();
    const QDate monthEnd = cx.from.addMonths(1).addDays(-1);
    const auto addNote = [&r](const QString& said) {
        if (!said.isEmpty())
            r.note = r.note.isEmpty() ? said : r.note + QStringLiteral("; ") + said;
    };
    for (const QDate& end : {monthEnd, cx.to}) {
        const bool year = end == cx.to;
        setPeriod(*w, cx.from, end);
        QList<Statement> statements;
        double ms = 0, grown = 0;
        {
            StatementRecorder rec(cn);
            const PeakMemory peak;
            ms = timed([&] { return detail(*w, &r.note); }, &ok);
            grown = peak.grownMb();
            statements = rec.statements();
        }
        if (statements.isEmpty()) // a bare side of nothing would flatter the window
            r.note = QStringLiteral("no statement of its Detail was recorded");
        // The best of a few runs each, Detail, the bare SQL and the plain
        // SQL taking turns (the machine's load falls on all alike): the
        // first reads what the later ones find in the cache.
        const PlainSql plain = plainSql(name, cn, {ls().YearCode, cx.from, end, chosenInputs(*w)});
        BareReading bare;
        bare.ms = 1e300;
        double plainMs = 1e300, cpu = 1e300, bareCpu = 1e300;
        for (int turn = 3; ok && turn > 0; --turn) {
            // The bare and the plain SQL planned for their values, as the
            // Detail's statements are while it runs: a kept statement run a
            // few times would otherwise read a year by a plan made for any
            // period.
            std::optional<reports::ValuesPlanned> planned(std::in_place, &cn);
            BareReading once;
            const double cpuBefore = cpuMs();
            if (!readBare(cn, statements, 1, &once))
                return false;
            bareCpu = std::min(bareCpu, cpuMs() - cpuBefore);
            bare.ms = std::min(bare.ms, once.ms);
            if (year) {
                BareReading byEngine = once;
                if (!readByEngine(cn, statements, &byEngine)) {
                    std::fprintf(stderr, "%s: the read by the engine's own calls failed or lost rows\n",
                                 qPrintable(name));
                    return false;
                }
                if (byEngine.ms >= 0)
                    r.yearEngineMs = r.yearEngineMs < 0 ? byEngine.ms : std::min(r.yearEngineMs, byEngine.ms);
            }
            if (!plain.statements.isEmpty()) {
                if (!readBare(cn, plain.statements, 1, &once)) {
                    std::fprintf(stderr, "%s: the plain SQL failed: %s\n", qPrintable(name),
                                 qPrintable(cn.errorText()));
                    return false;
                }
                plainMs = std::min(plainMs, once.ms);
            }
            planned.reset(); // the Detail plans its own
            if (turn > 1) {
                const double cpuBefore = cpuMs();
                ms = std::min(ms, timed([&] { return detail(*w, &r.note); }, &ok));
                cpu = std::min(cpu, cpuMs() - cpuBefore);
            }
        }
        if (!ok) {
            r.note = QStringLiteral("Detail failed");
            break;
        }
        if (!plain.statements.isEmpty())
            (year ? r.yearPlainMs : r.monthPlainMs) = plainMs;
        (year ? r.yearMs : r.monthMs) = ms;
        (year ? r.yearBareMs : r.monthBareMs) = bare.ms;
        // The window's totals against the plain SQL's, the month's and the
        // year's: a window whose figures differ fails the run.
        QString said;
        const bool same = checkTotals(cn, plain, *w->grid(), &said);
        agree = agree && same;
        if (year)
            addNote(said);
        else if (!same)
            addNote(QStringLiteral("the month: ") + said);
        if (year) {
            r.yearCpuMs = cpu;
            r.yearBareCpuMs = bareCpu;
            r.yearPeakMb = grown;
            r.gridMb = double(w->grid()->gridModel()->heldBytes()) / 1048576.0;
            if (!rawSize(cn, statements, &bare))
                return false;
            r.rawMb = bare.rawBytes / 1048576.0;
            const QString dumped = cx.dump.isEmpty() ? QString()
                                                     : QDir(cx.dump).filePath(cx.engine + QLatin1Char('-') + name
                                                                              + QStringLiteral(".txt"));
            if (!dumped.isEmpty() && !writeGridText(*w->grid(), dumped)) {
                std::fprintf(stderr, "%s: %s could not be written\n", qPrintable(name), qPrintable(dumped));
                agree = false;
            }
        }
    }
    r.loadTo = machineLoad();
    out->append(r);
    return agree;
}

} // namespace

namespace {

// A report window of the registry: every window named rpt*, and the others
// whose window is a report window (made, not shown, to be told).
bool isReportWindow(const QString& name)
{
    if (name.startsWith(QLatin1String("rpt")))
        return true;
    std::unique_ptr<QWidget> w(WindowRegistry::create(name, nullptr));
    return qobject_cast<ReportWindow*>(w.get()) != nullptr;
}

// The process's first window sets up the toolkit (its fonts and style), as
// the program's login and main windows do before any report opens: timed
// apart, so that the first report's opening is its own.
void firstWindow()
{
    bool ok = true;
    const double ms = timed(
        [] {
            QWidget w;
            auto* layout = new QHBoxLayout(&w);
            layout->addWidget(new QLabel(QStringLiteral("From Date :")));
            layout->addWidget(new QLineEdit);
            layout->addWidget(new QComboBox);
            layout->addWidget(new QPushButton(QStringLiteral("&Detail")));
            w.show();
            QApplication::processEvents();
            return true;
        },
        &ok);
    std::printf("  (the process's first window, the toolkit set up: %.1f ms)\n", ms);
}

} // namespace

QList<WindowCase> reportWindowCases(const WindowContext& cx)
{
    firstWindow();
    QList<WindowCase> cases;
    for (const QString& name : WindowRegistry::names()) {
        if ((!cx.only.isEmpty() && !name.contains(cx.only, Qt::CaseInsensitive)) || !isReportWindow(name))
            continue;
        cases << WindowCase{name, [name](const WindowContext& cx, QList<WindowResult>* out) {
                                return measureWindow(name, cx, out);
                            }};
    }
    return cases;
}

} // namespace bench
