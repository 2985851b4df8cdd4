#pragma once
// The weighing boxes of a pass window: gross and tare weights with the
// capture buttons and their dates and times, the net weight, the net tons
// and the pass tons. Built, shown from a row and worked out alike in the
// delivery challan and inward pass windows.
#include "PassFigures.h"

#include <QString>

class QLineEdit;
class QPushButton;
class Recordset;

namespace passes {

class FormGrid;

struct WeighingBoxes {
    QLineEdit *gross = nullptr, *tare = nullptr, *net = nullptr, *netTons = nullptr, *passTons = nullptr;
    QLineEdit *grossDate = nullptr, *grossTime = nullptr, *tareDate = nullptr, *tareTime = nullptr;

    // The row's weights, tons, dates and times; a weight without a value
    // shows blank.
    void show(const Recordset& r) const;
    // Net weight from the gross and tare boxes; the net and pass tons follow
    // unless the net is 0. With one weight only, net and tons show 0.
    void recompute() const;
    // The boxes' values as the row keeps them (PassWeights::stored).
    PassWeights read() const;
    // Today's date and the time now on the gross weighing, and on the tare
    // weighing too when asked.
    void stamp(bool tareToo) const;
};

// One weighing on the grid: its weight box (whole kilograms) with the
// capture button beside it, then its date and time boxes; each control is
// named as given and stored where the window keeps it.
struct WeighingNames {
    const char* weight;
    const char* button;
    const char* date;
    const char* time;
};
struct WeighingControls {
    QLineEdit*& weight;
    QPushButton*& button;
    QLineEdit*& date;
    QLineEdit*& time;
};
void addWeighing(FormGrid& grid, const WeighingNames& names, const WeighingControls& controls,
                 const QString& caption, const QString& buttonCaption, const QString& whenCaption);

} // namespace passes
