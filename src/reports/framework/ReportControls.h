#pragma once
// The widgets of a report window's controls (ControlDef): option frames,
// check boxes and tick lists, made from their descriptions, and their values
// read back by name for the run.
//
// A tick list is read while its window answers (GridFeed): the window shows
// at once and the list's entries come after. Meanwhile the ticks the list
// had stay with their entries as these come, a click on the tick column's
// heading ticks or clears the entries still to come as well, and a list
// left before every entry came hands its ticks to its filter again once
// they have all come. filling() tells whether any list is still being read
// (a run waits for them: its ticks are the lists' whole). A list whose read
// failed keeps its ticks to give the entries when it is read again: by the
// run that waits for it (whenFilled), which never runs without it.
#include "ReportDescription.h"
#include "platform/WindowHandlers.h"

#include <QHash>
#include <QObject>
#include <QSet>

#include <optional>

class Connection;
class Grid;
class GridFeed;
class QBoxLayout;
class QCheckBox;
class QGridLayout;
class QWidget;

namespace reports {

class ReportControls : public QObject {
    Q_OBJECT

public:
    // Makes the controls of the window into `line`; the tick lists go into
    // `lists` (column `col`, rows 0..rowSpan-1), hidden until their box is
    // ticked. `scope` gives the period and book a tick list is filled for.
    ReportControls(const QList<ControlDef>& defs, const handlers::Owner& window, QBoxLayout* line, QGridLayout* lists,
                   int col, int rowSpan, std::function<Connection&()> connection, std::function<FillScope()> scope);

    // Hides the supervisor-only controls unless in supervisor mode, and the
    // controls of another business type.
    void showForMode(bool supervisor, const QString& businessType = QString());
    // The values by name (ReportRun::options).
    QHash<QString, QVariant> values() const;
    // Fills the lists that stand filled from the window's opening
    // (ControlDef::takenBy, ControlDef::filledOnce).
    void fillOpeningLists();
    // Fills the lists that stand filled for the period (ControlDef::takenBy)
    // for a new one.
    void fillPeriodLists();
    // A tick list is still being read.
    bool filling() const;
    // A tick list's read failed, and it has not been read since.
    bool failed() const { return !m_failed.isEmpty(); }
    // `then` once every tick list is in, those that failed read again
    // first; when one cannot be read `then` never runs: the clerk is told
    // that nothing was run and `notDone` is called. A later call takes the
    // place of one still waiting.
    void whenFilled(std::function<void()> then, std::function<void()> notDone);

signals:
    // A list was left: the texts and keys of its ticked entries go to the
    // filter; `cleared` names a filter whose text goes when any was ticked.
    void ticksTaken(const QString& filter, const QStringList& texts, const QVariantList& keys, const QString& cleared);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Ticks {
        const ControlDef* def;
        QCheckBox* box;
        Grid* list;
        GridFeed* feed;
    };
    // What a list being read keeps for the entries still to come.
    struct Filling {
        // The entries ticked before (entryOf): ticked as they come.
        QSet<QString> kept;
        // Left before every entry came: its ticks are handed on again at the end.
        bool left = false;
    };
    QWidget* makeOptions(const ControlDef& s, QWidget* parent);
    void makeTicks(const ControlDef& s, QWidget* parent, QBoxLayout* line, QGridLayout* lists, int col, int rowSpan);
    // A list that drops under its box (ControlDef::listHeight) takes its place.
    void dropUnderBox(const Ticks& t);
    void toggleTicks(const Ticks& t, bool on);
    void fillList(const Ticks& t);
    void fillEnded(const Ticks& t, bool ok);
    void takeTicks(const Ticks& t);

    QList<ControlDef> m_defs;
    QHash<QString, QWidget*> m_widgets; // by control name
    QHash<const Grid*, FillScope> m_filledFor; // what each filled list was (or is being) filled for
    QHash<const Grid*, Filling> m_filling;     // the lists being read
    QHash<const Grid*, Filling> m_failed;      // the lists whose read failed, with their ticks
    std::function<void()> m_waiting, m_notDone;
    QList<Ticks> m_ticks;
    std::function<Connection&()> m_connection;
    std::function<FillScope()> m_scope;
    handlers::Owner m_window;
};

} // namespace reports
