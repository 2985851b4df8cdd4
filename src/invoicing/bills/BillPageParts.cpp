/*
 * Supplies the copy label's wording and the stacked terms, which narrow beside the signatory.
 */
#include "BillPageParts.h"

#include "BillText.h"
#include "report_output/print/PageDraw.h"

namespace invoices {

QString copyLabelText(CopyLabel copy)
{
    return copy == CopyLabel::Original    ? QStringLiteral("Orignal")
           : copy == CopyLabel::Duplicate ? QStringLiteral("Duplicate")
                                          : QStringLiteral("[ ] Orignal - [ ] Duplicate");
}

void drawTerms(DrawTarget& page, double x, double top, const QStringList& terms, double S, double right,
               double signTop, double signLeft)
{
    const report_output::TextStyle term{.font = QStringLiteral("Arial"), .size = S - 1 > 0 ? S - 1 : 1};
    const double signBottom = signTop + 250;
    for (const QString& text : terms) {
        // True when the 200-high row overlaps the signatory's 250: with signTop 1000, a top
        // greater than 800 and less than 1250 ends kGap short of signLeft.
        const bool besideSign = top + 200 > signTop && top < signBottom;
        textIn(page, 0, x, besideSign ? signLeft - kGap : right, top, text, term, 200);
        top += 200;
    }
}

} // namespace invoices
