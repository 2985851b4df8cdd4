#include "OlderSalesRegister.h"

#include "core/routines/Dates.h"
#include "platform/Connection.h"
#include "platform/grid/GridAlign.h"
#include "reports/framework/ReportBuilders.h"

#include <QHash>
#include <QLocale>
#include <QSqlQuery>
#include <functional>
#include <utility>
#include <vector>

namespace older_reports {

using namespace reports;

namespace {

constexpr int kSaleSlots = 5, kNoteSlots = 7;
enum { RColBill, RColDate, RColParty, RColGstNo, RColAmount, RColRound };

struct Rate {
    QString name;
    Decimal halfP, igstP;
};

struct TaxType {
    QString name;
    bool taxed = false;
};

struct Slot {
    Decimal taxable, first, second; // vaton, vata (SGST or IGST), avata (CGST)
};

struct Bill {
    qint64 id = 0;
    QString invno, party, gstNo, remark;
    QDate date;
    int acType = 0, type = 0;
    Decimal amount, round, sgst, cgst, igst, taxable;
    std::vector<Slot> taxSlots;
};

QString money1(const Decimal& d) { return d.toString(1); }

bool readRates(Connection& cn, QList<Rate>* rates)
{
    return cn.forEachRow(QStringLiteral("SELECT TaxName, Tax_P1, GST_P FROM GstTax ORDER BY SrNo"), {}, [&](const QSqlQuery& q) {
        rates->append({q.value(0).toString(), Decimal::fromVariant(q.value(1)), Decimal::fromVariant(q.value(2))});
        return true;
    });
}

bool readTypes(Connection& cn, QHash<int, TaxType>* types)
{
    return cn.forEachRow(QStringLiteral("SELECT Type, Tname, vatyn, cstyn FROM GstType ORDER BY ID"), {}, [&](const QSqlQuery& q) {
        const int type = q.value(0).toInt();
        if (!types->contains(type)) // the first row of a type, as a look-up finds it
            types->insert(type, {q.value(1).toString(), q.value(2).toInt() != 0 || q.value(3).toInt() != 0});
        return true;
    });
}

QString slotColumns(int slotCount)
{
    QString s;
    for (int n = 1; n <= slotCount; ++n)
        s += QStringLiteral(", s.vaton%1, s.vata%1, s.avata%1").arg(n);
    return s;
}

// The documents of one book (Sale or crnt) over the period, limited by the
// filter (the tax type only when asked), with the columns the register
// reads: the book's own condition, its remark. Their parties are named from
// the master read once (partiesOf).
SqlCond documentsQuery(const SalesRegisterFilter& f, const QString& table, const SqlCond& own, const QString& remark,
                       int slotCount, bool byType)
{
    SqlCond where = own && SqlCond(QStringLiteral("s.Date BETWEEN ? AND ?"), {DateToDb(f.from), DateToDb(f.to)});
    if (f.party != 0)
        where = where && SqlCond(QStringLiteral("s.Pcode = ?"), {f.party});
    if (f.salesAccount != 0)
        where = where && SqlCond(QStringLiteral("s.PCodeC = ?"), {f.salesAccount});
    if (byType && f.taxType >= 0)
        where = where && SqlCond(QStringLiteral("s.Type = ?"), {f.taxType});
    where = where && returnClassCondition(f.returnClass, QStringLiteral("s.Pcode"), QStringLiteral("s.Amount"));
    const QString columns = QStringLiteral("SELECT s.Id, s.Invno, s.Date, s.Pcode, s.Amount, s.Round, s.SGST_A, "
                                           "s.CGST_A, s.IGST_A, s.VatOn, s.Type, ")
                            + remark + slotColumns(slotCount);
    return SqlCond(columns + QStringLiteral(" FROM ") + table + QStringLiteral(" s") + where.where()
                       + QStringLiteral(" ORDER BY s.Date, s.Invno, s.Id"),
                   where.values);
}

// The credit notes: every one of the period, of any tax type, whose party
// the master holds.
SqlCond notesQuery(const SalesRegisterFilter& f)
{
    return documentsQuery(f, QStringLiteral("crnt"),
                          SqlCond(QStringLiteral("EXISTS (SELECT 1 FROM pmast g WHERE g.pcode = s.Pcode)")),
                          QStringLiteral("''"), kNoteSlots, false);
}

// Each document handed on as it is read, a day's in the numbers' order: a
// year of bills is not held. `each` runs beside the reading, on a thread of
// its own (Connection::forEachRowByNumberBeside): it uses no connection.
// The parties' names, GST numbers and account types, read once.
enum { PartyName, PartyGstNo, PartyAcType };
bool partiesOf(Connection& cn, KeyedNames* parties)
{
    return parties->read(cn, QStringLiteral("SELECT pcode, pname, GSTNo, actype FROM pmast"), 3);
}

bool readBills(Connection& cn, const SqlCond& q, int slotCount, const KeyedNames& parties,
               const std::function<void(const Bill& b)>& each)
{
    // One bill's room kept from row to row.
    Bill b;
    b.taxSlots.resize(size_t(slotCount));
    return cn.forEachRowByNumberBeside(q.sql, q.values, {2, 1, 0}, [&](const Connection::HeldValues& r) {
        b.id = r.value(0).toLongLong();
        b.invno = r.value(1).toString();
        b.date = DateFromDb(r.value(2));
        const QVariant party = r.value(3);
        b.party = parties.text(party, PartyName);
        b.gstNo = parties.text(party, PartyGstNo);
        b.acType = parties.text(party, PartyAcType).toInt();
        b.amount = Decimal::fromVariant(r.value(4));
        b.round = Decimal::fromVariant(r.value(5));
        b.sgst = Decimal::fromVariant(r.value(6));
        b.cgst = Decimal::fromVariant(r.value(7));
        b.igst = Decimal::fromVariant(r.value(8));
        b.taxable = Decimal::fromVariant(r.value(9));
        b.type = r.value(10).toInt();
        b.remark = r.value(11).toString();
        for (int n = 0; n < slotCount; ++n)
            b.taxSlots[size_t(n)] = {Decimal::fromVariant(r.value(12 + 3 * n)),
                                     Decimal::fromVariant(r.value(13 + 3 * n)),
                                     Decimal::fromVariant(r.value(14 + 3 * n))};
        each(b);
        return true;
    });
}

QString monthLabel(const QDate& d) { return QLocale::c().monthName(d.month()) + QLatin1Char(' ') + QString::number(d.year()); }

// The register's columns and where each bill's figures go in them.
class Layout {
public:
    Layout(const QList<Rate>& rates, const QHash<int, TaxType>& types) : m_types(types)
    {
        const int L = GridAlign::LeftCentre, R = GridAlign::RightCentre, RT = 6; // RT: right, top
        m_cols = {{QStringLiteral("Bill No"), 600, L},    {QStringLiteral("Date"), 525, L},
                  {QStringLiteral("Party Name"), 1020, L}, {QStringLiteral("GST No"), 705, L},
                  {QStringLiteral("Bill Amount"), 960, R}, {QStringLiteral("Round"), 645, R}};
        for (const Rate& r : rates) {
            m_rateCol << column(r.name, 1200, RT);
            m_cols << Column{QStringLiteral("SGST ") + money1(r.halfP) + QLatin1Char('%'), 1000, RT}
                   << Column{QStringLiteral("CGST ") + money1(r.halfP) + QLatin1Char('%'), 1100, RT}
                   << Column{QStringLiteral("IGST ") + money1(r.igstP) + QLatin1Char('%'), 1100, RT};
        }
        m_cols << Column{QStringLiteral("Cess"), 1100, RT};
    }

