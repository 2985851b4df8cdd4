/*
 * Builds a print dialog from a profile that lists its boxes, checks, layout and document source,
 * and runs the slips chosen in it. setSlipPrint hands over the opener's request and loads the
 * dialog: the printer, paper and font lists first, then the saved settings, then the slip numbers,
 * which are read in the background. Print and PreView share run(), which waits for those numbers,
 * checks the boxes, keeps the settings and passes a plan to runSlips. The widgets are found by the
 * names the profile gives them, and each box travels as text between its widget, the settings row
 * and the options.
 */
#include "SlipPrintDialog.h"

#include "SlipRun.h"
#include "core/LoginState.h"
#include "core/entry/BoxFeed.h"
#include "core/routines/ComboAutoComplete.h"
#include "core/routines/DataAccess.h"
#include "core/routines/DataChecks.h"
#include "core/routines/Dates.h"
#include "core/routines/NumberBoxes.h"
#include "core/routines/Numbers.h"
#include "core/work/LongWork.h"
#include "platform/Connection.h"
#include "platform/PushButton.h"
#include "platform/TypedNumber.h"
#include "platform/Ui.h"
#include "platform/WindowHandlers.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridTicks.h"
#include "platform/print/PrintFonts.h"
#include "platform/print/Printers.h"
#include "report_output/print/DocumentRun.h"
#include "report_output/print/PrintPrimitives.h"
#include "report_output/print/PrinterChoice.h"
#include "report_output/settings/PrintSettingsRow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QVBoxLayout>

namespace slips {

namespace {

// The local store is opened on its first use here; the other store answers with the main
// connection as it stands.
Connection& settingsConnection(Store store)
{
    if (store == Store::Local) {
        if (!CnLocal().isOpen())
            OpenLocal();
        return CnLocal();
    }
    return CnMain();
}

} // namespace

// Only the widgets are made here. The lists and the saved settings need the opener's request, so
// they wait for setSlipPrint.
SlipPrintDialog::SlipPrintDialog(const SlipProfile& profile, QWidget* parent)
    : QDialog(parent), m_profile(profile)
{
    setObjectName(QLatin1String(profile.dialog));
    setWindowTitle(profile.caption);
    build();
}

void SlipPrintDialog::build()
{
    auto* outer = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    outer->addLayout(top);
    auto* fraSetting = new QGroupBox(QStringLiteral("Margin In Centimeters"), this);
    fraSetting->setObjectName(QStringLiteral("fraSetting"));
    auto* margins = new QGridLayout(fraSetting);
    auto* options = new QGridLayout;

    // Margins are counted apart from the other boxes because they fill a grid two to a row: the
    // fourth (i = 3) has its caption in row 1, column 2 and its field in column 3.
    int marginCount = 0;
    QGroupBox* frame1 = nullptr;
    // A box's caption belongs to the dialog from the start and names its box,
    // so it is shown and hidden with it.
    QLabel* caption = nullptr;
    auto addRow = [this, &caption](QGridLayout* g, const QString& text, QWidget* w) {
        const int row = g->rowCount();
        caption = new QLabel(text, this);
        caption->setBuddy(w);
        g->addWidget(caption, row, 0);
        g->addWidget(w, row, 1);
    };
    for (const SlipBox& b : m_profile.boxes) {
        QWidget* w = nullptr;
        // Cleared for each box, since a check or option carries its own text: a caption left from
        // the box before would be shown or hidden with the wrong widget.
        caption = nullptr;
        switch (b.kind) {
        case BoxKind::Printer:
        case BoxKind::Paper:
        case BoxKind::FontName:
        case BoxKind::FontSize:
            w = newListBox(this, b.name, b.typeAhead);
            addRow(top, b.caption, w);
            break;
        case BoxKind::Margin: {
            const int i = marginCount++;
            w = new QLineEdit(fraSetting);
            caption = new QLabel(b.caption, fraSetting);
            caption->setBuddy(w);
            margins->addWidget(caption, i / 2, i % 2 * 2);
            margins->addWidget(w, i / 2, i % 2 * 2 + 1);
            break;
        }
        case BoxKind::Number:
            w = new QLineEdit(this);
            addRow(options, b.caption, w);
            break;
        case BoxKind::Check:
            w = new QCheckBox(b.caption, this);
            options->addWidget(w, options->rowCount(), 0, 1, 2);
            break;
        case BoxKind::Option: {
            // The group box is made with the first option, so a profile without options shows no
            // empty frame. The radio buttons share it as their parent, which is what makes them
            // exclude each other.
            if (!frame1) {
                frame1 = new QGroupBox(QStringLiteral("Print Format"), this);
                frame1->setObjectName(QStringLiteral("Frame1"));
                new QVBoxLayout(frame1);
                options->addWidget(frame1, options->rowCount(), 0, 1, 2);
            }
            w = new QRadioButton(b.caption, frame1);
            frame1->layout()->addWidget(w);
            break;
        }
        case BoxKind::List: {
            auto* c = newListBox(this, b.name, b.typeAhead);
            c->addItems(b.items);
            w = c;
            addRow(options, b.caption, w);
            break;
        }
        }
        w->setObjectName(QLatin1String(b.name));
        w->setVisible(b.shown);
        if (caption)
            caption->setVisible(b.shown);
        // The widget is entered under its name before its first text is set, because setBoxText
        // finds it by that name.
        m_boxes.insert(QLatin1String(b.name), w);
        setBoxText(b, b.initial);
    }
    outer->addWidget(fraSetting);

    auto* range = new QGridLayout;
    cmbFromBill = newNumberListBox(this, "cmbFromBill");
    cmbToBill = newNumberListBox(this, "cmbToBill");
    range->addWidget(new QLabel(QStringLiteral("From Slip :")), 0, 0);
    range->addWidget(cmbFromBill, 0, 1);
    range->addWidget(new QLabel(QStringLiteral("ToSlip :")), 0, 2);
    range->addWidget(cmbToBill, 0, 3);
    outer->addLayout(range);
    if (m_profile.fromSlipLabel) {
        LBLNAME = new QLabel(QStringLiteral("Label1"), this);
        LBLNAME->setObjectName(QStringLiteral("LBLNAME"));
        LBLNAME->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0)"));
        outer->addWidget(LBLNAME);
    }
    outer->addLayout(options);
    // The From box is watched in every dialog, for the number it hands on to the To box when the
    // focus leaves it.
    cmbFromBill->installEventFilter(this);
    // An editable combo box gets clicks on its text through its line edit, so both are watched for
    // showFromSlip. Installing the filter on cmbFromBill a second time does not make it run twice.
    if (LBLNAME)
        for (QComboBox* c : {cmbFromBill, cmbToBill}) {
            c->installEventFilter(this);
            c->lineEdit()->installEventFilter(this);
        }

