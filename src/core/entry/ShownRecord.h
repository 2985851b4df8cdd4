#pragma once
// What a window showed of a saved record, so that its save never writes over
// what another station saved meanwhile: the record's row and the rows of its
// lines, as stored when the window showed them.
//
// The save runs through write() inside its transaction: the record is read
// again (its row locked until the transaction ends on PostgreSQL, the file
// held by the write transaction on SQLite, so two saves at one moment take
// turns), the save writes, and the record is read once more. A value that
// another station changed since the record was shown and that this save then
// changed again would be lost: the outcome says so and the caller rolls back.
// Values the save leaves as they are stored (a printed mark, a bill number
// another window sets, an e-invoice reference) refuse nothing, and a station
// that shows its record again after its own save compares with its own save.
//
// The record is a table's row by its key with the rows of other tables that
// carry the key (a bill and its lines), or, with no table named, the rows of
// its lines alone (a list kept as a whole table). Lines are compared as a set
// of rows without their own key, which a save that writes them anew renumbers.
#include "DbErrors.h"
#include "core/routines/SqlCond.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

class Connection;

struct RecordShape {
    struct Lines {
        QString table;
        QString parentColumn; // holds the record's key; empty: every row the filter takes
        QString keyColumn;    // the line's own key, left out of the comparison; may be empty
        SqlCond filter;       // further condition on the lines (their document code)
        // Columns that others keep and the save leaves as stored (the day a
        // run last went): left out of the comparison.
        QStringList othersColumns = {};
    };
    QString table; // empty: the record is its lines alone
    QString keyColumn;
    QList<Lines> lines;
};

class ShownRecord {
public:
    enum class Outcome {
        Saved,            // written; nothing another station saved was written over
        WriteFailed,      // the write answered false (its own message, or the connection's error)
        DbError,          // a database error reading or committing (the connection holds it)
        ChangedMeanwhile, // written over another station's change: to be rolled back
    };

    ShownRecord() = default;
    explicit ShownRecord(RecordShape shape) : m_shape(std::move(shape)) {}

    void setShape(const RecordShape& shape);
    const RecordShape& shape() const { return m_shape; }

    // Reads the record with that key (none for lines alone) as stored now:
    // what the window is about to show. False on a database error; nothing is
    // kept then and no save is compared.
    bool take(Connection& cn, const QVariant& key = QVariant());
    void clear();
    bool isTaken() const { return m_taken; }
    const QVariant& key() const { return m_key; }

    // Inside the caller's open transaction: the record read again, `write`
    // run, the record read once more. A record deleted since it was shown is
    // left to the write, which reports it in its own way.
    Outcome write(Connection& cn, const std::function<bool(Connection&)>& write) const;
    // The same in a transaction of its own, committed when Saved and rolled
    // back otherwise (a write that opens its own transaction joins this one).
    // Saved, the record as this save stored it is what is shown from then
    // on: for a window that goes on showing what it saved.
    Outcome save(Connection& cn, const std::function<bool(Connection&)>& write);

    // save() for a window that goes on showing what it saved (a master kept
    // whole in one grid): another station's save meanwhile is told and
    // showAgain shows the record as stored; a failure is reported with the
    // database's message (the one the write gives, else the connection's).
    // True when saved.
    bool saveOrTell(Connection& cn, const std::function<bool(Connection&, entry::ErrNumDesc*)>& write,
                    const std::function<void()>& showAgain);

    // What the user is told when a save is refused for another station's
    // save (its title: changedTitle()), and the telling.
    static QString changedMessage();
    static QString changedTitle();
    static void tellChanged();

private:
    struct State {
        bool found = false;
        QHash<QString, QString> row;    // column -> value as text
        std::vector<QStringList> lines; // per line table: its rows as text, sorted
    };
    bool read(Connection& cn, bool lock, State* out) const;
    // write() that hands back the record as stored after the write, when asked.
    Outcome run(Connection& cn, const std::function<bool(Connection&)>& write, State* stored) const;
    static bool overwrites(const State& shown, const State& before, const State& after);

    RecordShape m_shape;
    QVariant m_key;
    State m_shown;
    bool m_taken = false;
};
