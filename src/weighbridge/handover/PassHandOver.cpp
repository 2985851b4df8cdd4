/*
 * Hands one pass to a separate program through a local database. The login and the pass are
 * flattened into a list of texts, which replaces the content of the WeightEntry table, and the
 * program is then started on its own. The functions do not call each other in that sequence: the
 * caller runs portalCheck, writes the row and starts the program, in that order.
 */
#include "PassHandOver.h"

#include "AppEnv.h"
#include "Connection.h"
#include "company/PortalLogin.h"
#include "schema/Schema.h"

#include <QFileInfo>
#include <QProcess>

namespace handover {

QString consignee(const PassData& p)
{
    // A cash party's name takes the place of the party. Party A, village B and material Sand give
    // "A-B-Sand"; without a village, "A-Sand".
    QString s = p.cashParty.isEmpty() ? p.party : p.cashParty;
    if (!p.village.isEmpty())
        s += QStringLiteral("-") + p.village;
    return s + QStringLiteral("-") + p.material;
}

QStringList rowValues(const PortalLogin& login, const PassData& p, const QString& kind)
{
    // An older plain-text password is encrypted on its way out too.
    const QString password = StoredPortalPassword(PortalPassword(login.password));
    // The 22 values are matched to the columns of WeightEntry by position alone, so a change of
    // order or number here must go with the same change in the schema.
    return {login.link,    login.login,   password,   login.mobile,  QStringLiteral("NORMAL"), p.passTons,
            p.truck,       p.vhlType,     p.km,       p.driver,      p.licNo,                  p.transporter,
            p.sspRange,    p.sspNo,       p.district, p.taluka,      p.village,                consignee(p),
            p.partyMobile, QString(),     QStringLiteral("1"),       kind};
}

QString portalCheck(const PortalLogin& login, bool inward)
{
    // The first failure wins and an empty result means the login is complete. The inward flag
    // changes only the wording for the mobile number.
    if (login.link.isEmpty())
        return QStringLiteral("Invalid Link address");
    if (login.login.isEmpty())
        return QStringLiteral("Invalid Web Login");
    if (PortalPassword(login.password).isEmpty())
        return QStringLiteral("Invalid Web Login Password");
    if (login.mobile.isEmpty())
        return inward ? QStringLiteral("Invalid Link MobileNo") : QStringLiteral("Invalid Register Mobile No");
    return {};
}

QString royaltyDbPath() { return AppEnv::path(QStringLiteral("Royalty.db")); }

bool royaltyDbExists() { return QFileInfo(royaltyDbPath()).isFile(); }

QString royaltyDbMissingMessage() { return QStringLiteral("Royalty.db Not Found..."); }

bool writeWeightEntry(const QStringList& values, QString* error)
{
    const schema::Table* t = schema::find(schema::Db::Royalty, QStringLiteral("WeightEntry"));
    // Checked before the database is opened, since the loop below pairs values with columns by
    // index.
    if (!t || int(t->cols.size()) != values.size()) {
        if (error)
            *error = QStringLiteral("WeightEntry: wrong number of values");
        return false;
    }
    Connection cn;
    ConnectionParams p;
    p.database = royaltyDbPath();
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!cn.open(p))
        return fail(cn.errorText());
    QString why;
    if (!schema::create(cn, schema::Db::Royalty, &why))
        return fail(why);
    QStringList cols, marks;
    QVariantList binds;
    for (size_t i = 0; i < t->cols.size(); ++i) {
        cols << QLatin1String(t->cols[i].name);
        marks << QStringLiteral("?");
        binds << values.at(int(i));
    }
    // Delete and insert share one transaction, so a reader does not find the table empty between
    // them, and the former row goes only with the commit.
    TransactionGuard tx(cn);
    if (!tx.ok() || !cn.exec(QStringLiteral("DELETE FROM WeightEntry")) ||
        !cn.exec(QStringLiteral("INSERT INTO WeightEntry (%1) VALUES (%2)")
                     .arg(cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                 binds) ||
        !tx.commit())
        return fail(cn.errorText());
    return true;
}

bool startPassProgram(QString* error)
{
    const QString cmd =
        AppEnv::registry()->value(QStringLiteral("Programs/OnlinePass")).toString().trimmed();
    // Splitting respects double quotes, so a quoted path with blanks stays one part; the rest
    // become arguments. A blank setting gives no parts.
    QStringList parts = QProcess::splitCommand(cmd);
    const QString notStarted = QStringLiteral("Online Pass Program Not Found...");
    if (parts.isEmpty()) {
        if (error)
            *error = notStarted;
        return false;
    }
    const QString program = parts.takeFirst();
    // Started detached, the program runs on after this one closes. True means only that it
    // started, not that it handled the pass.
    if (!QProcess::startDetached(program, parts, AppEnv::home())) {
        if (error)
            *error = notStarted;
        return false;
    }
    return true;
}

} // namespace handover