    // The box is made even where the profile has no caption for it, and is then hidden, so that
    // load() and run() can use it without asking.
    chkSelect = new QCheckBox(m_profile.selectCaption.isEmpty() ? QStringLiteral("Selected Bill")
                                                                : m_profile.selectCaption,
                              this);
    chkSelect->setObjectName(QStringLiteral("chkSelect"));
    chkSelect->setVisible(!m_profile.selectCaption.isEmpty());
    outer->addWidget(chkSelect);
    // The ticked documents, over the other controls while "Selected Bill" is ticked.
    grdBill = new Grid(this);
    grdBill->setObjectName(QStringLiteral("grdBill"));
    grdBill->setCols(4);
    grdBill->setFixedRows(1);
    grdBill->setRows(1);
    // The order of the columns matters elsewhere: showLists fills them in this order and ticked()
    // takes the slip number from column 1.
    const std::pair<const char*, int> headings[] = {{"Sel", 390}, {"Bill No.", 1095}, {"Bill Date", 1095},
                                                    {"Party Name", 2895}};
    for (int c = 0; c < 4; ++c) {
        grdBill->setTextMatrix(0, c, QLatin1String(headings[c].first));
        grdBill->setColWidthTwips(c, headings[c].second);
    }
    useGridTicks(grdBill);
    grdBill->hide();
    connect(chkSelect, &QCheckBox::toggled, this, &SlipPrintDialog::showGrid);
    chkDos = new QCheckBox(QStringLiteral("Dos"), this);
    chkDos->setObjectName(QStringLiteral("chkDos"));
    chkDos->hide();
    chkCashMemo = new QCheckBox(QStringLiteral("Cash Memo"), this);
    chkCashMemo->setObjectName(QStringLiteral("chkCashMemo"));
    chkCashMemo->hide();
    outer->addWidget(chkCashMemo);

    // While the slips are printed: which slip, how far, and Cancel.
    std::tie(lblProgress, pb) = work::makeProgressWidgets(this, false);
    outer->addWidget(lblProgress);
    outer->addWidget(pb);

