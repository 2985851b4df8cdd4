#include "SlipRun.h"

#include "Ui.h"

using namespace report_output;

namespace slips {

namespace {

// Draws and ends one job of documents; false when it failed.
bool runJob(const SlipRunPlan& plan, const QList<SlipRecord>& docs, SlipRunOutcome& out)
{
    PrintRun run;
    run.to = plan.to;
    run.docName = QStringLiteral("Weight Slip ") + docs.first().number;
    run.preview.opener = plan.opener;
    run.failureText = QStringLiteral("The slip could not be printed.");
    bool drawn = false;
    const auto draw = [&](PageSink& sink, QString*) {
        SlipJob job(sink);
        for (const SlipRecord& doc : docs) {
            if (!plan.layout(job, doc, plan.options))
                return false;
            ++job.slipIndex;
        }
        drawn = job.drawn;
        return true;
    };
    if (runPrint(run, draw) != PrintRunResult::Done)
        return false;
    ++out.jobs;
    if (plan.to != PrintRun::To::Printer || !drawn || !plan.markPrinted)
        return true;
    QList<int> ids;
    for (const SlipRecord& doc : docs)
        ids << doc.id;
    QString error;
    if (!plan.source->markPrinted(ids, &error)) {
        Ui::MsgBox(error, Ui::Icon::Critical, Ui::Buttons::Ok, QStringLiteral("Print Error"));
        return true;
    }
    out.marked += ids;
    return true;
}

} // namespace

SlipRunOutcome runSlips(const SlipRunPlan& plan)
{
    SlipRunOutcome out;
    if (!plan.source || !plan.layout)
        return out;
    QList<SlipRecord> batch;
    const int perJob = plan.slipsPerJob < 1 ? 1 : plan.slipsPerJob;
    for (int i = 0; i < plan.numbers.size(); ++i) {
        if (auto doc = plan.source->read(plan.filter, plan.numbers.at(i), nullptr)) {
            ++out.found;
            batch << *doc;
        }
        const bool last = i + 1 == plan.numbers.size();
        if (batch.isEmpty() || (batch.size() < perJob && !last))
            continue;
        if (!runJob(plan, batch, out)) {
            out.failed = true;
            return out;
        }
        batch.clear();
    }
    return out;
}

} // namespace slips
