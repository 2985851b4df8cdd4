/*
 * Reports each document of a print run to a progress object and lets its Cancel end the run
 * between documents; with no progress object nothing stops the run.
 */
#include "DocumentRun.h"

#include "core/work/LongWork.h"
#include "platform/Ui.h"

namespace report_output {

DocumentRun::DocumentRun(work::Progress* progress, const QString& kind, qsizetype count)
    : m_progress(progress), m_kind(kind), m_count(count)
{
}

bool DocumentRun::next(qsizetype index, const QString& number)
{
    if (!m_progress)
        return true;
    if (m_progress->cancelled())
        return false;
    m_progress->step(QStringLiteral("%1 %2 (%3 of %4)").arg(m_kind, number).arg(index + 1).arg(m_count), m_count,
                     index);
    // Asked a second time because Cancel can be pressed while step() handles the window's events;
    // the document just announced is then not printed.
    return !m_progress->cancelled();
}

bool DocumentRun::cancelled() const
{
    return m_progress && m_progress->cancelled();
}

void sayPrintingCancelled(int printed, qsizetype count, const QString& documents)
{
    Ui::MsgBox(QStringLiteral("Printing Cancelled after %1 of %2 %3.").arg(printed).arg(count).arg(documents),
               Ui::Icon::Information, Ui::Buttons::Ok, QStringLiteral("Cancelled"));
}

} // namespace report_output