    auto* buttons = new QHBoxLayout;
    cmdPrint = new PushButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdPreview = new PushButton(QStringLiteral("Pre&View"), this);
    cmdPreview->setObjectName(QStringLiteral("cmdPreview"));
    cmdCancel = new PushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton* b : {cmdPrint, cmdPreview, cmdCancel}) {
        // In a dialog a push button is an auto default one, which Enter in a field would press;
        // switched off, so that Enter cannot start a print.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);

    connect(cmdPrint, &QPushButton::clicked, this, [this] { run(true); });
    connect(cmdPreview, &QPushButton::clicked, this, [this] { run(false); });
    connect(cmdCancel, &QPushButton::clicked, this, &SlipPrintDialog::cancel);
    m_work = new work::LongWork(this);
    m_lists = new entry::BoxFeed(this);
    // The long work shows its progress on these widgets and takes its stop from cmdCancel, the
    // same button that closes the dialog when nothing runs.
    m_work->showOn(lblProgress, pb, cmdCancel);
    connect(chkDos, &QCheckBox::toggled, this, [this](bool on) { cmdPreview->setVisible(!on); });
}

// Gives null for a box of another kind. load() uses cmbPrinter, cmbPaper, cmbFontSize and
// cmbFontName without a test, so a profile must hold all four as list boxes.
QComboBox* SlipPrintDialog::combo(const char* name) const
{
    return qobject_cast<QComboBox*>(boxWidget(name));
}

QLineEdit* SlipPrintDialog::edit(const char* name) const
{
    return qobject_cast<QLineEdit*>(boxWidget(name));
}

// Turns a box into the text form that save(), the options and setBoxText share. Check boxes and
// radio buttons both give "1" or "0", and a widget of no known kind gives an empty text.
QString SlipPrintDialog::boxText(const SlipBox& b) const
{
    QWidget* w = boxWidget(b.name);
    if (auto* c = qobject_cast<QAbstractButton*>(w))
        return c->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    return {};
}

void SlipPrintDialog::setBoxText(const SlipBox& b, const QString& text)
{
    QWidget* w = boxWidget(b.name);
    // The checked button of an exclusive group cannot be unchecked by itself, so any text but "1"
    // checks its partner instead. An option without a partner stays as it is.
    if (auto* c = qobject_cast<QRadioButton*>(w)) {
        if (text == QLatin1String("1"))
            c->setChecked(true);
        else if (auto* other = qobject_cast<QRadioButton*>(b.partner ? boxWidget(b.partner) : nullptr))
            other->setChecked(true);
    } else if (auto* c = qobject_cast<QCheckBox*>(w))
        c->setChecked(text == QLatin1String("1"));
    else if (auto* c = qobject_cast<QComboBox*>(w))
        setCompleted(c, text);
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
}

// The request is stored before load(), which takes from it the key of the settings row, the filter
// of the lists and the number to show.
void SlipPrintDialog::setSlipPrint(const SlipPrintRequest& request)
{
    m_request = request;
    load();
}

