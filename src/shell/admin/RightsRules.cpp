/*
 * Reads the modules and a user's rights from the database, turns tree nodes into text keys and
 * back, and holds the edited rights in memory until they are written. Loaded modules and rows go
 * into RightsDraft::prepare, the tree's states come in through store, and write replaces the
 * user's rows. One fixed column order links the queries, readRow and write, so a change to it has
 * to be made in all of them. The load functions empty their output first, so a failed connection
 * or query leaves an empty list and returns false.
 */
#include "RightsRules.h"

#include "core/routines/DataAccess.h"
#include "core/routines/Numbers.h"
#include "platform/Connection.h"
#include "platform/RowWriter.h"

#include <QSqlQuery>

namespace useradmin {

namespace {
constexpr RightCol kAllCols[] = {RightCol::Run,   RightCol::Add,   RightCol::Edit,
                                 RightCol::Delete, RightCol::Print, RightCol::Export};

// The rights columns in the order the queries below list them.
QStringList rightsColumnNames()
{
    QStringList cols;
    for (RightCol c : kAllCols)
        cols << columnName(c);
    cols << QStringLiteral("View");
    return cols;
}

// Each name goes through the dialect's ident because words such as Add and Delete are reserved in
// SQL.
QString rightsColumns(const Dialect& d)
{
    QStringList cols;
    for (const QString& c : rightsColumnNames())
        cols << d.ident(c);
    return cols.join(QStringLiteral(", "));
}

// Reads the rights from position first onwards in rightsColumnNames order: with first = 2, Run is
// at 2, Export at 7 and View at 8. Module and company stay 0 for the caller to fill in.
RightsRow readRow(const QSqlQuery& q, int first)
{
    RightsRow r;
    int i = first;
    for (RightCol c : kAllCols)
        r.set(c, FlagValue(q.value(i++)));
    r.view = FlagValue(q.value(i));
    return r;
}
} // namespace

QString columnName(RightCol col)
{
    switch (col) {
    case RightCol::Run: return QStringLiteral("Run");
    case RightCol::Add: return QStringLiteral("Add");
    case RightCol::Edit: return QStringLiteral("Edit");
    case RightCol::Delete: return QStringLiteral("Delete");
    case RightCol::Print: return QStringLiteral("Print");
    case RightCol::Export: return QStringLiteral("Export");
    }
    return QStringLiteral("Run");
}

QString rightCaption(RightCol col) { return col == RightCol::Run ? QString() : columnName(col); }

QString nodeKey(int moduleId, RightCol col)
{
    // Indexed by the enum's value, so the entries must keep the order of RightCol: Delete is 3 and
    // gives "12DelK" for module 12.
    static const char* const suffix[] = {"K", "AddK", "EditK", "DelK", "PrintK", "ExportK"};
    return QString::number(moduleId) + QLatin1String(suffix[int(col)]);
}

NodeKey parseNodeKey(const QString& key)
{
    NodeKey k;
    // In "12PrintK" the first K is the last character, so ValInt is given "12Print" and has to
    // take the digits in front; a key without a K is passed whole.
    const int k1 = key.indexOf(QLatin1Char('K'));
    k.moduleId = int(ValInt(k1 < 0 ? key : key.left(k1)));
    if (key.contains(QLatin1String("AddK")))
        k.col = RightCol::Add;
    else if (key.contains(QLatin1String("EditK")))
        k.col = RightCol::Edit;
    else if (key.contains(QLatin1String("DelK")))
        k.col = RightCol::Delete;
    else if (key.contains(QLatin1String("PrintK")))
        k.col = RightCol::Print;
    else if (key.contains(QLatin1String("ExportK")))
        k.col = RightCol::Export;
    return k;
}

bool RightsRow::get(RightCol col) const
{
    switch (col) {
    case RightCol::Run: return run;
    case RightCol::Add: return add;
    case RightCol::Edit: return edit;
    case RightCol::Delete: return del;
    case RightCol::Print: return print;
    case RightCol::Export: return exp;
    }
    return false;
}

// View has no RightCol, so set never touches it; in a draft it keeps the value copied from the
// user's row until write stores it.
void RightsRow::set(RightCol col, bool on)
{
    switch (col) {
    case RightCol::Run: run = on; break;
    case RightCol::Add: add = on; break;
    case RightCol::Edit: edit = on; break;
    case RightCol::Delete: del = on; break;
    case RightCol::Print: print = on; break;
    case RightCol::Export: exp = on; break;
    }
}

bool loadModules(Connection& cn, QList<ModuleDef>* out)
{
    out->clear();
    if (!cn.ensureOpen())
        return false;
    const Dialect& d = cn.dialect();
    bool ok = false;
    // RightsTree::build looks a parent up among the nodes already made, so a group has to come
    // before its modules; the order by ModuleId gives this where the group has the lower id.
    QSqlQuery q = cn.query(QStringLiteral("SELECT ModuleId, ParentId, ModuleName, Menu_Name, %1, AED, PE FROM tbModule "
                                          "WHERE ParentId <> 0 ORDER BY ModuleId, ParentId")
                               .arg(d.ident(QStringLiteral("Index"))),
                           {}, &ok);
    while (ok && q.next()) {
        ModuleDef m;
        m.moduleId = q.value(0).toInt();
        m.parentId = q.value(1).toInt();
        m.name = ValueText(q.value(2));
        m.menuName = ValueText(q.value(3));
        m.index = q.value(4).toInt();
        m.aed = FlagValue(q.value(5));
        m.pe = FlagValue(q.value(6));
        out->append(m);
    }
    return ok;
}

bool loadRights(Connection& cn, int userId, int coCode, QList<RightsRow>* out)
{
    out->clear();
    if (!cn.ensureOpen())
        return false;
    QString sql = QStringLiteral("SELECT ModuleId, CoCode, %1 FROM tbUserRights WHERE UserId = ?")
                      .arg(rightsColumns(cn.dialect()));
    QVariantList values{userId};
    if (coCode != kAnyCompany) {
        sql += QStringLiteral(" AND CoCode = ?");
        values << coCode;
    }
    sql += QStringLiteral(" ORDER BY ModuleId, CoCode");
    bool ok = false;
    QSqlQuery q = cn.query(sql, values, &ok);
    while (ok && q.next()) {
        RightsRow r = readRow(q, 2);
        r.moduleId = q.value(0).toInt();
        r.coCode = q.value(1).toInt();
        out->append(r);
    }
    return ok;
}

bool clearScratch(Connection& cn)
{
    if (!cn.ensureOpen())
        return false;
    // Written only when a scratch row is left: the window's opening writes
    // nothing that has not changed.
    bool ok = false;
    const QVariant left = cn.scalar(
        QStringLiteral("SELECT UserId FROM tbUserRights WHERE UserId = ?") + cn.dialect().limit(1), {kScratchUser}, &ok);
    if (!ok)
        return false;
    // An invalid value means that no row was found, which counts as success without a DELETE.
    return !left.isValid() || cn.exec(QStringLiteral("DELETE FROM tbUserRights WHERE UserId = ?"), {kScratchUser});
}

void RightsDraft::clear()
{
    m_rows.clear();
    m_modules.clear();
}

void RightsDraft::prepare(const QList<ModuleDef>& modules, const QList<RightsRow>& userRows,
                          const QList<int>& companies)
{
    clear();
    // The user's row of a module and company; without companies his first row
    // of the module.
    auto find = [&](int moduleId, int coCode) -> const RightsRow* {
        for (const RightsRow& r : userRows)
            if (r.moduleId == moduleId && (coCode == kAnyCompany || r.coCode == coCode))
                return &r;
        return nullptr;
    };
    // An empty company list becomes a single pass with kAnyCompany; two companies and three
    // modules give six rows, one company after the other.
    const QList<int> codes = companies.isEmpty() ? QList<int>{kAnyCompany} : companies;
    for (int code : codes) {
        for (const ModuleDef& m : modules) {
            const RightsRow* own = find(m.moduleId, code);
            RightsRow r = own ? *own : RightsRow();
            r.moduleId = m.moduleId;
            r.coCode = code == kAnyCompany ? 0 : code;
            m_rows.append(r);
            m_modules.insert(m.moduleId, m);
        }
    }
}

void RightsDraft::store(const QList<NodeState>& states, int coCode)
{
    for (RightsRow& r : m_rows) {
        if (coCode != kAnyCompany && r.coCode != coCode)
            continue;
        // The loop goes on after a match because one module can have several nodes, for example
        // 12K and 12AddK. A right without a node keeps its earlier value.
        for (const NodeState& s : states)
            if (s.moduleId == r.moduleId)
                r.set(s.col, s.checked);
    }
}

QList<RightsRow> RightsDraft::rows(int coCode) const
{
    QList<RightsRow> out;
    for (const RightsRow& r : m_rows)
        if (coCode == kAnyCompany || r.coCode == coCode)
            out.append(r);
    return out;
}

bool RightsDraft::write(Connection& cn, int userId) const
{
    // The old rows go first, so a module that is no longer in the draft leaves none behind. A
    // failure here or in the inserts returns false with the work half done, so the caller must not
    // commit then.
    if (!cn.exec(QStringLiteral("DELETE FROM tbUserRights WHERE UserId = ?"), {userId}))
        return false;
    bool ok = false;
    const QStringList cols =
        QStringList{QStringLiteral("UserId"), QStringLiteral("ModuleId"),   QStringLiteral("menu_Name"),
                    QStringLiteral("Index"),  QStringLiteral("ModuleName"), QStringLiteral("CoCode")}
        + rightsColumnNames();
    QSqlQuery ins = cn.prepare(RowWriter::insertSql(cn.dialect(), QStringLiteral("tbUserRights"), cols), &ok);
    for (const RightsRow& r : m_rows) {
        if (!ok)
            return false;
        const ModuleDef m = m_modules.value(r.moduleId);
        // These values follow cols one by one, with the rights in rightsColumnNames order and View
        // last; a new column needs the same place in both.
        ok = cn.run(ins, {userId, r.moduleId, m.menuName, m.index, m.name, r.coCode, int(r.run), int(r.add),
                          int(r.edit), int(r.del), int(r.print), int(r.exp), int(r.view)});
    }
    return ok;
}

} // namespace useradmin
