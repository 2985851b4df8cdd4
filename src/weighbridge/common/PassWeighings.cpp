/*
 * Carries one weighing between a table row, the text boxes of a window and the PassWeights that a
 * save takes. addWeighing builds the weight, date and time boxes and the button of one weighing;
 * the boxes for net and tons come from elsewhere. The methods of WeighingBoxes use their pointers
 * unchecked, so each box must be set before the first call.
 */
#include "PassWeighings.h"

#include "PassFigures.h"
#include "PassWindowParts.h"
#include "core/entry/Recordset.h"
#include "core/routines/Dates.h"
#include "core/routines/Numbers.h"
#include "masters/base/MasterFields.h"
#include "platform/PushButton.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTime>

namespace passes {

namespace {

QString dateText(const QVariant& v) { return FormatDate(DateFromDb(v)); }

} // namespace

void WeighingBoxes::show(const Recordset& r) const
{
    // A null column gives a blank box, so a weight not yet taken stays distinct from a stored 0,
    // which goes through the format function.
    auto number = [&](const char* field, QString (*format)(const Decimal&)) {
        const QVariant v = r.value(QLatin1String(field));
        return v.isNull() ? QString() : format(Decimal::fromVariant(v));
    };
    gross->setText(number("GrossWeight", FormatWhole));
    tare->setText(number("TareWeight", FormatWhole));
    net->setText(number("NetWeight", FormatWhole));
    netTons->setText(number("NetWeightTon", FormatQty));
    passTons->setText(number("PassTon", FormatQty));
    grossDate->setText(dateText(r.value(QStringLiteral("gwdate"))));
    grossTime->setText(r.text(QStringLiteral("Gwtime")));
    tareDate->setText(dateText(r.value(QStringLiteral("twDate"))));
    tareTime->setText(r.text(QStringLiteral("twtime")));
}

void WeighingBoxes::recompute() const
{
    const WeightFigures w = weightFigures(gross->text(), tare->text());
    net->setText(FormatWhole(w.net));
    // Without a tons figure both tons boxes keep the text they had, though net has just been
    // rewritten. With one, pass tons typed by hand are overwritten too.
    if (!w.tons)
        return;
    netTons->setText(FormatQty(*w.tons));
    passTons->setText(FormatQty(*w.tons));
}

PassWeights WeighingBoxes::read() const
{
    PassWeights w;
    w.gross = ValDec(gross->text());
    w.tare = ValDec(tare->text());
    w.net = ValDec(net->text());
    w.netTon = ValDec(netTons->text());
    w.passTon = ValDec(passTons->text());
    w.gwDate = ParseDate(grossDate->text());
    w.gwTime = grossTime->text();
    w.twDate = ParseDate(tareDate->text());
    w.twTime = tareTime->text();
    return w.stored();
}

void WeighingBoxes::stamp(bool tareToo) const
{
    // Date and time are taken once, so with tareToo both weighings carry identical texts.
    const QString today = FormatDate(QDate::currentDate());
    const QString now = QTime::currentTime().toString(QStringLiteral("HH:mm"));
    grossDate->setText(today);
    grossTime->setText(now);
    if (!tareToo)
        return;
    tareDate->setText(today);
    tareTime->setText(now);
}

void addWeighing(FormGrid& g, const WeighingNames& names, const WeighingControls& w, const QString& caption,
                 const QString& buttonCaption, const QString& whenCaption)
{
    // The members of w are references, so these assignments set the window's own pointers although
    // w is const.
    QWidget* f = g.form();
    w.weight = masters::numberBox(f, names.weight, 10, masters::Entry::Whole);
    w.button = new PushButton(buttonCaption, f);
    w.button->setObjectName(QLatin1String(names.button));
    // In a dialog an auto-default button can be pressed by Enter in a text box, which would
    // trigger a capture unasked.
    w.button->setAutoDefault(false);
    g.add(caption, w.weight, w.button);
    w.date = masters::textBox(f, names.date, 10);
    w.time = masters::textBox(f, names.time, 5);
    g.add(whenCaption, g.side({w.date, w.time}));
}

} // namespace passes
