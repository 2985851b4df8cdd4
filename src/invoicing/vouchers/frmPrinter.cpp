/*
 * Lets the user pick a printer, margins and bill colours, then previews or prints a page that the
 * caller draws through CallingForm. StrForm and BlnFromPreview must be set before load(), and
 * CallingForm before a preview or print. Margins and colours live in the ReNumVoucher row whose
 * dbc is StrForm, while the chosen printer is kept in the station's settings. Preview leaves the
 * window open, Print closes it, and every close by accept or reject passes through done(), which
 * saves the station's settings and drops CallingForm.
 */
#include "frmPrinter.h"

#include "core/LoginState.h"
#include "core/routines/Numbers.h"
#include "platform/AppEnv.h"
#include "platform/Colors.h"
#include "platform/Connection.h"
#include "platform/StationSettings.h"
#include "platform/Ui.h"
#include "report_output/print/PageSink.h"
#include "report_output/print/PrintPrimitives.h"
#include "report_output/print/PrintRun.h"
#include "report_output/print/PrinterChoice.h"

#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace invoices {

namespace {

// The printer chosen last, by its name (a per-user setting, as the margin).
constexpr const char* kPrinterKey = "frmPrinter/Printer";

QPushButton* voucherButton(const QString& caption, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QLineEdit* marginBox(const char* name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    // Six characters hold a margin up to 999.99 in the two-decimal form that load() writes.
    e->setMaxLength(6);
    return e;
}

} // namespace

// Hands out a reference to one chooser shared by the whole program, so assigning to it replaces
// the colour dialog for every later window until it is set back. An empty result means that no
// colour was picked.
frmPrinter::ColorChooser& frmPrinter::chooseColor()
{
    static ColorChooser chooser = [](QWidget* parent, const QColor& initial) -> std::optional<QColor> {
        const QColor c = QColorDialog::getColor(initial, parent, QString(), QColorDialog::DontUseNativeDialog);
        return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
    };
    return chooser;
}

frmPrinter::frmPrinter(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmPrinter"));
    setWindowTitle(QStringLiteral("Printer Selection"));
    auto* outer = new QVBoxLayout(this);
    auto* printerRow = new QHBoxLayout;
    printerRow->addWidget(new QLabel(QStringLiteral("Printer :"), this));
    cmbPrinter = new QComboBox(this);
    cmbPrinter->setObjectName(QStringLiteral("cmbPrinter"));
    printerRow->addWidget(cmbPrinter, 1);
    outer->addLayout(printerRow);

    auto* margins = new QGroupBox(QStringLiteral("Margin In Centimeters"), this);
    auto* mg = new QGridLayout(margins);
    txtTMargin = marginBox("txtTMargin", this);
    txtLMargin = marginBox("txtLMargin", this);
    mg->addWidget(new QLabel(QStringLiteral("Top :"), this), 0, 0);
    mg->addWidget(txtTMargin, 0, 1);
    mg->addWidget(new QLabel(QStringLiteral("Left :"), this), 0, 2);
    mg->addWidget(txtLMargin, 0, 3);
    outer->addWidget(margins);

    auto* colours = new QGroupBox(QStringLiteral("Colors"), this);
    auto* cl = new QHBoxLayout(colours);
    cmdColorHd = voucherButton(QStringLiteral("Heading"), "cmdColorHd", this);
    cmdColorLine = voucherButton(QStringLiteral("Lines"), "cmdColorLine", this);
    cmdColor = voucherButton(QStringLiteral("Bill"), "cmdColor", this);
    for (QPushButton* b : {cmdColorHd, cmdColorLine, cmdColor})
        cl->addWidget(b);
    outer->addWidget(colours);

    auto* buttons = new QHBoxLayout;
    cmdPreview = voucherButton(QStringLiteral("Pre&view"), "cmdPreview", this);
    cmdOk = voucherButton(QStringLiteral("&Print"), "cmdOk", this);
    cmdCancel = voucherButton(QStringLiteral("&Cancel"), "cmdCancel", this);
    for (QPushButton* b : {cmdPreview, cmdOk, cmdCancel})
        buttons->addWidget(b);
    outer->addLayout(buttons);

    // The default printer proposed; the printer chosen last on this
    // station, by its name, when it is still there.
    report_output::proposePrinters(cmbPrinter);
    // Comes after the list is filled, since the stored name can only be found among printers
    // already in it.
    report_output::restorePrinter(cmbPrinter, AppEnv::registry()->value(QLatin1String(kPrinterKey)).toString());

    connect(cmdColorHd, &QPushButton::clicked, this, [this] { storeColour("BillColorHd"); });
    connect(cmdColorLine, &QPushButton::clicked, this, [this] { storeColour("BillColorLine"); });
    connect(cmdColor, &QPushButton::clicked, this, [this] { storeColour("BillColor"); });
    connect(cmdPreview, &QPushButton::clicked, this, [this] { run(false); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { run(true); });
    // The margins are written to the table here, in two-decimal form: 2.5 is stored as 2.50. Only
    // an existing row is updated and none is inserted, so a document code without a row, or a
    // failed lookup, just closes the window.
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        bool ok = false;
        const QVariant found = CnMain().scalar(QStringLiteral("SELECT dbc FROM ReNumVoucher WHERE dbc = ?"), {StrForm}, &ok);
        if (ok && found.isValid() && !found.isNull())
            CnMain().exec(QStringLiteral("UPDATE ReNumVoucher SET BillTop = ?, BillLeft = ? WHERE dbc = ?"),
                          {Format(ValDec(txtTMargin->text()), u"######0.00"),
                           Format(ValDec(txtLMargin->text()), u"######0.00"), StrForm});
        reject();
    });
}

