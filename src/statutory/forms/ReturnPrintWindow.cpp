/*
 * Shows one window for any of the monthly returns, shaped by the ReturnWindowDef it is given, and
 * prints or previews the page that definition prepares. The first show fills the dates with the
 * financial year and starts a read of the place list and the kept settings; Preview and Print wait
 * for that read. Then run checks the boxes, has m_def.prepare build the page and hands it to the
 * print run. Closing stores the period and printer for next time. The flags for loaded, printers
 * filled, settings still coming and saved keep these steps from repeating or overwriting each
 * other.
 */
#include "ReturnPrintWindow.h"

#include "core/LoginState.h"
#include "core/entry/BoxFeed.h"
#include "core/entry/ClsEntry.h"
#include "core/routines/ComboAutoComplete.h"
#include "core/routines/Dates.h"
#include "core/routines/Validation.h"
#include "platform/Connection.h"
#include "platform/PushButton.h"
#include "platform/SettingWrites.h"
#include "platform/TypedText.h"
#include "platform/Ui.h"
#include "report_output/print/PrintRun.h"
#include "report_output/print/PrinterChoice.h"
#include "report_output/settings/ReportSettings.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace statutory {

// def is moved into m_def before the body runs, so the body must read m_def only. The place box
// and the typed boxes are made only when the definition asks for them, and the other methods test
// those pointers before use.
ReturnPrintWindow::ReturnPrintWindow(ReturnWindowDef def, QWidget* parent) : QDialog(parent), m_def(std::move(def))
{
    setObjectName(m_def.name);
    setWindowTitle(m_def.caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(px(m_def.size.width()), px(m_def.size.height()));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    const auto label = [this](QWidget* parent, const QString& text, int x, int y, int w) {
        auto* l = new QLabel(text, parent);
        // Right-aligned against its box: a text wider than its place grows
        // to the left.
        const int right = px(x + w), width = std::max(px(w), l->sizeHint().width());
        l->setGeometry(std::max(0, right - width), px(y), width, px(285));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    const auto edit = [this](QWidget* parent, const char* name, const QRect& r) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(QLatin1String(name));
        e->setGeometry(px(r.x()), px(r.y()), px(r.width()), px(r.height()));
        return e;
    };
    const auto button = [this](const char* name, const QString& caption, int x, int y) {
        auto* b = new PushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(px(x), px(y), px(930), px(390));
        // In a QDialog an auto-default button answers Enter pressed in a text box, which would
        // start a preview or a print while dates are still being typed.
        b->setAutoDefault(false);
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        return b;
    };
    // A return with a place has a wider layout: margins side by side and both dates in one row
    // under the place box. Without one, the margins stand to the right of the dates, which are one
    // under the other.
    const bool place = !m_def.placeName.isEmpty();
    const int dateRow = place ? 1950 : 855;

    label(this, QStringLiteral("Printer :"), 60, 135, 960);
    cmbPrinter = new QComboBox(this);
    cmbPrinter->setObjectName(QStringLiteral("cmbPrinter"));
    cmbPrinter->setGeometry(px(1080), px(120), px(place ? 3540 : 3810), px(315));

    fraSetting = new QGroupBox(QStringLiteral("Margin In Centimeters"), this);
    fraSetting->setObjectName(QStringLiteral("fraSetting"));
    if (place)
        fraSetting->setGeometry(px(1080), px(510), px(3540), px(855));
    else
        fraSetting->setGeometry(px(2460), px(585), px(2400), px(990));
    // Digits with at most one point, so no sign and no comma. An empty text and a lone point also
    // match, so whoever reads these boxes must cope with both. The royalty box uses the same rule.
    auto* numbers = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*\\.?\\d*")), this);
    const QPoint top = place ? QPoint(600, 345) : QPoint(675, 315);
    const QPoint left = place ? QPoint(1920, 345) : QPoint(675, 630);
    label(fraSetting, QStringLiteral("Top :"), top.x() - 560, top.y(), 540);
    txtTMargin = edit(fraSetting, "txtTMargin", QRect(top, QSize(645, 285)));
    label(fraSetting, QStringLiteral("Left :"), left.x() - 560, left.y(), 540);
    txtLMargin = edit(fraSetting, "txtLMargin", QRect(left, QSize(645, 285)));
    for (QLineEdit* e : {txtTMargin, txtLMargin}) {
        e->setAlignment(Qt::AlignRight);
        e->setMaxLength(6);
        e->setValidator(numbers);
    }
    txtTMargin->setText(QStringLiteral("0.2"));
    txtLMargin->setText(QStringLiteral("1.00"));

    if (place) {
        label(this, m_def.placeLabel, 0, 1545, 1020);
        cmbPlace = new QComboBox(this);
        cmbPlace->setObjectName(m_def.placeName);
        // Editable for typing ahead, but NoInsert keeps typed text from becoming an item. The text
        // can therefore differ from every item, which input() and checks() deal with.
        cmbPlace->setEditable(true);
        cmbPlace->setInsertPolicy(QComboBox::NoInsert);
        cmbPlace->setGeometry(px(1080), px(1530), px(3540), px(315));
        installComboAutoComplete(cmbPlace);
    }
    label(this, place ? QStringLiteral("From Date") : QStringLiteral("From Date :"), 0, dateRow + 15, 1020);
    txtFDate = edit(this, "txtFDate", QRect(1080, dateRow, 1260, 315));
    if (place) {
        label(this, QStringLiteral("To Date"), 2400, dateRow + 15, 900);
        txtTDate = edit(this, "txtTDate", QRect(3360, dateRow, 1260, 315));
    } else {
        label(this, QStringLiteral("To Date :"), 0, 1275, 1020);
        txtTDate = edit(this, "txtTDate", QRect(1080, 1260, 1260, 315));
    }
    // The mask keeps its dashes in the text, so a date box left blank reads as "--" and not as
    // empty; testing it with isEmpty would not find it.
    for (QLineEdit* e : {txtFDate, txtTDate})
        e->setInputMask(QStringLiteral("99-99-9999"));

    int buttonsY = place ? 2640 : 1890;
    if (m_def.typedBoxes) {
        label(this, QStringLiteral("Book No From"), 0, 2400, 1440);
        txtBookNoF = edit(this, "txtBookNoF", QRect(1485, 2385, 855, 315));
        label(this, QStringLiteral("To"), 2400, 2400, 480);
        txtBookNoT = edit(this, "txtBookNoT", QRect(2925, 2385, 855, 315));
        for (QLineEdit* book : {txtBookNoF, txtBookNoT})
            keepsNoInvisibleMarks(book); // printed on the form as a person reads them
        label(this, QStringLiteral("Paid Royalti :"), 0, 2760, 1440);
        txtRoyalTi = edit(this, "txtRoyalTi", QRect(1485, 2745, 1260, 315));
        txtRoyalTi->setAlignment(Qt::AlignRight);
        txtRoyalTi->setValidator(numbers);
        buttonsY = 3150;
    }
    const int bx = place ? (m_def.typedBoxes ? 165 : 1125) : 1200;
    cmdPreview = button("cmdPreview", QStringLiteral("Pre&view"), bx, buttonsY);
    cmdPrint = button("cmdPrint", QStringLiteral("&Print"), bx + 930, buttonsY);
    cmdCancel = button("cmdCancel", QStringLiteral("&Cancel"), bx + 1860, buttonsY);

    // Once what the window reads as it opens is in (read again first when
    // it failed); nothing runs when it cannot be read (told).
    m_boxes = new entry::BoxFeed(this);
    connect(cmdPreview, &QPushButton::clicked, this, [this] { m_boxes->whenRead([this] { run(false); }); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { m_boxes->whenRead([this] { run(true); }); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Covers a window that goes away without a close event. The boxes are child widgets, which Qt
// deletes only after this body, so they can still be read; m_saved makes the call do nothing when
// closeEvent has already saved.
ReturnPrintWindow::~ReturnPrintWindow() { savePeriod(); }

// There are 1440 twips to the inch: at 96 dpi a button 930 wide becomes 62 pixels. Every position
// in the constructor goes through here, so the layout follows the screen's dpi.
int ReturnPrintWindow::px(double twips) const { return qRound(twips * logicalDpiX() / 1440.0); }

void ReturnPrintWindow::showEvent(QShowEvent* e)
{
    // Only the first show loads, so a window hidden and shown again keeps what was typed.
    if (!m_loaded)
        load();
    QDialog::showEvent(e);
    if (!m_printersFilled) {
        m_printersFilled = true;
        // The default printer proposed; the one this return was printed on
        // last, by its name, when it is still there (once it is read).
        report_output::proposePrinters(cmbPrinter);
        // The kept name may not have been read yet at this point. The index proposed here is
        // remembered so that the read, when it ends later, can tell whether the user has chosen
        // another printer in between.
        report_output::restorePrinter(cmbPrinter, m_keptPrinter);
        m_proposedPrinter = cmbPrinter->currentIndex();
    }
}

void ReturnPrintWindow::load()
{
    m_loaded = true;
    const LoginState& s = ls();
    const QDate today = QDate::currentDate();
    // The year of the login is the first proposal, or today when it has none. This comes before
    // the connection is tested, so the boxes are filled even without a database.
    txtFDate->setText(FormatDate(s.FinYearFrom.isValid() ? s.FinYearFrom : today));
    txtTDate->setText(FormatDate(s.FinYearTo.isValid() ? s.FinYearTo : today));
    if (!CnYear().isOpen())
        return;
    QList<entry::BoxFeed::List> lists;
    // The sort is appended to the definition's query, so that query must not end in an ORDER BY of
    // its own. The key comes second to give equal names a fixed order.
    if (cmbPlace) {
        const QString places =
            m_def.placeQuery
            + QStringLiteral(" ORDER BY %1, %2").arg(CnYear().dialect().textOrder(m_def.placeText), m_def.placeKey);
        const entry::BoxFeed::Shown began = entry::BoxFeed::shown(cmbPlace);
        // began is what the box showed when the read started and before what it shows when the
        // rows arrive. If they are equal the user has not touched it and the first place is
        // selected; otherwise the choice stays. An empty list selects nothing.
        lists.append({cmbPlace, SqlCond(places), m_def.placeKey, [this, began](const entry::BoxFeed::Shown& before) {
                          if (before != began) {
                              entry::BoxFeed::keepText(cmbPlace, before); // chosen or typed meanwhile
                          } else if (cmbPlace->count() > 0) {
                              cmbPlace->setCurrentIndex(0);
                              int key = 0;
                              ComboAutoComplete(cmbPlace, key, true);
                          }
                      }});
    }
    // The period kept is shown over the year unless a date was typed
    // meanwhile; a row without one is given the year.
    m_keptComing = true;
    // Both texts are compared later, so a change to either date keeps both boxes as they are; a
    // typed start is never paired with a kept end.
    const QString shownFrom = txtFDate->text(), shownTo = txtTDate->text();
    m_boxes->start(
        CnYear(), lists,
        {report_output::keptSettingsRead(
            m_def.name, [this, shownFrom, shownTo](const std::optional<report_output::ReportSettings>& row) {
                m_keptComing = false;
                if (row && row->fromDate.isValid()) {
                    if (txtFDate->text() == shownFrom && txtTDate->text() == shownTo) {
                        txtFDate->setText(FormatDate(row->fromDate));
                        txtTDate->setText(FormatDate(row->toDate));
                    }
                } else {
                    report_output::keepYearAsPeriod(m_def.name, ls().FinYearFrom, ls().FinYearTo);
                }
                // No row leaves the kept name empty. Whichever comes last, the printer list or
                // this read, applies the name: here when the list is already filled, otherwise in
                // showEvent.
                m_keptPrinter = row ? row->print.printerName : QString();
                if (m_printersFilled && cmbPrinter->currentIndex() == m_proposedPrinter)
                    report_output::restorePrinter(cmbPrinter, m_keptPrinter); // none chosen meanwhile
            })});
}

ReturnInput ReturnPrintWindow::input() const
{
    ReturnInput in;
    if (cmbPlace) {
        in.placeText = cmbPlace->currentText();
        const int i = cmbPlace->currentIndex();
        // In an editable box the index can stay on an item while its text is being changed. With
        // "ABC" selected and "ABCD" typed, the index still points to "ABC"; comparing the texts
        // stops the return from being made for a place the user no longer sees.
        if (i >= 0 && cmbPlace->itemText(i) == in.placeText)
            in.place = cmbPlace->itemData(i).toLongLong();
    }
    in.run.fromText = txtFDate->text();
    in.run.toText = txtTDate->text();
    in.run.period = {ParseDate(in.run.fromText), ParseDate(in.run.toText)};
    if (txtBookNoF) {
        in.typed.bookFrom = txtBookNoF->text();
        in.typed.bookTo = txtBookNoT->text();
        in.typed.royalty = Decimal::fromText(txtRoyalTi->text());
    }
    return in;
}

// Stops at the first problem, in the order dates, printer, place. The dates are held against the
// financial year only when the login has one, and a preview needs no printer. An empty place
// passes, while a text that matches no item is refused; since 0 stands for no match, a place whose
// key is 0 would be refused too.
bool ReturnPrintWindow::checks(bool printing)
{
    const bool checkYear = ls().FinYearFrom.isValid();
    if (!IsValidDate(txtFDate, checkYear) || !IsValidDate(txtTDate, checkYear))
        return false;
    if (printing && cmbPrinter->currentIndex() < 0) {
        Ui::MsgBox(QStringLiteral("No Printers are Installed"), Ui::Icon::Exclamation, Ui::Buttons::Ok,
                   Ui::programTitle());
        return false;
    }
    if (cmbPlace && !cmbPlace->currentText().isEmpty() && input().place == 0) {
        Ui::MsgBox(m_def.invalidPlace, Ui::Icon::Exclamation, Ui::Buttons::Ok, QStringLiteral("Validation"));
        cmbPlace->setFocus();
        return false;
    }
    return true;
}

void ReturnPrintWindow::run(bool printing)
{
    if (!checks(printing))
        return;
    // The page is made before a job is started: a return without its
    // master row, or whose figures cannot be read, starts none.
    const PreparedPage prepared = m_def.prepare(CnYear(), input());
    // No page means nothing to print, and the message says why. The icon tells a failed read from
    // a return that simply cannot be made.
    if (!prepared.page) {
        Ui::MsgBox(prepared.message, prepared.failed ? Ui::Icon::Critical : Ui::Icon::Exclamation);
        return;
    }
    report_output::PrintRun r;
    r.to = printing ? report_output::PrintRun::To::Printer : report_output::PrintRun::To::Preview;
    if (printing)
        r.printer = report_output::chosenPrinter(cmbPrinter);
    r.paperCode = m_def.paperCode;
    r.orientation = m_def.orientation;
    r.docName = m_def.caption;
    r.preview.opener = this;
    // Orientation 2 is landscape; the preview is told separately from the job, so both must come
    // from the same definition.
    r.preview.landscape = m_def.orientation == 2;
    const Margins margins = Margins::fromTexts(txtTMargin->text(), txtLMargin->text());
    const FormPage page = *prepared.page;
    // The lambda holds page and margins by reference, so it may be called only while run is still
    // going.
    report_output::runPrint(r, [&](report_output::PageSink& sink, QString*) { return page.draw(sink, margins); });
}

void ReturnPrintWindow::savePeriod()
{
    // What was not read yet keeps what was saved before.
    if (m_saved || !m_loaded || m_keptComing || !CnYear().isOpen())
        return;
    // Set before the writes and also when the dates below turn out invalid, so one window asks for
    // its saving at most once.
    m_saved = true;
    // The printer chosen is proposed next time, by its name.
    const QString printer = report_output::chosenPrinter(cmbPrinter);
    // Compares with the kept name and not with the proposal, so a default printer that stood in
    // for one no longer installed is saved as well. The write gets copies of all it needs and uses
    // nothing of the window, which may be gone by the time it runs.
    if (m_printersFilled && !printer.isEmpty() && printer != m_keptPrinter)
        platform::writeSetting(CnYear(), [name = m_def.name, printer, yearFrom = ls().FinYearFrom,
                                          yearTo = ls().FinYearTo](Connection& cn) {
            return report_output::ReportSettingsStore(cn).savePrinter(name, printer, yearFrom, yearTo);
        });
    // Read after the printer was dealt with, so an unusable date loses only the period; the one
    // stored earlier then stays.
    const QDate from = ParseDate(txtFDate->text()), to = ParseDate(txtTDate->text());
    if (!from.isValid() || !to.isValid())
        return;
    report_output::savePeriodAsWindowCloses(CnYear(), m_def.name, from, to);
}

void ReturnPrintWindow::closeEvent(QCloseEvent* e)
{
    savePeriod();
    QDialog::closeEvent(e);
}

} // namespace statutory
