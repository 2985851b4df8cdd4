// Every report window the program registers: opened as the menu opens it
// (its period loaded, its filter lists filled), then Detail for the first
// month and for the whole year, each beside the bare SQL it ran. A window
// that refuses Detail without a choice gets the first entry of its lists.
#include "WindowBench.h"

#include "Connection.h"
#include "LoginState.h"
#include "WindowRegistry.h"
#include "framework/ReportWindow.h"
#include "grid/Grid.h"
#include "routines/Dates.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <memory>

namespace bench {

namespace {

using reports::ReportWindow;

void setPeriod(ReportWindow& w, const QDate& from, const QDate& to)
{
    w.findChild<QLineEdit*>(QStringLiteral("txtFDate"))->setText(FormatDate(from));
    w.findChild<QLineEdit*>(QStringLiteral("txtTDate"))->setText(FormatDate(to));
}

// Detail as the button runs it; a refusal is met once by choosing the first
// entry of every empty list.
bool detail(ReportWindow& w, QString* note)
{
    if (w.showReport())
        return true;
    for (const reports::FilterDef& f : w.description().filters) {
        QComboBox* box = w.filter(f.name);
        if (box && box->isVisible() && box->count() > 0 && box->currentText().isEmpty())
            box->setCurrentIndex(0);
    }
    *note = QStringLiteral("first entries chosen");
    return w.showReport();
}

bool measureWindow(const QString& name, const WindowContext& cx, QList<WindowResult>* out)
{
    WindowResult r;
    r.window = name;
    bool ok = true;
    std::unique_ptr<QWidget> widget;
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
    auto* w = qobject_cast<ReportWindow*>(widget.get());
    if (!ok || !w) {
        if (ok)
            out->append(r); // a window of its own kind: its opening only
        return ok;
    }
    Connection& cn = w->currentRun().cn ? *w->currentRun().cn : CnYear();
    const QDate monthEnd = cx.from.addMonths(1).addDays(-1);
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
        if (!ok) {
            r.note = QStringLiteral("Detail failed");
            break;
        }
        BareReading bare;
        if (!readBare(cn, statements, year ? 1 : 3, &bare))
            return false;
        (year ? r.yearMs : r.monthMs) = ms;
        (year ? r.yearBareMs : r.monthBareMs) = bare.ms;
        if (year) {
            r.yearPeakMb = grown;
            r.rawMb = bare.rawBytes / 1048576.0;
        }
    }
    out->append(r);
    return true;
}

} // namespace

QList<WindowCase> reportWindowCases()
{
    QList<WindowCase> cases;
    for (const QString& name : WindowRegistry::names()) {
        if (!name.startsWith(QLatin1String("rpt")))
            continue;
        cases << WindowCase{name, [name](const WindowContext& cx, QList<WindowResult>* out) {
                                return measureWindow(name, cx, out);
                            }};
    }
    return cases;
}

} // namespace bench
