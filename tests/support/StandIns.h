#pragma once
// Stand-ins for the windows another subsystem opens, registered under their
// names: they keep the request they were handed, so a test sees what the
// opener gave.
#include "handover/GridOutput.h"
#include "handover/ReportBook.h"

#include <QDialog>
#include <QPointer>
#include <QString>

namespace qotest {

class GridOutputStandIn : public QDialog, public handover::Takes<handover::GridOutputRequest> {
public:
    GridOutputStandIn(QWidget* parent, const QString& name);
    void take(const handover::GridOutputRequest& request) override;

    // The request the last stand-in was given, and how many were given one.
    static handover::GridOutputRequest& last();
    static int& taken();
    // Registers a stand-in under the window name (and forgets the last request).
    static void registerAs(const QString& name);
};

// A report window opened for a book: keeps the book and the last window made.
class BookStandIn : public QWidget, public handover::Takes<handover::ReportBookRequest> {
public:
    BookStandIn(QWidget* parent, const QString& name);
    void take(const handover::ReportBookRequest& request) override { book = request.book; }
    QString book;

    static QPointer<BookStandIn>& last();
    static void registerAs(const QString& name);
};

} // namespace qotest
