#pragma once
// A run of documents printed one after another (slips, bills, quotations) as
// long work on the window's thread (work::LongWork::runHere): before each
// document the window is told which one and how far the run has come, and
// its Cancel is honoured there, so the run stops after the document being
// printed and those printed before stay printed. Outside long work (no
// progress) the run goes on as before.
#include <QString>

namespace work {
class Progress;
}

namespace report_output {

class DocumentRun {
public:
    // `kind` names a document in the step ("Slip", "Bill"); `count` is the
    // run's number of documents.
    DocumentRun(work::Progress* progress, const QString& kind, qsizetype count);

    // The document `index` (from 0) of the run, numbered `number`, is about
    // to be printed: told to the window, whose events are handled. False
    // once Cancel was pressed: the run stops here.
    bool next(qsizetype index, const QString& number);
    bool cancelled() const;

private:
    work::Progress* m_progress;
    QString m_kind;
    qsizetype m_count;
};

// "Printing Cancelled after 2 of 5 bills." said to the person who cancelled
// (`documents` is the plural: "slips", "bills").
void sayPrintingCancelled(int printed, qsizetype count, const QString& documents);

} // namespace report_output
