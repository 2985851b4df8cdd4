#pragma once
// The pieces the pass windows (delivery challan, inward pass) build alike:
// the form grid of two fields a row, the indicator's weight labels, the
// truck box and its vehicle lookup, the side buttons, the save of the shown
// row, and the close of a window opened to show one record.
#include "PassRowWriter.h"

#include <QString>
#include <Qt>
#include <functional>
#include <initializer_list>
#include <optional>

class Connection;
class EntryWindow;
class QLineEdit;
class QComboBox;
class QGridLayout;
class QLabel;
class QWidget;
class WeightPoller;
class XPButton;

namespace passes {

// Two fields a row on a grid: caption, box, and what goes beside it.
class FormGrid {
public:
    explicit FormGrid(QWidget* form);

    QWidget* form() const { return m_form; }

    // The caption is the box's buddy.
    void add(const QString& caption, QWidget* box, QWidget* beside = nullptr);
    // Starts a new row unless the current one is empty.
    void newRow();
    // One widget across the whole width, on a row of its own.
    void addWide(QWidget* w);
    // A widget on the current row from that grid column; closeRow() moves on.
    void addAt(QWidget* w, int column, int columnSpan = 1, Qt::Alignment align = {});
    void closeRow();
    // Widgets side by side in one cell, on a QHBoxLayout without margins
    // (nulls left out).
    QWidget* side(std::initializer_list<QWidget*> widgets) const;
    // A label in the form.
    QLabel* label(const QString& text) const;

private:
    QWidget* m_form;
    QGridLayout* m_grid;
    int m_row = 0;
    int m_col = 0;
};

// The indicator's row: the weight in large bold type ("LBL2"), "Kgs.", the
// raw text of the indicator ("LBL1"), the reading's age ("lblReadingAge")
// and, while the indicator is not connected, a notice saying so
// ("lblIndicator").
struct WeightLabels {
    QLabel* weight = nullptr;
    QLabel* raw = nullptr;
    QLabel* status = nullptr;
    QLabel* age = nullptr;
};
WeightLabels addWeightLabels(FormGrid& grid);

// The truck box ("cmbTruckNo"): editable, completing nothing as it is typed
// and adding nothing to its list; a truck number keeps no invisible mark.
QComboBox* truckBox(QWidget* parent);
// The text boxes of a weighing window take at most what their RoyaltyPass
// columns hold: the challan windows and the inward window name them alike.
void limitToPassColumns(QWidget* window);
// The vehicle lookup over the local vehicle list table, started with the
// typed text; the chosen truck, "" when none was chosen.
QString pickTruck(QWidget* parent, const QString& vehicleTable, const QString& typed);

// The indicator's texts go to the labels as the poller reads them; the
// notice shows while the indicator is not connected; a weight that is not
// current shows grey, with its age in red beside it.
void showReadings(WeightPoller* poller, const WeightLabels& labels);
QString indicatorGoneText();

// The weight a capture button takes from the indicator; nullopt, after a
// message saying why, when the indicator is not connected or its last
// reading gave no weight.
std::optional<qint64> takeIndicatorWeight(const WeightPoller* poller);

XPButton* xpButton(QWidget* parent, const char* name, const QString& caption);

// Writes the shown row in one transaction of the window's connection: the
// insert when adding, else the update of the key in lblID. A row gone in the
// meantime is reported and nothing is saved. Saved: the key goes to lblID and
// the serial to the serial box, and a new row as the insert handed it back is
// what the window shows after the save.
bool saveShownRow(EntryWindow& w, QLineEdit* serialBox, const std::function<PassSaveOutcome(Connection&)>& insert,
                  const std::function<PassSaveOutcome(Connection&, int id)>& update);

// The keys that never open the vehicle lookup from the truck box.
bool keyKeepsTruckLookupShut(int key);

// A window opened to show one record of a report (CallFrom 2) is closed
// after its Save or Cancel; true when it was.
bool closeDrillDown(EntryWindow& w);

} // namespace passes
