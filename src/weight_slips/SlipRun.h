#pragma once
// The run of a slip dialog once its checks have passed, free of widgets: each
// listed number is read from the source (a number not found is passed over),
// the documents are drawn by the layout, one print job (or one preview) per
// slip, or per group of slips for the layouts that share a page among them,
// and a printed job's documents are marked printed, only after the job ended
// well and only when something was drawn. A run in long work tells it each
// slip and stops at its Cancel: the slip being drawn is given up, those
// printed before it stay printed (and marked).
#include "SlipParts.h"
#include "SlipSource.h"
#include "report_output/print/PrintRun.h"

#include <QList>
#include <QStringList>

class QWidget;

namespace work {
class Progress;
}

namespace slips {

struct SlipRunPlan {
    report_output::PrintRun::To to = report_output::PrintRun::To::Printer;
    QWidget* opener = nullptr; // owns the preview
    SlipSource* source = nullptr;
    SlipFilter filter;
    QStringList numbers; // in the order they are printed
    SlipOptions options;
    SlipLayout layout;
    bool markPrinted = false;
    int slipsPerJob = 1;
    work::Progress* progress = nullptr; // the long work the run is part of, if any
};

struct SlipRunOutcome {
    int found = 0;     // documents read
    int jobs = 0;      // jobs ended or previews shown
    int drawn = 0;     // documents of those jobs
    QList<int> marked; // documents marked printed
    bool failed = false; // a job failed (its message was shown); the run stopped there
    bool cancelled = false; // the work's Cancel stopped the run
};

SlipRunOutcome runSlips(const SlipRunPlan& plan);

} // namespace slips
