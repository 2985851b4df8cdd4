#pragma once
// What the tests of the report windows share: a report window opened by its
// name, a named control of a window, a box typed over, and Print through the print dialog
// onto the "PDF" printer.
#include "Keys.h"
#include "WindowDriver.h"
#include "XlsxRead.h"
#include "core/WindowRegistry.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/print/Printers.h"
#include "report_output/export/frmExport.h"
#include "reports/framework/ReportWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWidget>
#include <memory>

namespace qotest {

template <class T>
T* child(QWidget* w, const char* name)
{
    return w->findChild<T*>(QLatin1String(name));
}

// The report window of that name, shown and made the active one.
inline std::unique_ptr<reports::ReportWindow> openReport(const QString& name)
{
    auto* w = qobject_cast<reports::ReportWindow*>(WindowRegistry::create(name, nullptr));
    std::unique_ptr<reports::ReportWindow> out(w);
    if (w && !showActive(w))
        qWarning("the report window did not become active");
    return out;
}

// A box typed over as the user does.
inline void typeOver(QWidget* box, const QString& keys)
{
    QVERIFY(WindowDriver::fill(box, keys));
}

// Just these parties ticked in the party selection list (its box ticked, a
// row clicked and Space pressed where its tick must change) and the list
// left for the party box: the box then holds them, the first one shown.
inline void pickParties(reports::ReportWindow* w, const QStringList& names)
{
    auto* box = child<QCheckBox>(w, "chkParty");
    QVERIFY(box);
    if (!box->isChecked())
        qotest::WindowDriver::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    auto* list = child<Grid>(w, "grdParty");
    QVERIFY(list && list->isVisible());
    // Into the list (a click on a name ticks nothing); Space on a row ticks
    // it, or clears it when it is ticked.
    QVERIFY(list->rows() > list->fixedRows() && WindowDriver::clickCell(list, list->fixedRows(), 1));
    QStringList missing = names;
    for (int r = list->fixedRows(); r < list->rows(); ++r) {
        const bool wanted = missing.removeAll(list->textMatrix(r, 1)) > 0;
        if (wanted == (list->gridModel()->checkState(r, 0) == Qt::Checked))
            continue;
        QVERIFY(WindowDriver::clickCell(list, r, 1));
        WindowDriver::key(Qt::Key_Space);
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ") + QStringLiteral(": not in the party list")));
    qotest::WindowDriver::mouseClick(child<QComboBox>(w, "cmbParty"), Qt::LeftButton);
    QVERIFY(!list->isVisible());
}

// Print through the print dialog onto the "PDF" printer, landscape.
inline void printToPdf(reports::ReportWindow* w, Ui::ScriptedUi& ui, const QString& pdf, bool continuous = false)
{
    QVERIFY(Printers::select(Printers::pdfName()));
    Printers::setPdfOutputFile(pdf);
    ui.onModal([&](QWidget* d) {
        qotest::showActive(d);
        qotest::WindowDriver::worksEnded(); // the opening's reads, as the clerk waits for them
        auto* printer = child<QComboBox>(d, "cmbPrinter");
        if (printer->currentText() != Printers::pdfName()) {
            qotest::tabTo("cmbPrinter");
            QTest::keyClicks(QApplication::focusWidget(), Printers::pdfName());
        }
        qotest::WindowDriver::mouseClick(child<QRadioButton>(d, "optLandscape"), Qt::LeftButton);
        if (continuous)
            qotest::WindowDriver::mouseClick(child<QCheckBox>(d, "chkContinious"), Qt::LeftButton);
        qotest::WindowDriver::mouseClick(child<QPushButton>(d, "cmdPrint"), Qt::LeftButton);
        return static_cast<QDialog*>(d)->result();
    });
    qotest::WindowDriver::mouseClick(child<QPushButton>(w, "cmdPrint"), Qt::LeftButton);
    Printers::setPdfOutputFile(QString());
}

// Export through the export window; the workbook's sheet read back.
inline SheetXml exportedSheet(reports::ReportWindow* w, Ui::ScriptedUi& ui)
{
    QStringList opened;
    frmExport::openWorkbook() = [&](const QString& p) { opened << p; return true; };
    ui.onModal([&](QWidget* d) {
        showActive(d);
        qotest::WindowDriver::mouseClick(child<QPushButton>(d, "cmdExport"), Qt::LeftButton);
        return static_cast<QDialog*>(d)->result();
    });
    qotest::WindowDriver::mouseClick(child<QPushButton>(w, "cmdExport"), Qt::LeftButton);
    frmExport::openWorkbook() = nullptr;
    return opened.size() == 1 ? readSheet(opened.first()) : SheetXml{};
}

// A row of the sheet holding a text, 0 when none.
inline int sheetRow(const SheetXml& s, const QString& text)
{
    for (int r = 1; r <= s.lastRow(); ++r)
        if (s.rowValues(r).contains(text))
            return r;
    return 0;
}

} // namespace qotest