    // The column of an untaxed type's taxable amount, added at the right
    // end when first needed; -1 for a taxed or an unknown type.
    int typeColumn(int type)
    {
        const auto t = m_types.constFind(type);
        if (t == m_types.cend() || t->taxed)
            return -1;
        return column(t->name, 1200, GridAlign::RightCentre);
    }

    // Where each figure of the bill goes: (column, amount) pairs, in room
    // kept from bill to bill.
    const std::vector<std::pair<int, Decimal>>& place(const Bill& b)
    {
        std::vector<std::pair<int, Decimal>>& out = m_placed;
        out.clear();
        const Decimal zero;
        if (b.sgst + b.cgst > zero || b.igst > zero) {
            const bool intra = b.sgst + b.cgst > zero;
            for (int m = 0; m < m_rateCol.size() && m < int(b.taxSlots.size()); ++m) {
                const Slot& s = b.taxSlots[size_t(m)];
                const int col = m_rateCol[m];
                if (s.taxable > zero) {
                    out.emplace_back(col, s.taxable);
                    if (s.first > zero)
                        out.emplace_back(col + (intra ? 1 : 3), s.first);
                }
                if (intra && s.second > zero)
                    out.emplace_back(col + 2, s.second);
            }
        } else if (const int col = typeColumn(b.type); col >= 0) {
            out.emplace_back(col, b.taxable);
        }
        return out;
    }
    // A bill without a tax type places nothing.
    const std::vector<std::pair<int, Decimal>>& nothing()
    {
        m_placed.clear();
        return m_placed;
    }

