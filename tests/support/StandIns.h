#pragma once
// Stand-ins for the windows another subsystem opens, registered under their
// names: they keep the request they were handed, so a test sees what the
// opener gave.
#include "core/contracts/GridOutput.h"
#include "core/contracts/ReportBook.h"

#include <QDialog>
#include <QPointer>
#include <QString>

namespace qotest {

class GridOutputStandIn : public QDialog, public contracts::Takes<contracts::GridOutputRequest> {
public:
    GridOutputStandIn(QWidget* parent, const QString& name);
    void take(const contracts::GridOutputRequest& request) override;

    // The request the last stand-in was given, and how many were given one.
    static contracts::GridOutputRequest& last();
    static int& taken();
    // Registers a stand-in under the window name (and forgets the last request).
    static void registerAs(const QString& name);
};

// A report window opened for a book: keeps the book and the last window made.
class BookStandIn : public QWidget, public contracts::Takes<contracts::ReportBookRequest> {
public:
    BookStandIn(QWidget* parent, const QString& name);
    void take(const contracts::ReportBookRequest& request) override { book = request.book; }
    QString book;

    static QPointer<BookStandIn>& last();
    static void registerAs(const QString& name);
};

} // namespace qotest
