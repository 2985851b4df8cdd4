#pragma once
// The bill generation windows driven as a person drives them: the period
// typed (leaving the to-date lists the parties), rows ticked with a click
// and the space bar, buttons pressed.
#include "Keys.h"
#include "WindowDriver.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridModel.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QStringList>
#include <QTest>

namespace rundrive {

inline void tick(Grid* g, int row, int col = 0)
{
    QVERIFY(qotest::WindowDriver::clickCell(g, row, col));
    qotest::WindowDriver::key(Qt::Key_Space);
}

// Every row ticked with a click on the "Select" heading.
inline void tickAll(Grid* g)
{
    QHeaderView* h = g->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(0) + 5, 5));
}

// The row of the list whose column holds the text; -1 when none.
inline int rowOf(Grid* g, int col, const QString& text)
{
    for (int r = g->fixedRows(); r < g->rows(); ++r)
        if (g->textMatrix(r, col) == text)
            return r;
    return -1;
}

// The period typed; leaving the to-date lists the rows. The bill date too
// when the window has one.
inline bool period(qotest::WindowDriver& d, const QString& from, const QString& to, bool billDate = true)
{
    if (!d.set("txtFDate", from) || !d.set("txtTDate", to))
        return false;
    if (billDate)
        return d.set("txtBillDate", to);
    qotest::WindowDriver::key(Qt::Key_Tab);
    return true;
}

// Bill Generation (Material) over April 2024, billed on the 30th: its
// parties listed ("Get Billing Party Name") and those named ticked with a
// click and the space bar. False when a box, the button or a party could
// not be reached.
inline bool readyToBill(QWidget* window, const QStringList& parties)
{
    qotest::WindowDriver d(window);
    if (!period(d, QStringLiteral("01-04-2024"), QStringLiteral("30-04-2024")) || !d.press("cmdDetail"))
        return false;
    Grid* list = window->findChild<Grid*>(QStringLiteral("grdParty"));
    for (const QString& party : parties) {
        const int r = rowOf(list, 1, party);
        if (r < 0 || !qotest::WindowDriver::clickCell(list, r, 0))
            return false;
        qotest::WindowDriver::key(Qt::Key_Space);
        if (list->gridModel()->checkState(r, 0) != Qt::Checked)
            return false;
    }
    return true;
}

// F1 pressed in the combo: the list window that opens is driven as a
// person does, the text typed into its search box and Enter pressed (an
// empty text: Escape, nothing chosen). Its title comes back in *title; the
// combo's text is returned.
inline QString helpChoose(Ui::ScriptedUi& ui, QComboBox* box, const QString& typed, QString* title)
{
    ui.onModal([typed, title](QWidget* help) {
        qotest::WindowDriver d(help);
        if (!d.show())
            return int(QDialog::Rejected);
        *title = help->objectName() + QLatin1Char(' ') + help->windowTitle();
        if (typed.isEmpty()) {
            qotest::WindowDriver::key(Qt::Key_Escape);
        } else {
            qotest::WindowDriver::type(typed);
            qotest::WindowDriver::key(Qt::Key_Return);
        }
        return static_cast<QDialog*>(help)->result();
    });
    if (!qotest::WindowDriver::clickInto(box))
        return QStringLiteral("<no focus>");
    qotest::WindowDriver::key(Qt::Key_F1);
    return box->currentText();
}

} // namespace rundrive