    const QList<Column>& columns() const { return m_cols; }
    // The columns there may be once every tax type is met: the untaxed
    // types' names not among the columns yet.
    int mostColumns() const
    {
        QSet<QString> names;
        for (const TaxType& t : m_types)
            if (!t.taxed)
                names.insert(t.name);
        for (int c = kRegisterFixedCols; c < m_cols.size(); ++c)
            names.remove(m_cols[c].caption);
        return int(m_cols.size() + names.size());
    }

private:
    // The first column of that caption from the rate columns on; made when none.
    int column(const QString& caption, int width, int align)
    {
        for (int c = kRegisterFixedCols; c < m_cols.size(); ++c)
            if (m_cols[c].caption == caption)
                return c;
        m_cols << Column{caption, width, align};
        return int(m_cols.size()) - 1;
    }

    QHash<int, TaxType> m_types;
    QList<Column> m_cols;
    QList<int> m_rateCol;
    std::vector<std::pair<int, Decimal>> m_placed;
};

// Writes the rows of one register (bills or credit notes) with its month and
// grand totals into both tables.
class RegisterWriter {
public:
    RegisterWriter(ReportTable& detail, SalesRegisterExtra& extra, int columns)
        : m_detail(detail), m_extra(extra), m_cols(columns), m_month(size_t(columns)), m_grand(size_t(columns))
    {
    }

    void bill(const Bill& b, const std::vector<std::pair<int, Decimal>>& figures, qint64 key, const QString& partyText,
              const QString& monthHeading)
    {
        const int month = b.date.year() * 12 + b.date.month();
        if (!m_any || month != m_monthNo) {
            closeMonth();
            m_label = monthLabel(b.date);
            m_monthNo = month;
            m_detail.heading(RColParty, monthHeading + m_label, colours::blue());
        }
        m_any = true;
        ReportRow& r = m_detail.detail(key);
        r.cells[RColBill] = Cell::of(b.invno);
        r.cells[RColDate] = Cell::date(b.date);
        r.cells[RColParty] = Cell::of(partyText);
        r.cells[RColGstNo] = Cell::of(b.gstNo);
        add(r, RColAmount, b.amount);
        add(r, RColRound, b.round);
        for (const auto& [col, amount] : figures)
            add(r, col, amount);
    }

    // Closes the last month and writes the grand totals.
    void finish()
    {
        closeMonth();
        total(QStringLiteral("Grand Total"), m_grand, colours::red(), RowKind::Total);
    }

    bool any() const { return m_any; }
    const std::vector<Decimal>& grand() const { return m_grand; }

private:
    void add(ReportRow& r, int col, const Decimal& v)
    {
        r.cells[size_t(col)] = Cell::money(r.cells[size_t(col)].value() + v);
        m_month[size_t(col)] += v;
        m_grand[size_t(col)] += v;
    }

    void closeMonth()
    {
        if (!m_any)
            return;
        total(QStringLiteral("Monthly total of ") + m_label, m_month, colours::blue(), RowKind::Subtotal, m_label);
        std::fill(m_month.begin(), m_month.end(), Decimal());
    }

    void total(const QString& caption, const std::vector<Decimal>& sums, const QColor& colour, RowKind kind,
               const QString& summaryCaption = QString())
    {
        ReportRow& d = m_detail.total(RColParty, caption, colour, kind == RowKind::Total, 0, -1, kind);
        for (int c = RColAmount; c < m_cols; ++c)
            d.cells[size_t(c)] = Cell::money(sums[size_t(c)]);
        ReportRow& s = m_extra.summary.total(0, summaryCaption.isEmpty() ? caption : summaryCaption, colour,
                                             kind == RowKind::Total, 0, -1, kind);
        for (int c = RColAmount; c < m_cols; ++c)
            s.cells[size_t(c - 3)] = Cell::money(sums[size_t(c)]);
    }

