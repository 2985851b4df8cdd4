#include "BillPageParts.h"

#include "print/PageDraw.h"

namespace invoices {

QString copyLabelText(CopyLabel copy)
{
    return copy == CopyLabel::Original    ? QStringLiteral("Orignal")
           : copy == CopyLabel::Duplicate ? QStringLiteral("Duplicate")
                                          : QStringLiteral("[ ] Orignal - [ ] Duplicate");
}

void drawTerms(DrawTarget& page, double x, double top, const QStringList& terms, double S)
{
    const report_output::TextStyle term{.font = QStringLiteral("Arial"), .size = S - 1 > 0 ? S - 1 : 1};
    for (const QString& text : terms) {
        report_output::drawText(page, x, top, text, term);
        top += 200;
    }
}

} // namespace invoices
