#pragma once
// The layout faults a person notices on a window as it is shown, each as one
// sentence naming the widget: a widget outside the window or cut by the
// window's edge or by the box it sits in, a box too small for what its layout
// holds, a caption (label, button, check box, group box title) whose text
// does not fit or shows the "&" of an access key, a column of a list or
// table whose heading or entries are cut, a window larger than the place it
// shows in.
//
// The parts of Qt's composite widgets (scroll bars, a combo box's arrow, a
// table's cells) are theirs to place and are not looked at.
#include <QRect>
#include <QStringList>

class QWidget;

namespace gallery {

// Faults of the window's own widgets, in the window's stacking order.
QStringList widgetFaults(const QWidget* window);

// A window whose frame is larger than the area it shows in (the screen, or the
// main window's work area for a window inside it), or that lies partly outside
// it. `frame` and `area` are in one coordinate system.
QStringList placementFaults(const QRect& frame, const QRect& area, const QString& areaName);

// How a finding names a widget: its object name, else its class and text.
QString describe(const QWidget* w);

} // namespace gallery