    ReportTable& m_detail;
    SalesRegisterExtra& m_extra;
    int m_cols;
    std::vector<Decimal> m_month, m_grand;
    QString m_label;
    int m_monthNo = 0;
    bool m_any = false;
};

} // namespace

SqlCond salesRegisterQuery(const SalesRegisterFilter& f)
{
    return documentsQuery(f, QStringLiteral("Sale"), SqlCond(QStringLiteral("s.dbc = 'SALE'")), QStringLiteral("s.Rmk"),
                          kSaleSlots, true);
}

bool buildSalesRegister(Connection& cn, const SalesRegisterFilter& f, ReportTable& detail, SalesRegisterExtra* extra,
                        QString* error)
{
    const auto failed = [&] {
        if (error)
            *error = cn.errorText();
        return false;
    };
    QList<Rate> rates;
    QHash<int, TaxType> types;
    KeyedNames parties;
    if (!readRates(cn, &rates) || !readTypes(cn, &types) || !partiesOf(cn, &parties))
        return failed();
    // The period is read once: an untaxed type's column is added at the
    // right end when its first document is met, the rows written as they are
    // read. The tables are laid out for every column there may be; those no
    // document earned are left off at the end (their cells empty but in the
    // totals, which are made again then).
    Layout layout(rates, types);
    const int most = layout.mostColumns();
    const auto summaryColumns = [](const QList<Column>& cols) {
        QList<Column> out{{QStringLiteral("Month"), 1335, GridAlign::LeftCentre},
                          {QStringLiteral("Bill Amount"), 1185, GridAlign::RightCentre},
                          {QStringLiteral("Round"), 1095, GridAlign::RightCentre}};
        for (int c = kRegisterFixedCols; c < cols.size(); ++c)
            out << Column{cols[c].caption, 1200, GridAlign::RightCentre};
        return out;
    };
    const auto laidOut = [&] {
        QList<Column> cols = layout.columns();
        while (cols.size() < most)
            cols << Column{QString(), 1200, GridAlign::RightCentre};
        return cols;
    };
    const int n = most;
    detail.setMadeColumns(laidOut());
    extra->summary = ReportTable(n - 3);
    extra->summary.setMadeColumns(summaryColumns(laidOut()));
    // The columns as the documents earned them, once every one is read.
    const auto earned = [&] {
        const QList<Column>& cols = layout.columns();
        extra->columns = cols;
        detail.setMadeColumns(cols);
        extra->summaryColumns = summaryColumns(cols);
        extra->summary.setMadeColumns(extra->summaryColumns);
        return int(cols.size());
    };
    extra->hiddenColumns.clear();
    extra->hiddenSummaryColumns.clear();
    extra->untypedBills.clear();

    RegisterWriter sales(detail, *extra, n);
    if (!readBills(cn, salesRegisterQuery(f), kSaleSlots, parties, [&](const Bill& b) {
            const QString party = b.acType == 10 ? QStringLiteral("Cash : ") + b.remark : b.party;
            // A bill without a tax type is listed with its amounts and named to
            // the user; the register goes on to its end.
            if (b.type <= 0)
                extra->untypedBills << b.invno;
            sales.bill(b, b.type > 0 ? layout.place(b) : layout.nothing(), b.id, party, QStringLiteral("Month : "));
        }))
        return failed();
    if (sales.any())
        sales.finish();
    if (!f.returns) {
        const int shown = earned();
        if (sales.any())
            for (int c = RColAmount; c < shown; ++c)
                if (sales.grand()[size_t(c)].isZero()) {
                    extra->hiddenColumns.insert(c);
                    extra->hiddenSummaryColumns.insert(c - 3);
                }
        return true;
    }

    ReportTable& shown = f.summaryView ? extra->summary : detail;
    const int captionCol = f.summaryView ? 0 : RColParty;
    shown.add(RowKind::Detail);
    ReportRow& heading = shown.add(RowKind::Heading);
    heading.cells[size_t(captionCol)] = Cell::of(QStringLiteral("Sales Return"));
    heading.colour = colours::red();
    heading.bold = true;
    RegisterWriter returns(detail, *extra, n);
    // A credit note's row carries its id negated: the drill-down tells the
    // two books apart by it.
    if (!readBills(cn, notesQuery(f), kNoteSlots, parties, [&](const Bill& b) {
            returns.bill(b, layout.place(b), -b.id, b.party, QStringLiteral("MONTH : "));
        }))
        return failed();
    returns.finish();
    ReportRow& net = shown.add(RowKind::Total);
    net.cells[size_t(captionCol)] = Cell::of(QStringLiteral("Net Sales"));
    net.styles.push_back({captionCol, colours::red(), {}, true});
    const int earnedColumns = earned();
    for (int c = RColAmount; c < earnedColumns; ++c) {
        const Decimal diff = sales.grand()[size_t(c)] - returns.grand()[size_t(c)];
        if (diff.isZero()) {
            extra->hiddenColumns.insert(c);
            extra->hiddenSummaryColumns.insert(c - 3);
        } else {
            net.cells[size_t(f.summaryView ? c - 3 : c)] = Cell::money(diff);
        }
    }
    return true;
}

} // namespace older_reports
