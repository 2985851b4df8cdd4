/*
 * Settles which main database a station works on. ReadDataIni goes by the name in Data.Ini, then
 * by the one in Server.ini, and at last asks the clerk and keeps the answer through WriteDataIni,
 * so that the next start finds it.
 */
#include "DataIni.h"

#include "AppEnv.h"
#include "Ui.h"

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
    // Takes the first comma-separated item without its quotes: a line "Data",x gives Data.
    return line.section(QLatin1Char(','), 0, 0).trimmed().remove(QLatin1Char('"'));
}

bool WriteDataIni(const QString& name)
{
    QFile f(iniPath());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    QTextStream out(&f);
    out << name << '\n';
    return true;
}

QString ReadDataIni()
{
    // A station of a server site may name the site's database in Server.ini
    // instead.
    const AppEnv::ServerSettings server = AppEnv::serverSettings();
    // The name from Server.ini is returned without being written to Data.Ini.
    if (PeekDataIni().isEmpty() && server.driver == QLatin1String("QPSQL") && !server.database.isEmpty())
        return server.database;
    if (!QFile::exists(iniPath())) {
        QFile f(iniPath());
        f.open(QIODevice::WriteOnly); // created empty first
    }
    QString name = PeekDataIni();
    if (!name.isEmpty())
        return name;
    while (name.isEmpty())
        name = Ui::InputBox(QStringLiteral("Enter your Database Name : "), QStringLiteral("Data")).text.trimmed();
    WriteDataIni(name);
    return name;
}
