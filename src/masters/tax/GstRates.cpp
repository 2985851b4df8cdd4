/*
 * Reads the percents of GstTax for combo boxes and finds how a chosen total splits in two. The
 * total itself is the key: a list entry is a formatted GST_P, and GstSplit turns that text back
 * into a number to find its row. The linked events and ChooseFirstRate both go through FillSplit,
 * which leaves the edit boxes alone when no row is found.
 */
#include "GstRates.h"

#include "masters/base/MasterFields.h"

#include "core/entry/EntryControls.h"
#include "core/entry/EntryKeys.h"
#include "core/routines/Numbers.h"
#include "platform/Connection.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QSqlQuery>

#include <memory>

namespace gst {

bool FillGstList(QComboBox* combo, Connection& cn)
{
    combo->clear();
    bool ok = false;
    QSqlQuery q = cn.query(QStringLiteral("SELECT GST_P FROM GstTax ORDER BY SrNo"), {}, &ok);
    while (ok && q.next())
        combo->addItem(FormatAmount(Decimal::fromVariant(q.value(0))));
    combo->setCurrentIndex(-1);
    return ok;
}

entry::BoxFeed::Read GstListRead(QComboBox* combo)
{
    // Both lambdas share this list: the first fills it during the read, the second moves it into
    // the box, so the query part touches no widget.
    auto rates = std::make_shared<QStringList>();
    return {[rates](Connection& cn) {
                bool ok = false;
                QSqlQuery q = cn.query(QStringLiteral("SELECT GST_P FROM GstTax ORDER BY SrNo"), {}, &ok);
                while (ok && q.next())
                    rates->append(FormatAmount(Decimal::fromVariant(q.value(0))));
                return ok;
            },
            [rates, box = QPointer<QComboBox>(combo)] {
                // The combo may be destroyed between the read and the fill; the guarded pointer is
                // then null.
                if (!box)
                    return;
                const entry::BoxFeed::Shown before = entry::BoxFeed::shown(box);
                {
                    // Without the blocker, clearing and refilling would send index and text
                    // changes to the box's listeners.
                    const QSignalBlocker hold(box);
                    box->clear();
                    box->addItems(*rates);
                }
                entry::BoxFeed::keepText(box, before);
            }};
}

bool GstSplit(Connection& cn, const QString& total, Decimal* sgst, Decimal* cgst)
{
    bool ok = false;
    QSqlQuery q = cn.query(QStringLiteral("SELECT Tax_P, Tax_P1 FROM GstTax WHERE GST_P = ?"),
                           {ValDec(total).toVariant()}, &ok);
    if (!ok || !q.next())
        return false;
    *sgst = Decimal::fromVariant(q.value(0));
    *cgst = Decimal::fromVariant(q.value(1));
    return true;
}

void FillSplit(QComboBox* combo, QLineEdit* sgst, QLineEdit* cgst, Connection* cn)
{
    Decimal s, c;
    if (!GstSplit(entry::connOrYear(cn), combo->currentText(), &s, &c))
        return;
    sgst->setText(FormatAmount(s));
    cgst->setText(FormatAmount(c));
}

void LinkGstChoice(const handlers::Owner& window, QComboBox* combo, QLineEdit* sgst, QLineEdit* cgst, Connection* cn)
{
    // Qt emits activated only for a user's choice, so a record shown by code keeps its stored
    // percents.
    QObject::connect(combo, &QComboBox::activated, combo, [=] { FillSplit(combo, sgst, cgst, cn); });
    // Leaving a box that could not be changed leaves the shown percents.
    handlers::onLeave(window, combo, [=] {
        if (!entry::isLocked(combo))
            FillSplit(combo, sgst, cgst, cn);
    });
}

void ChooseFirstRate(QComboBox* combo, QLineEdit* sgst, QLineEdit* cgst, Connection* cn)
{
    if (combo->count() == 0)
        return;
    combo->setCurrentIndex(0);
    // Setting the index in code does not emit activated, so the split has to be filled here.
    FillSplit(combo, sgst, cgst, cn);
}

} // namespace gst