// Each step may overwrite the one before, so the order counts: fill the lists, restore the saved
// row, give a value to a paper or size still empty, and read the slip numbers last.
void SlipPrintDialog::load()
{
    cmdPreview->setVisible(!chkDos->isChecked());
    QComboBox* printer = combo("cmbPrinter");
    report_output::proposePrinters(printer);
    // Filling the sizes empties the box until a saved size is restored.
    FillFontSizes(combo("cmbFontSize"));
    combo("cmbFontSize")->setCurrentIndex(-1);
    combo("cmbFontSize")->setEditText(QString());
    QComboBox* paper = combo("cmbPaper");
    paper->clear();
    FillPaperSizes(paper);
    paper->setCurrentIndex(-1);
    paper->setEditText(QString());
    QComboBox* fonts = combo("cmbFontName");
    // Clearing the list empties the box, and adding to an empty list selects its first entry, so
    // the font shown before is held over the refill and put back.
    const QString font = fonts->currentText();
    fonts->clear();
    fonts->addItems(PrintFonts::families());
    fonts->setEditText(font);
    // The heading starts ticked at each load. This stands before restore(), so a saved value can
    // still untick it.
    if (auto* heading = qobject_cast<QCheckBox*>(boxWidget("chkPrintHeading")))
        heading->setChecked(true);
    // With no printer proposed the load ends here, before the settings are restored and the slip
    // numbers are read.
    if (printer->currentIndex() < 0) {
        Ui::MsgBox(QStringLiteral("Printer Not Install"), Ui::Icon::Critical, Ui::Buttons::Ok,
                   QStringLiteral("Print Error"));
        return;
    }
    // The system's default printer stays proposed unless the saved printer is still there.
    const report_output::PrintSettingsRow row(settingsConnection(m_profile.store), m_request.xDbc, settingsName());
    QString error;
    // No row and no error means that nothing was saved yet, which is passed over in silence; only
    // a failed read is told.
    if (const auto saved = row.read(&error))
        restore(*saved);
    else if (!error.isEmpty())
        Ui::MsgBox(error, Ui::Icon::Critical, Ui::Buttons::Ok, QStringLiteral("Print Error"));
    // A paper or size never chosen (or kept empty) opens on the design's
    // value, else the first paper of the list and the member's print size.
    for (const SlipBox& b : m_profile.boxes) {
        if (b.kind != BoxKind::Paper && b.kind != BoxKind::FontSize)
            continue;
        QComboBox* c = combo(b.name);
        const QString shown = c ? c->currentText().trimmed() : QStringLiteral("-");
        // A paper counts as chosen when any text is shown, but a font size must also be a number
        // other than 0. A size of "0" with no initial text in the profile thus becomes the
        // profile's default size.
        if (!shown.isEmpty() && (b.kind == BoxKind::Paper || Val(shown) != 0))
            continue;
        QString fallback = b.initial;
        if (fallback.isEmpty())
            fallback = b.kind == BoxKind::FontSize ? m_profile.defaultFontSize : c->itemText(0);
        setBoxText(b, fallback);
    }
    // Unticking also hides the grid, through the toggled signal, if it was still open from an
    // earlier request.
    chkSelect->setChecked(false);
    // Where the profile asks for a supervisor, other users cannot change From, To or the
    // selection, and so print just the number proposed to them.
    const bool ranges = !m_profile.rangeNeedsSupervisor || ls().SuperSupervisorMode;
    for (QWidget* w : {static_cast<QWidget*>(cmbFromBill), static_cast<QWidget*>(cmbToBill),
                       static_cast<QWidget*>(chkSelect)})
        w->setEnabled(ranges);
    chkCashMemo->setVisible(ls().CompanyBusinessType == QLatin1String("T"));
    m_printing = false;
    readLists();
}

// Goes by the profile's boxes and not by the row's columns. A box marked Fixed gets its fixed text
// whatever was saved, and one that is not restored, or has no column, keeps what it shows.
void SlipPrintDialog::restore(const QVariantMap& row)
{
    for (const SlipBox& b : m_profile.boxes) {
        if (b.restore == Restore::Fixed) {
            setBoxText(b, b.fixed);
            continue;
        }
        if (b.restore == Restore::Not || !b.column)
            continue;
        // The row's keys are in lower case, while the profile spells its columns as save() writes
        // them.
        const QVariant v = row.value(QString::fromLatin1(b.column).toLower());
        if (b.kind == BoxKind::Printer) {
            // Kept by its name; a printer no longer there leaves the default proposed.
            report_output::restorePrinter(combo(b.name), v.toString());
            continue;
        }
        // A column never written keeps the box as designed: an unticked box
        // or no copies are only ever what a clerk left.
        if (v.isNull()) {
            setBoxText(b, b.initial);
            continue;
        }
        switch (b.codec) {
        case Codec::Text: setBoxText(b, v.toString()); break;
        case Codec::Number: setBoxText(b, ValueText(v)); break;
        case Codec::Bit: setBoxText(b, FlagValue(v) ? QStringLiteral("1") : QStringLiteral("0")); break;
        // This column holds "1" for on and "2" for off. Whatever is not "1" becomes "0", which for
        // a radio button means that its partner is checked.
        case Codec::OneTwo: setBoxText(b, v.toString().trimmed() == QLatin1String("1") ? QStringLiteral("1")
                                                                                         : QStringLiteral("0"));
            break;
        }
    }
}

// What the dialog lists of the documents its filter offers, read on the
// read's thread.
struct SlipPrintDialog::Listed {
    NumberList numbers;        // in the numbers' order
    QList<SlipListing> rows;   // the grid's rows, where the member lists them
    std::vector<qsizetype> order; // the rows in the numbers' order
    QString error;             // the source's message where a read failed (the read's failure)
};

