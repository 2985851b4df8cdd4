#pragma once
// What a window's boxes are filled with, read while the window answers
// (GridFeed): the entries of its list boxes, as FillCombo makes them (the
// query's first column the texts, a key column each entry's data), and what
// a window works out from the data (the next number a bill run proposes, a
// slip dialog's numbers). The window shows at once and answers meanwhile:
// typing, choosing, closing (which stops the read at once, whatever the
// server does).
//
// The reads of one start go in turn on one connection of their own to the
// database of a station's connection (on PostgreSQL in one view of the
// data), with the login values as they were when it began (ThreadLogin):
// CnYear() (CnMain() where it is the same), or CnLocal(), called in a read
// answers that connection, as in a long work. Once every one is in, each box
// is filled whole, its signals held, and the window is told on its thread:
// each list's `filled`, with what its box showed the moment before, so that
// the window chooses again by its own rules (by default the box keeps its
// text, its entry chosen where the list has one); each read's `then`; last
// ended(). A start while a read is under way reads what that read had
// still to give as well (a box named again by its new query). A read that
// fails is told ("The list could not be read." and the server's words) and
// changes no box; its lists and reads are kept and read again by the next
// start or by what waits for the lists (whenRead), so a failure never
// stands for the lists.
//
// running() tells whether a read is under way: what needs the lists whole
// (a report's Detail, a run's O.K.) waits for ended() (whenRead), and never
// runs with a list that failed.
#include "core/routines/SqlCond.h"
#include "platform/Connection.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class GridFeed;
class GridModel;
class QComboBox;

namespace entry {

class BoxFeed : public QObject {
    Q_OBJECT

public:
    explicit BoxFeed(QObject* parent);
    ~BoxFeed() override;

    // What a box showed: its text and its current entry (-1: none; a text
    // typed over the entry differs from the entry's).
    struct Shown {
        QString text;
        int index = -1;
        bool operator==(const Shown&) const = default;
    };
    static Shown shown(const QComboBox* box);
    // The box keeps the text it showed; the entry of that text is chosen
    // where the list has one.
    static void keepText(QComboBox* box, const Shown& before);

    // Told once the box holds its new entries, none chosen, with what it
    // showed the moment before; none: keepText.
    using Filled = std::function<void(const Shown& before)>;
    struct List {
        QComboBox* box = nullptr;
        SqlCond query;       // its first column the entries' texts
        QString keyColumn{}; // the entries' data; empty: texts only
        Filled filled{};
    };
    struct Read {
        // On the read's thread with its connection: what the window shows,
        // kept where `then` finds it (what the two share is handed to both);
        // false when a statement failed. It holds what it needs: it reads
        // nothing of the window.
        std::function<bool(Connection& cn)> read;
        // On the window's thread, once the boxes are filled.
        std::function<void()> then;
    };
    // The reads on the database of `station` (CnYear(), CnLocal()).
    void start(Connection& station, QList<List> lists, QList<Read> reads = {});
    // The same, in the place of what was read before: a read under way is
    // stopped and the lists and reads of one that failed forgotten, so that
    // only these are read (what a window shows whole again at each refresh).
    void startAnew(Connection& station, QList<List> lists, QList<Read> reads = {});
    bool running() const;
    // The last read failed and its lists have not been read since.
    bool failed() const { return m_failed != nullptr; }
    // The lists and reads that failed read again (nothing when none did).
    void readAgain();
    // The read under way stopped at once, no box changed and nothing told;
    // what waited for it (whenRead) is forgotten.
    void stop();
    // `then` at once when every list is in; else once they are, the lists
    // that failed read again first. When they cannot be read `then` never
    // runs: the clerk is told that nothing was run (listsNotReadMessage)
    // and `notDone` is called instead (the window takes back what it showed
    // meanwhile). A later call takes the place of one still waiting. False
    // when it waits or nothing runs.
    bool whenRead(std::function<void()> then, std::function<void()> notDone = {});
    // Told a failed read's error (the driver's code and the text) in place
    // of the feed's own message, when nothing waits for the lists: for a
    // window whose reads go on several feeds and are told once.
    void setFailureTeller(std::function<void(const QString& code, const QString& error)> tell)
    {
        m_teller = std::move(tell);
    }

signals:
    void ended(bool ok);

private:
    void take(bool ok);

    struct UnderWay;
    GridModel* m_rows;
    GridFeed* m_feed;
    std::shared_ptr<UnderWay> m_read;   // the lists and reads under way
    std::shared_ptr<UnderWay> m_failed; // those of a read that failed, to be read again
    std::function<void()> m_waiting, m_notDone;
    std::function<void(const QString&, const QString&)> m_teller;
};

// What the clerk is told when what was asked waited for lists that could
// not be read (`error`: why), so that nothing was run.
QString listsNotReadMessage(const QString& error);

} // namespace entry
