#include "DataIni.h"

#include "platform/AppEnv.h"
#include "platform/PrivateFiles.h"
#include "platform/Ui.h"

#include <QFile>
#include <QTextStream>

static QString iniPath() { return AppEnv::path(QStringLiteral("Data.Ini")); }

QString PeekDataIni()
{
    QFile f(iniPath());
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&f);
    const QString line = in.readLine();
    return line.section(QLatin1Char(','), 0, 0).trimmed().remove(QLatin1Char('"'));
}

bool WriteDataIni(const QString& name)
{
    QFile f(iniPath());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    QTextStream out(&f);
    out << name << '\n';
    return PrivateFiles::ownerOnly(f.fileName());
}

QString DefaultDatabaseName() { return QStringLiteral("QuarryOffice"); }

QString ReadDataIni()
{
    // A station of a server site without Data.Ini looks for the site's
    // database: the one Server.ini names, else the default name. A server
    // that does not answer leads to the offline question, not to a prompt.
    const AppEnv::ServerSettings server = AppEnv::serverSettings();
    if (PeekDataIni().isEmpty() && server.driver == QLatin1String("QPSQL"))
        return server.database.isEmpty() ? DefaultDatabaseName() : server.database;
    if (!QFile::exists(iniPath())) {
        QFile f(iniPath());
        f.open(QIODevice::WriteOnly); // created empty first
    }
    QString name = PeekDataIni();
    if (!name.isEmpty())
        return name;
    // An empty answer asks again; Cancel gives up asking (the caller ends).
    while (name.isEmpty()) {
        const Ui::InputResult answer = Ui::InputBox(QStringLiteral("Enter your Database Name : "), QStringLiteral("Data"));
        if (!answer.accepted)
            return {};
        name = answer.text.trimmed();
    }
    WriteDataIni(name);
    return name;
}