// Starts the read of the numbers, and of the grid's rows where the profile wants them, and returns
// at once. The first function given to m_lists does the reading and touches no widget; the second
// shows the result in the dialog.
void SlipPrintDialog::readLists()
{
    // Only the heading row stays, so the documents of an earlier request cannot be ticked while
    // the new ones are read.
    grdBill->setRows(grdBill->fixedRows());
    // The texts at the start of the read are kept so that showLists can tell whether the clerk has
    // typed since.
    const QString fromTyped = cmbFromBill->currentText(), toTyped = cmbToBill->currentText();
    // A profile without a source goes through showLists too, with nothing listed, so that the
    // boxes and the grid are emptied the same way.
    if (!m_profile.source) {
        Listed none;
        showLists(none, fromTyped, toTyped);
        return;
    }
    // Shared by the two functions below, because the result must outlive this call, which returns
    // before the read is done.
    auto listed = std::make_shared<Listed>();
    // Each read gets its own number. If a second request raises m_listsAsked from 4 to 5, the
    // result of read 4 no longer matches and is dropped.
    const int asked = ++m_listsAsked;
    // The reading function gets copies of what it needs, since the members may change with the
    // next request while it still runs.
    const auto source = m_profile.source;
    const SlipFilter filter = m_request.strFltr;
    const bool grid = m_profile.gridLists;
    Connection& station = source()->documents();
    m_lists->start(station, {},
                   {{[listed, source, filter, grid](Connection&) {
                         // The source reads through the station's connections,
                         // which answer the read's own here.
                         const std::unique_ptr<SlipSource> docs = source();
                         // A list that could not be read is the read's failure.
                         if (!docs->numbers(filter, &listed->numbers, &listed->error))
                             return false;
                         // A year's numbers in the numbers' order, held once
                         // for both boxes.
                         listed->numbers.sortAsNumbers();
                         if (!grid)
                             return true;
                         if (!docs->listing(filter, &listed->rows, &listed->error))
                             return false;
                         // Each number is converted once, before the sorting, and the sort gets
                         // views into these arrays. The vector must therefore stay alive and
                         // unchanged until Ordered has returned.
                         std::vector<QByteArray> numbers;
                         numbers.reserve(size_t(listed->rows.size()));
                         for (const SlipListing& row : std::as_const(listed->rows))
                             numbers.push_back(row.number.toUtf8());
                         listed->order = typednumber::Ordered(listed->rows.size(), [&](qsizetype i) {
                             return QByteArrayView(numbers[size_t(i)]);
                         });
                         return true;
                     },
                     [this, listed, asked, fromTyped, toTyped] {
                         // A read asked since (another request) shows its own.
                         if (asked == m_listsAsked)
                             showLists(*listed, fromTyped, toTyped);
                     }}});
}

// Takes the numbers out of listed by moving them, so it can show a result once only.
void SlipPrintDialog::showLists(Listed& listed, const QString& fromTyped, const QString& toTyped)
{
    // The boxes are sized from the longest number without measuring each entry.
    const QString from = cmbFromBill->currentText(), to = cmbToBill->currentText();
    showNumberList(std::move(listed.numbers), cmbFromBill, cmbToBill);
    // In the numbers' order, as the From and To lists.
    GridModel* m = grdBill->gridModel();
    m->beginAppend();
    // The order holds positions in rows: 2, 0, 1 appends the third row first. It stays empty where
    // the profile lists no grid, and then no row is appended.
    for (qsizetype at : listed.order) {
        const SlipListing& row = listed.rows.at(at);
        const int r = m->appendRow(QStringList{QString(), row.number, row.date.toString(QStringLiteral("dd-MM-yyyy")),
                                               row.partyName});
        addGridTick(grdBill, r);
    }
    m->endAppend();
    // The opener's number (or the last) in From and To, unless the clerk
    // typed there while the numbers were read.
    const bool typed = from != fromTyped || to != toTyped;
    // One changed box is enough to put both texts back as they stood, so a number typed in From is
    // not paired with a proposed one in To.
    if (typed) {
        setCompleted(cmbFromBill, from);
        setCompleted(cmbToBill, to);
        return;
    }
    if (cmbFromBill->count() == 0)
        return;
    // The numbers are sorted, so the last entry is the end of the numbers' order. It is proposed
    // when the opener named no slip.
    const QString shown =
        m_request.InvString.isEmpty() ? cmbFromBill->itemText(cmbFromBill->count() - 1) : m_request.InvString;
    setCompleted(cmbFromBill, shown);
    setCompleted(cmbToBill, shown);
}

void SlipPrintDialog::showGrid(bool on)
{
    if (!on) {
        grdBill->hide();
        return;
    }
    // The size is given in twips and rounded to whole pixels: at 15 twips to the pixel, 5800 by
    // 3200 becomes 387 by 213.
    const double tpp = grdBill->twipsPerPixel();
    grdBill->setGeometry(0, 0, int(5800 / tpp + 0.5), int(3200 / tpp + 0.5));
    // The grid is in no layout and lies over the other controls from the dialog's top left corner,
    // so it has to be raised above them.
    grdBill->raise();
    grdBill->show();
}

