// The descriptions of the older sales and purchase report windows.
#include "OlderSalesSummary.h"
#include "OlderSalesWindows.h"
#include "PurchaseGstRegister.h"
#include "core/LoginState.h"
#include "core/routines/Dates.h"
#include "platform/grid/GridAlign.h"
#include "reports/framework/ReportControls.h"

namespace older_reports {

using namespace reports;

namespace {

constexpr int Lft = GridAlign::LeftCentre, Rgt = GridAlign::RightCentre;

// The parties of `sql` (their name and code as p.pname and p.pcode, up to
// its ORDER BY) by name, then by code.
FilterDef keyedList(const char* name, const char* label, const QString& sql)
{
    // The text order depends on the database's dialect, so the ORDER BY is added when the list is
    // filled and not here. The lambda holds its own copy of the query, which must name the party
    // table p and bring no ORDER BY of its own.
    return {QLatin1String(name), QLatin1String(label), {}, QStringLiteral("pcode"), [sql](const FillScope& f) {
                return SqlCond(
                    sql
                    + QStringLiteral(" ORDER BY %1, p.pcode").arg(f.dialect().textOrder(QStringLiteral("p.pname"))));
            }};
}

// The key of an entry is the Type number that bills store, while the order follows ID, so the list
// is not alphabetical.
FilterDef taxTypeList()
{
    return {QStringLiteral("cmbType"), QStringLiteral("Tax Type"), {}, QStringLiteral("Type"),
            [](const FillScope&) { return SqlCond(QStringLiteral("SELECT Tname, Type FROM GstType ORDER BY ID")); }};
}

// A text typed into a list that names none of its entries: its message.
std::optional<ReportDescription::Refusal> unlisted(const ReportRun& run, const QList<std::pair<QString, QString>>& lists)
{
    // An empty list passes, as it means no restriction, and so does a chosen entry. The lists are
    // tried in the order given and the first bad one supplies the message, so a user with two bad
    // texts is told of one at a time.
    for (const auto& [name, text] : lists)
        if (!run.text(name).isEmpty() && !run.chose(name))
            return ReportDescription::Refusal{text, Ui::Icon::Exclamation, QStringLiteral("Validation"), name};
    return std::nullopt;
}

// The fallback stands for no restriction and differs by filter: the definitions below pass 0 for a
// party or account and -1 for a tax type.
qint64 chosenKey(const ReportRun& run, const QString& name, qint64 none) { return run.chose(name) ? run.key(name) : none; }

// "From" and "To" as the sales register writes them.
QString fromTo(const ReportRun& run)
{
    // The leading space lets the text be appended directly to a title.
    return QStringLiteral(" From ") + FormatDate(run.from) + QStringLiteral(" To ") + FormatDate(run.to);
}

} // namespace

// The lambdas share the state with the window and keep it alive for as long as the description
// exists. The build takes the summary choice from it, and columnsShown reads the columns that the
// run on show left there.
ReportDescription salesRegisterDef(std::shared_ptr<SalesRegisterState> state)
{
    ReportDescription s;
    s.key = QStringLiteral("rptSalesRegister");
    s.caption = QStringLiteral("Sales Register");
    s.designKey = QStringLiteral("rptSalesRegisterG");
    s.columns = {{QStringLiteral("Bill No"), 600, Lft},    {QStringLiteral("Date"), 525, Lft},
                 {QStringLiteral("Party Name"), 1020, Lft}, {QStringLiteral("GST No"), 705, Lft},
                 {QStringLiteral("Bill Amount"), 960, Rgt}, {QStringLiteral("Round"), 645, Rgt}};
    // The three party lists differ only in the account types they offer. The credit list is
    // defined by exclusion, so a new account type appears in it by itself, but an account whose
    // type is null does not, since <> is not true for null.
    s.filters = {
        keyedList("cmbPCode", "Party",
                  QStringLiteral("SELECT p.pname, p.pcode FROM pmast p WHERE p.actype = 1 OR p.actype = 3 OR "
                                 "p.actype = 10")),
        keyedList("cmbPcodec", "Sales A/C.",
                  QStringLiteral("SELECT p.pname, p.pcode FROM pmast p WHERE p.actype = 11")),
        taxTypeList(),
        keyedList("cmbCrnt", "Credit A/C.",
                  QStringLiteral("SELECT p.pname, p.pcode FROM pmast p WHERE p.actype <> 1 AND p.actype <> 2"))};
    s.controls = {returnClassFrame(true), checkBox(QStringLiteral("chkSalesReturn"), QStringLiteral("Sales Return"), false)};
    s.keepsPeriod = false;
    s.internetCheck = false;
    s.sizeColumns = false;
    // The sign of a row's key tells the kind of document: -12 opens a credit note, 12 a sale.
    // Whatever builds the rows has to keep to this.
    s.drillCodeOf = [](Connection&, qint64 key) { return key < 0 ? QStringLiteral("CRNT") : QStringLiteral("SALE"); };
    // The company's number is read when the export asks for it, not when the description is made.
    s.exportParameter = [] { return QStringLiteral("GST No.: ") + ls().CompanyGstNo; };
    s.refuse = [](const ReportRun& run) {
        QList<std::pair<QString, QString>> lists = {{QStringLiteral("cmbPCode"), QStringLiteral("Select valid party")},
                                                    {QStringLiteral("cmbPcodec"), QStringLiteral("Select valid Sales A/C")},
                                                    {QStringLiteral("cmbType"), QStringLiteral("Select valid GST Type")}};
        // The credit account is checked only when returns are included; otherwise a stray text in
        // that list does not hold up the report.
        if (run.flag(QStringLiteral("chkSalesReturn")))
            lists.append({QStringLiteral("cmbCrnt"), QStringLiteral("Select valid A/c")});
        return unlisted(run, lists);
    };
    s.headings = [](const ReportRun& run) {
        // A chosen sales account takes the place of the report's name in the heading. Text that
        // matches no entry is not used, and an empty name falls back to the standard title.
        const QString account = run.chose(QStringLiteral("cmbPcodec")) ? run.text(QStringLiteral("cmbPcodec")) : QString();
        return Headings{(account.isEmpty() ? QStringLiteral("Sales Register") : account) + fromTo(run)};
    };
    s.build = [state](const ReportRun& run, ReportTable& out, QString* error) {
        SalesRegisterFilter f;
        f.from = run.from;
        f.to = run.to;
        f.party = chosenKey(run, QStringLiteral("cmbPCode"), 0);
        f.salesAccount = chosenKey(run, QStringLiteral("cmbPcodec"), 0);
        f.taxType = chosenKey(run, QStringLiteral("cmbType"), -1);
        // The flag passed here must match the one given to returnClassFrame above; the purchase
        // register uses false in both places.
        f.returnClass = returnClassOf(run, true);
        f.returns = run.flag(QStringLiteral("chkSalesReturn"));
        f.summaryView = state->summaryView;
        // What the run made for the summary is the window's once it is shown.
        auto made = std::make_shared<SalesRegisterState>(*state);
        // The run counts and collects on a copy, so the state behind the report on screen stays as
        // it is while the new one is built, and also if the build fails.
        ++made->runs;
        out.keepWhenShown(state, made);
        return buildSalesRegister(*run.cn, f, out, &made->extra, error);
    };
    s.columnsShown = [state](const ReportRun&) {
        QHash<int, bool> shown;
        // The first four columns, up to the GST number, are not mentioned in the answer. Every
        // later one is entered with true or false, not just the hidden ones, so a column hidden by
        // an earlier run can come back. With six columns and column 5 hidden the result is 4 true,
        // 5 false.
        for (int c = 4; c < state->extra.columns.size(); ++c)
            shown.insert(c, !state->extra.hiddenColumns.contains(c));
        return shown;
    };
    return s;
}

// Unlike the sales register, this report keeps nothing between runs: its build takes every input
// from the run it is given.
ReportDescription salesSummaryDef()
{
    ReportDescription s;
    s.key = QStringLiteral("rptSalesSummary");
    s.caption = QStringLiteral("Sales Summary");
    s.columns = {{QStringLiteral("Bill No"), 960, Lft},         {QStringLiteral("Date"), 1320, Lft},
                 {QStringLiteral("Party Name"), 3285, Lft},      {QStringLiteral("Sp. Ton"), 870, Rgt},
                 {QStringLiteral("Sp. \nBrass"), 1140, Rgt},     {QStringLiteral("Semi. \nTon"), 975, Rgt},
                 {QStringLiteral("Semi\nBrass"), 1125, Rgt},     {QStringLiteral("Amount"), 1170, Rgt}};
    s.filters = {keyedList("cmbParty", "Party", QStringLiteral("SELECT p.pname, p.pcode FROM pmast p"))};
    // The control is changed before it goes into the list, because the list holds its own copy.
    ControlDef uplak = checkBox(QStringLiteral("chkUpLug"), QStringLiteral("Including Uplack"), false);
    uplak.supervisorOnly = true;
    s.controls = {uplak};
    s.internetCheck = false;
    s.formatKey = true;
    s.gridKeys = false;
    s.keyPrint = {QStringLiteral("Sales Summary"), 500, 500};
    s.refuse = [](const ReportRun& run) { return unlisted(run, {{QStringLiteral("cmbParty"), QStringLiteral("Select valid party")}}); };
    s.headings = [](const ReportRun& run) { return Headings{QStringLiteral("Sales Summary from ") + run.periodText()}; };
    s.build = [](const ReportRun& run, ReportTable& out, QString* error) {
        SalesSummaryFilter f;
        f.from = run.from;
        f.to = run.to;
        f.party = chosenKey(run, QStringLiteral("cmbParty"), 0);
        // The uplak is for the supervisor's eyes only, whatever the box holds.
        f.uplak = run.supervisor && run.flag(QStringLiteral("chkUpLug"));
        // This restriction follows from the business type of the run; the user has no control for
        // it in this window.
        f.onlyCartingOut = run.businessType == QLatin1String("B");
        return buildSalesSummary(*run.cn, f, out, error);
    };
    return s;
}

// Like the summary, this description holds no state of its own, so the lambdas capture nothing and
// work from the run alone.
ReportDescription purchaseRegisterDef()
{
    ReportDescription s;
    s.key = QStringLiteral("rptPurcTaxRegisterGST");
    s.caption = QStringLiteral("Purchase Register");
    s.columns = {{QStringLiteral("Serial\nNo"), 1710, Lft},           {QStringLiteral("Party\nBill No"), 1215, Lft},
                 {QStringLiteral("Invoice\nDate"), 2610, Lft},        {QStringLiteral("Supplier's Name"), 1365, Lft},
                 {QStringLiteral("GSTIN/UIN of Recipient"), 1530, Lft}, {QStringLiteral("Place Of Supply"), 1665, Lft},
                 {QStringLiteral("Taxable\nAmount"), 810, Rgt},       {QStringLiteral("GST\n(%)"), 1245, Rgt},
                 {QStringLiteral("CGST\nAmount"), 1200, Rgt},         {QStringLiteral("SGST\nAmount"), 1080, Rgt},
                 {QStringLiteral("IGST\nAmount"), 1350, Rgt},         {QStringLiteral("Bill\nAmount"), 1080, Rgt}};
    // EXISTS offers only parties with at least one purchase and names each of them once; a join
    // would repeat a party for every purchase.
    s.filters = {keyedList("cmbPcode", "Party",
                           QStringLiteral("SELECT p.pname, p.pcode FROM pmast p WHERE EXISTS (SELECT 1 FROM Purc c "
                                          "WHERE c.PCode = p.pcode)")),
                 taxTypeList()};
    s.controls = {returnClassFrame(false)};
    s.keepsPeriod = false;
    s.internetCheck = false;
    // Every row opens the same kind of document, so a fixed code is enough where the sales
    // register has to look at the key.
    s.drillCode = QStringLiteral("PURC");
    s.keyPrint = {QStringLiteral("Purchase Register"), 1200, 1000};
    s.accepts = [](const ReportRun& run) {
        // An invalid start date passes this check. The boundary day itself is accepted, and the
        // day before it is the first one refused.
        if (!run.from.isValid() || run.from >= QDate(2017, 7, 1))
            return true;
        // This check shows its own message and returns only yes or no, whereas refuse hands its
        // message back to the caller.
        Ui::MsgBox(QStringLiteral("Should be greater than 01-07-2017"), Ui::Icon::Critical, Ui::Buttons::Ok,
                   QStringLiteral("GST"));
        return false;
    };
    s.refuse = [](const ReportRun& run) {
        return unlisted(run, {{QStringLiteral("cmbPcode"), QStringLiteral("Select valid party")},
                              {QStringLiteral("cmbType"), QStringLiteral("Select valid GST Type")}});
    };
    s.headings = [](const ReportRun& run) { return Headings{QStringLiteral("Purchase Register from ") + run.periodText()}; };
    s.build = [](const ReportRun& run, ReportTable& out, QString* error) {
        PurchaseRegisterFilter f;
        f.from = run.from;
        f.to = run.to;
        // A list without a chosen entry gives 0 for the supplier and -1 for the tax type, as in
        // the sales register. Unlisted text would give the same values and silently widen the
        // report, which is why refuse tests for it.
        f.supplier = chosenKey(run, QStringLiteral("cmbPcode"), 0);
        f.taxType = chosenKey(run, QStringLiteral("cmbType"), -1);
        f.returnClass = returnClassOf(run, false);
        return buildPurchaseRegister(*run.cn, f, out, error);
    };
    return s;
}

} // namespace older_reports