void frmPrinter::load()
{
    // A window opened from a preview offers no second one.
    cmdPreview->setVisible(!BlnFromPreview);
    // Stored margins are read for SALE alone; for other codes the boxes stay as they are.
    if (StrForm != QLatin1String("SALE"))
        return;
    bool ok = false;
    QSqlQuery q = CnMain().query(QStringLiteral("SELECT BillTop, BillLeft FROM ReNumVoucher WHERE dbc = ?"), {StrForm}, &ok);
    // A missing row or a failed query leaves the boxes unchanged, without a message.
    if (ok && q.next()) {
        txtTMargin->setText(Format(ValDec(q.value(0).toString()), u"######0.00"));
        txtLMargin->setText(Format(ValDec(q.value(1).toString()), u"######0.00"));
    }
}

bool frmPrinter::printerChosen() const
{
    // The index is -1 when nothing is selected, as in an empty list.
    if (cmbPrinter->currentIndex() >= 0)
        return true;
    Ui::MsgBox(QStringLiteral("No Printers are Installed"), Ui::Icon::Exclamation, Ui::Buttons::Ok, Ui::programTitle());
    return false;
}

// Preview and print on the chosen printer with its paper as it is set: the
// preview shows the pages the printer will give.
void frmPrinter::run(bool print)
{
    if (!printerChosen())
        return;
    // Nothing is drawn unless the code is SALE and a CallingForm is set, yet Print still closes
    // the window below.
    if (StrForm == QLatin1String("SALE") && CallingForm) {
        report_output::PrintRun r;
        r.to = print ? report_output::PrintRun::To::Printer : report_output::PrintRun::To::Preview;
        r.printer = report_output::chosenPrinter(cmbPrinter);
        r.preview.opener = this;
        // The margins are read once and handed to the caller as typed, in centimetres; turning
        // them into page units is left to CallingForm.
        const double top = Val(txtTMargin->text()), left = Val(txtLMargin->text());
        // The lambda holds top and left by reference, so it has to run before this block ends and
        // cannot be stored for later. It reports success whatever CallingForm did, as that call's
        // result is not looked at.
        report_output::runPrint(r, [&](report_output::PageSink& sink, QString*) {
            CallingForm(*sink.page(), top, left);
            return true;
        });
    }
    // Must follow the run, because accept() leads to done(), which clears CallingForm.
    if (print)
        accept();
}

// The three colour buttons share m_colour, so the chooser opens on the colour picked last in this
// window, whichever button picked it. As in Cancel, a code without a row in ReNumVoucher gets
// nothing stored.
void frmPrinter::storeColour(const char* column)
{
    const std::optional<QColor> chosen = chooseColor()(this, m_colour);
    if (chosen)
        m_colour = *chosen;
    bool ok = false;
    const QVariant found = CnMain().scalar(QStringLiteral("SELECT dbc FROM ReNumVoucher WHERE dbc = ?"), {StrForm}, &ok);
    if (!ok || !found.isValid() || found.isNull())
        return;
    // Only table and column names of the code go into the text.
    CnMain().exec(QStringLiteral("UPDATE ReNumVoucher SET %1 = ? WHERE dbc = ?").arg(QLatin1String(column)),
                  {int(Colors::toOleColor(m_colour)), StrForm});
}

// QDialog's accept() and reject() both end here, so the settings are saved however the window is
// closed.
void frmPrinter::done(int r)
{
    QList<std::pair<QString, QVariant>> kept{{QStringLiteral("frmPrinter/Margin/Top"), txtTMargin->text()}};
    // An empty choice is not saved, so a session with no printer selected keeps the name stored
    // earlier.
    if (const QString printer = report_output::chosenPrinter(cmbPrinter); !printer.isEmpty())
        kept.append({QLatin1String(kPrinterKey), printer});
    StationSettings::save(kept);
    // Frees whatever the callback had captured; the caller has to set it again before the window
    // is used another time.
    CallingForm = nullptr;
    QDialog::done(r);
}

} // namespace invoices