// Reads the one slip in the From box anew at each call and shows its date and party. Without a
// slip the label keeps its form with both left blank. LBLNAME must exist, which eventFilter tests
// before calling.
void SlipPrintDialog::showFromSlip()
{
    std::optional<SlipRecord> slip;
    QString error;
    if (m_profile.source && !cmbFromBill->currentText().isEmpty())
        slip = m_profile.source()->read(m_request.strFltr, numberShown(cmbFromBill), &error);
    LBLNAME->setText(QStringLiteral("Date : ") + (slip ? FormatDate(slip->date) : QString()) + QString(13, QLatin1Char(' ')) +
                     (slip ? slip->partyName : QString()));
}

bool SlipPrintDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving From copies its number to To, so a single slip needs one entry: 105 in From gives
    // 105 to 105. For a longer range the clerk sets To afterwards.
    if (watched == cmbFromBill && event->type() == QEvent::FocusOut && !cmbFromBill->currentText().isEmpty()
        && handlers::shown(this))
        cmbToBill->setEditText(cmbFromBill->currentText());
    if (LBLNAME && event->type() == QEvent::MouseButtonPress &&
        (watched == cmbFromBill || watched == cmbToBill || watched == cmbFromBill->lineEdit() ||
         watched == cmbToBill->lineEdit()))
        showFromSlip();
    // The events are only watched and still go on to their widgets, so a click opens the list or
    // places the cursor as usual.
    return QDialog::eventFilter(watched, event);
}

// Reads all the boxes into one value before the run, so that the layouts depend on this copy and
// not on the widgets.
SlipOptions SlipPrintDialog::options() const
{
    return readOptions(m_profile, [this](const SlipBox& b) { return boxText(b); }, m_request.xDbc);
}

// Walks the entries of the From list and not the numbers between two values, so gaps in the
// numbering are no matter: with 1, 2, 5, 6 listed, 2 to 6 gives 2, 5, 6. A From that is not in the
// list gives an empty range.
QStringList SlipPrintDialog::range() const
{
    QStringList numbers;
    const int from = numberEntry(cmbFromBill);
    if (from < 0)
        return numbers;
    const QString to = numberShown(cmbToBill);
    for (int i = from; i < cmbFromBill->count(); ++i) {
        numbers << cmbFromBill->itemText(i);
        if (numbers.last() == to)
            break;
    }
    return numbers;
}

// Tells the three ways to an empty run apart: nothing ticked, From left empty, or From not in the
// list. In the last two the focus goes to From, where the clerk can mend it.
void SlipPrintDialog::sayNothingToPrint(bool selected)
{
    QString why;
    if (selected)
        why = QStringLiteral("No slip is ticked in the list.");
    else if (cmbFromBill->currentText().trimmed().isEmpty())
        why = QStringLiteral("From Slip is empty.");
    else
        why = QStringLiteral("Slip %1 in From Slip is not in its list.").arg(cmbFromBill->currentText().trimmed());
    Ui::MsgBox(why + QStringLiteral(" Nothing was printed."), Ui::Icon::Exclamation, Ui::Buttons::Ok,
               QStringLiteral("Print Error"));
    if (!selected)
        cmbFromBill->setFocus();
}

// The numbers come in the order of the grid's rows, which is the numbers' order and not the order
// of ticking.
QStringList SlipPrintDialog::ticked() const
{
    QStringList numbers;
    for (int r : tickedGridRows(grdBill))
        numbers << grdBill->textMatrix(r, 1);
    return numbers;
}

