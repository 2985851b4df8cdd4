/*
 * Puts a date range on top of the record list window. The constructor adds two date boxes and a
 * button above the inherited controls; a click runs refresh(), which checks the dates, fills the
 * settings a caller of the base window would otherwise set, and passes the query to BindView().
 * xDbc has to be set before that click, because it is bound into the query.
 */
#include "frmViewRoyal.h"

#include "ListLook.h"
#include "core/LoginState.h"
#include "core/entry/WaitCursor.h"
#include "core/routines/Dates.h"
#include "core/routines/Validation.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmViewRoyal::frmViewRoyal(QWidget* parent) : frmView(parent)
{
    setObjectName(QStringLiteral("frmViewRoyal"));
    auto dateBox = [this](const char* name) {
        auto* e = new QLineEdit(FormatDate(QDate::currentDate()), this);
        e->setObjectName(QLatin1String(name));
        // The mask lets in digits in a 2-2-4 pattern but cannot tell whether they make a date;
        // refresh() checks that.
        e->setInputMask(QStringLiteral("99-99-9999"));
        QPalette p = e->palette();
        p.setColor(QPalette::Text, Qt::red);
        e->setPalette(p);
        return e;
    };
    txtFDate = dateBox("txtFDate");
    txtTDate = dateBox("txtTDate");
    Command1 = lists::makeButton(this, "Command1", QStringLiteral("&Refresh"));

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("From Date"), this));
    row->addWidget(txtFDate);
    row->addWidget(new QLabel(QStringLiteral("To Date"), this));
    row->addWidget(txtTDate);
    row->addWidget(Command1);
    row->addStretch(1);
    mainLayout()->insertLayout(0, row);

    connect(Command1, &QPushButton::clicked, this, &frmViewRoyal::refresh);
}

SqlCond frmViewRoyal::passQuery(const QDate& from, const QDate& to, const QString& dbc)
{
    // Column 0 is the key that the base window hides. The left joins keep a pass whose PCode,
    // ICode or MCode has no match, and "between" takes in both end dates. The bound values must
    // stay in the order from, to, code.
    return SqlCond(QStringLiteral(
                       "Select id,invno,date as EntryDate,TrNo AS VehNo,RPNO,SSPNo,q.mname,b.iname,tqty,p.pname,"
                       "GWt,TWt,NWt,Bras,UserName From (((Royal c left join PMast p on p.PCode=c.PCode) "
                       "left join IMast b on b.ICode=c.ICode) left join MMast q on q.MCode=c.MCode) "
                       "where c.date between ? and ? And c.dbc=? Order By ID DESC"),
                   {DateToDb(from), DateToDb(to), dbc});
}

void frmViewRoyal::refresh()
{
    if (!IsValidDate(txtFDate, true) || !IsValidDate(txtTDate, true))
        return;
    {
        WaitCursor wait;
        // An id chosen from the former list must not be handed back for the new one.
        ls().ViewSelectedId.clear();
        if (!Cn)
            Cn = &CnYear();
        m_searchCol = 1;
        ShowReturnField = false;
        IntSortKey = 1;
        ReturnField = QStringLiteral("id");
        Qry = passQuery(ParseDate(txtFDate->text()), ParseDate(txtTDate->text()), xDbc);
    }
    BindView(Qry); // the search-by list follows the new columns
}
