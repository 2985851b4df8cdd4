/*
 * Turns a list of slip numbers into print jobs. runSlips reads each number, gathers the documents
 * found into a batch, and hands the batch to runJob when it is full or the list ends. runJob draws
 * it through the plan's layout and adds to the one SlipRunOutcome that both functions share, so
 * counts from earlier jobs survive a later failure.
 */
#include "SlipRun.h"

#include "platform/Ui.h"
#include "report_output/print/DocumentRun.h"

using namespace report_output;

namespace slips {

namespace {

// Draws and ends one job of documents; false when it failed or was cancelled.
bool runJob(const SlipRunPlan& plan, const QList<SlipRecord>& docs, SlipRunOutcome& out)
{
    // Needs at least one document, since the job is named after the first; runSlips calls it only
    // with a filled batch.
    PrintRun run;
    run.to = plan.to;
    run.docName = QStringLiteral("Weight Slip ") + docs.first().number;
    run.preview.opener = plan.opener;
    run.failureText = QStringLiteral("The slip could not be printed.");
    bool drawn = false;
    const auto draw = [&](PageSink& sink, QString* why) {
        PageJob job(sink);
        for (const SlipRecord& doc : docs) {
            if (!plan.layout(job, doc, plan.options)) {
                if (why)
                    *why = job.error;
                return false;
            }
            ++job.slipIndex;
        }
        // Set only after the last document was laid out, so a job given up halfway can't count as
        // drawn.
        drawn = job.drawn;
        return true;
    };
    const PrintRunResult result = runPrint(run, draw);
    if (result == PrintRunResult::Cancelled)
        out.cancelled = true;
    if (result != PrintRunResult::Done)
        return false;
    ++out.jobs;
    out.drawn += int(docs.size());
    // A preview counts as a job too, but its slips are not marked.
    if (plan.to != PrintRun::To::Printer || !drawn || !plan.markPrinted)
        return true;
    QString error;
    // The paper is already out when marking fails, so the job still counts as done and the run
    // goes on; only the ids stay out of `marked`.
    if (!plan.source->markPrinted(docs, &error)) {
        Ui::MsgBox(error, Ui::Icon::Critical, Ui::Buttons::Ok, QStringLiteral("Print Error"));
        return true;
    }
    for (const SlipRecord& doc : docs)
        out.marked << doc.id;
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
    DocumentRun steps(plan.progress, QStringLiteral("Slip"), plan.numbers.size());
    for (int i = 0; i < plan.numbers.size(); ++i) {
        if (!steps.next(i, plan.numbers.at(i))) {
            out.cancelled = true;
            return out;
        }
        QString error;
        if (auto doc = plan.source->read(plan.filter, plan.numbers.at(i), &error)) {
            ++out.found;
            batch << *doc;
        } else if (!error.isEmpty()) {
            // The slip cannot be read: what was drawn before it still goes
            // out, and the run ends saying why.
            if (!batch.isEmpty() && !runJob(plan, batch, out))
                out.failed = true;
            Ui::MsgBox(QStringLiteral("Slip ") + plan.numbers.at(i) + QStringLiteral(" could not be read.\n") + error,
                       Ui::Icon::Critical, Ui::Buttons::Ok, QStringLiteral("Print Error"));
            out.failed = true;
            return out;
        }
        const bool last = i + 1 == plan.numbers.size();
        // With 2 slips per job and 5 documents found, the jobs hold 2, 2 and 1. Numbers not found
        // don't fill a batch, and a last number not found still sends out what waits.
        if (batch.isEmpty() || (batch.size() < perJob && !last))
            continue;
        if (!runJob(plan, batch, out)) {
            out.failed = !out.cancelled;
            return out;
        }
        batch.clear();
    }
    return out;
}

} // namespace slips