bool SlipPrintDialog::passes(const SlipCheck& check)
{
    // Shows the message, moves the focus where a box is named, and gives false, so that a check
    // can return it directly.
    auto refuse = [&](const QString& text, const char* focus) {
        Ui::MsgBox(text, check.icon, Ui::Buttons::Ok, check.title);
        if (QWidget* w = focus ? boxWidget(focus) : nullptr)
            w->setFocus();
        return false;
    };
    switch (check.kind) {
    case SlipCheck::CopyRange: {
        const double n = Val(edit(check.box)->text());
        // Both limits are allowed: with a range of 1 to 3, the values 1 and 3 pass and 4 is
        // refused.
        return (n >= check.min && n <= check.max) || refuse(check.text, nullptr);
    }
    case SlipCheck::A5Size:
        // The width and height matter just for the second paper of the list. The text is compared
        // as well as the index, because text typed into an editable box can differ from the entry
        // still selected.
        if (combo("cmbPaper")->currentIndex() != 1 || combo("cmbPaper")->currentText() != combo("cmbPaper")->itemText(1))
            return true;
        if (Val(edit("txtWidth")->text()) < 1)
            return refuse(QStringLiteral("Enter valid width"), "txtWidth");
        if (Val(edit("txtHeight")->text()) < 1)
            return refuse(QStringLiteral("Enter valid Height"), "txtHeight");
        return true;
    case SlipCheck::Printer: {
        // A printer is chosen when the box names one of the list.
        QComboBox* printer = combo("cmbPrinter");
        // The search ignores case but wants the whole name, so a part of a printer's name does not
        // pass.
        return printer->findText(printer->currentText(), Qt::MatchFixedString) >= 0 || refuse(check.text, nullptr);
    }
    }
    return true;
}

// Writes the boxes that have a column, turning each text into the form that restore() reads back.
// The column PrintingName needs care, as a box may be kept there and it may also take the settings
// key; the two flags below see that it is listed once.
void SlipPrintDialog::save(SaveAt moment)
{
    QList<QPair<QString, QVariant>> columns;
    const bool runKey = moment == SaveAt::Run && m_profile.runWritesKey;
    bool keyKept = false;
    for (const SlipBox& b : m_profile.boxes) {
        if (!b.column)
            continue;
        const bool key = QLatin1String(b.column) == QLatin1String("PrintingName");
        if (key && runKey)
            continue; // the run writes the settings key there
        const QString text = boxText(b);
        QVariant value = text;
        switch (b.codec) {
        case Codec::Text: break;
        // Numbers are stored as values and not as typed.
        case Codec::Number: value = Val(text); break;
        case Codec::Bit: value = text == QLatin1String("1") ? 1 : 0; break;
        case Codec::OneTwo: value = text == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("2"); break;
        }
        columns.append({QLatin1String(b.column), value});
        keyKept = keyKept || key;
    }
    if (runKey)
        columns.append({QStringLiteral("PrintingName"), m_request.PrintingName});
    else if (moment == SaveAt::Leave && m_profile.leaveClearsKey && !keyKept)
        columns.append({QStringLiteral("PrintingName"), QString()});
    if (columns.isEmpty())
        return;
    // The row is named by the same store, document code and settings name as in load(); if these
    // differed, the saved settings would not be found again.
    const report_output::PrintSettingsRow row(settingsConnection(m_profile.store), m_request.xDbc, settingsName());
    QString error;
    if (moment != SaveAt::Leave) {
        row.write(columns); // a run passes a failing step over
        return;
    }
    // Closing says why the settings were not kept.
    if (!row.writeAsWindowCloses(columns, &error))
        Ui::MsgBox(error, Ui::Icon::Critical, Ui::Buttons::Ok, QStringLiteral("Print Error"));
}

