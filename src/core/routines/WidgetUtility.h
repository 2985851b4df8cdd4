#pragma once
// Screen, list-view and control helpers of the shared toolbox.
#include <QColor>
#include <QList>
#include <QString>

class QLineEdit;
class QTreeView;
class QTreeWidgetItem;
class QWidget;

// Sets the box's text to proper case (ProperCase).
void ProperCaseText(QLineEdit* box);

// Every column as wide as its header text (or its widest entry, when wider).
void AutoSizeListViewColumns(QTreeView* view);

// The primary screen's size in device pixels.
void GetScreenResolution(int& width, int& height);
// Asks the system to change the display to width x height with the command of
// the setting Display/ResolutionCommand (default "xrandr -s %1x%2"). False
// with a message when the command is missing or fails.
bool SetScreenResolution(int width, int height, QString* message = nullptr);

// Bold and text colour on every column of the item whose text is not empty.
void SetListItemStyle(QTreeWidgetItem* item, bool bold, const QColor& colour);

// Input controls (text boxes, combo boxes, list boxes, buttons, check and
// option boxes, and the program's own text and date boxes) get
// Enabled = not lock; other widgets are left alone.
void LockControls(const QList<QWidget*>& controls, bool lock);
// The same for every input control inside a window.
void LockChildControls(QWidget* window, bool lock);
