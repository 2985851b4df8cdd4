#pragma once
// The run of a slip dialog once its checks have passed, free of widgets: each
// listed number is read from the source (a number not found is passed over),
// the documents are drawn by the layout, one print job (or one preview) per
// slip, or per group of slips for the layouts that share a page among them,
// and a printed job's documents are marked printed, only after the job ended
// well and only when something was drawn.
#include "SlipParts.h"
#include "SlipSource.h"
#include "print/PrintRun.h"

#include <QList>
#include <QStringList>

class QWidget;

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
};

struct SlipRunOutcome {
    int found = 0;     // documents read
    int jobs = 0;      // jobs ended or previews shown
    QList<int> marked; // documents marked printed
    bool failed = false; // a job failed (its message was shown); the run stopped there
};

SlipRunOutcome runSlips(const SlipRunPlan& plan);

} // namespace slips