// Serves both buttons, print being false for the preview. The steps go from what can refuse the
// run to what changes something: the checks come before the settings are saved, and the printer
// and paper are set before the plan is made.
void SlipPrintDialog::run(bool print)
{
    // A run prints from the lists whole: it waits for them, saying so (the
    // lists read again where their read failed); when they cannot be read
    // it prints nothing (told).
    if (m_lists->running() || m_lists->failed()) {
        lblProgress->setText(QStringLiteral("Reading the lists"));
        lblProgress->show();
        // The run is started anew from its beginning once the lists are there, and then passes
        // this test. If they cannot be read, only the progress text is taken away.
        m_lists->whenRead(
            [this, print] {
                lblProgress->hide();
                run(print);
            },
            [this] { lblProgress->hide(); });
        return;
    }
    // Just the printing needs the connection; a preview goes on without it.
    if (print && m_profile.printNeedsInternet && !CheckInternetConnection())
        return;
    // The checks run in the profile's order and the first refusal ends the run, so the clerk sees
    // one message at a time and nothing has been saved yet.
    for (const SlipCheck& c : m_profile.checks)
        if (!passes(c))
            return;
    if (chkDos->isChecked())
        return;
    // "Selected Bill" prints the ticked documents, for the bill types its
    // member reads them for; otherwise the range from From to To.
    const bool selected = chkSelect->isChecked();
    const QStringList numbers = selected ? ticked() : range();
    // The ticked list and the range each have their own bill types. For a type that is not among
    // them the run makes no plan and draws nothing.
    const bool offered = (selected ? m_profile.gridBillTypes : m_profile.billTypes).contains(m_request.BillType);
    m_printing = print;
    // What the clerk set is kept whether or not there is anything to print.
    save(SaveAt::Run);
    if (offered && numbers.isEmpty()) {
        sayNothingToPrint(selected);
        return;
    }
    QComboBox* paper = combo("cmbPaper");
    if (!report_output::useChosenPrinter(combo("cmbPrinter"), print))
        return;
    // A paper code is known only for an entry of the list, which carries it as its data. Typed
    // text that matches no selected entry leaves the printer's paper alone.
    if (paper->currentIndex() >= 0 && paper->itemText(paper->currentIndex()) == paper->currentText())
        Printers::setPaperCode(paper->currentData().toInt());
    // A custom paper has no size of its own, so both measures must be given; the name is compared
    // in capitals to take any spelling of the case.
    if (paper->currentText().toUpper() == QLatin1String("CUSTOM")) {
        if (Val(edit("txtWidth")->text()) == 0) {
            Ui::MsgBox(QStringLiteral("Enter paper width"), Ui::Icon::Critical, Ui::Buttons::Ok,
                       QStringLiteral("Paper width shuld be greater than zero."));
            edit("txtWidth")->setFocus();
            return;
        }
        if (Val(edit("txtHeight")->text()) == 0) {
            Ui::MsgBox(QStringLiteral("Enter paper height"), Ui::Icon::Critical, Ui::Buttons::Ok,
                       QStringLiteral("Paper height shuld be greater than zero."));
            edit("txtHeight")->setFocus();
            return;
        }
    }
    if (m_profile.copyBox) {
        QLineEdit* copies = edit(m_profile.copyBox);
        // The limit holds at all times, or only while the box named in copyLimitWhen is on.
        const SlipBox* when = m_profile.copyLimitWhen ? m_profile.box(QLatin1String(m_profile.copyLimitWhen)) : nullptr;
        // With a limit of 3, a 5 in the box is set back to 3. This must happen before options()
        // reads the box, or the plan would get the 5.
        if (copies && (!when || boxText(*when) == QLatin1String("1")) && Val(copies->text()) > m_profile.copyLimit)
            copies->setText(ValueText(m_profile.copyLimit));
    }
    if (offered) {
        // The plan holds a bare pointer to the source, so this owner has to live until runSlips
        // has returned.
        const auto source = m_profile.source();
        SlipRunPlan plan;
        plan.to = print ? report_output::PrintRun::To::Printer : report_output::PrintRun::To::Preview;
        plan.opener = this;
        plan.source = source.get();
        plan.filter = m_request.strFltr;
        plan.numbers = numbers;
        plan.options = options();
        // For ticked slips the last of them stands for the To slip. The list cannot be empty here,
        // as an offered run without numbers has ended above.
        plan.options.toNumber = selected ? numbers.last() : numberShown(cmbToBill);
        plan.layout = m_profile.layout;
        plan.markPrinted = m_profile.marksPrinted;
        plan.slipsPerJob = m_profile.slipsPerJob;
        SlipRunOutcome outcome;
        // The plan gets its progress only inside the work, which provides it. The outcome is a
        // local filled by reference and is read after runHere has come back.
        const bool ended = m_work->runHere([&](work::Progress& p) {
            plan.progress = &p;
            outcome = runSlips(plan);
        }) == work::LongWork::Outcome::Ended;
        if (outcome.cancelled && !ended) // the program's end tells nothing
            report_output::sayPrintingCancelled(outcome.drawn, numbers.size(), QStringLiteral("slips"));
    }
    m_printing = false;
}

// A profile with a name of its own keeps one set of settings for all its openers; otherwise each
// opener's PrintingName has its own.
QString SlipPrintDialog::settingsName() const
{
    return m_profile.settingsName.isEmpty() ? m_request.PrintingName : m_profile.settingsName;
}

// During a run the same click has already asked the long work to stop, so closing the dialog here
// as well would take it away under the slips being drawn.
void SlipPrintDialog::cancel()
{
    if (m_work->running())
        return; // Cancel stops the slips being printed; the dialog stays
    reject();
}

// Escape and the window's close button come here too, without passing cancel(), so the running
// work is tested again.
void SlipPrintDialog::reject()
{
    if (m_work->running())
        return;
    // Leaving stops the lists being read, and a run that waited for them.
    m_lists->stop();
    lblProgress->hide();
    // The settings are saved on the first leaving only, however often reject() is called.
    if (!m_left) {
        m_left = true;
        save(SaveAt::Leave);
    }
    QDialog::reject();
}

} // namespace slips
