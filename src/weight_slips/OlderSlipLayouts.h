#pragma once
// The short slips of the older passes: the roll-printer slip, the
// continuous slips (four on a page), the estimate slip priced from the
// party's rate, and the loader slip.
#include "SlipParts.h"

namespace slips {

// One slip a job: the company, the pass in a left column, the weights in tons
// on the right.
bool rollSlip(PageJob& job, const SlipRecord& r, const SlipOptions& o);
// Slips one below the other, four on a page (the job's slipIndex places it).
bool continuousSlip(PageJob& job, const SlipRecord& r, const SlipOptions& o);
// A weight slip with its estimate, once per copy, on one page.
bool estimateSlip(PageJob& job, const SlipRecord& r, const SlipOptions& o);
// The loader's weighing.
bool loaderSlip(PageJob& job, const SlipRecord& r, const SlipOptions& o);

// The plain weight slip in copies one below the other, as the members keep
// it: which heading, remark line, approval text, slip number and time
// columns, and how many copies.
struct PlainSlipStyle {
    bool slipHeading = true;  // the weighbridge settings' heading, else the company's
    bool remarkLine = false;  // the remark line above the heading
    QString approval = QStringLiteral("Government Approived");
    bool challanNumber = false; // the challan number when there is one
    bool times = true;          // the weighings' times beside their dates
    int copies = 3;
    bool plantAndPlace = false; // the plant, the party's place, "D.C. No"/"Pass No" and the tons line
};
PlainSlipStyle plainSlipStyle(const char* dialog);
bool plainWeightSlip(PageJob& job, const SlipRecord& r, const SlipOptions& o, const PlainSlipStyle& style);
// The multi-copy weight slip of a member, and the weight slip with plant and
// place: no window offers them.
SlipLayout multiCopySlip(const char* dialog);
SlipLayout plantAndPlaceSlip(const char* dialog);

} // namespace slips
