#pragma once
// Environment variables of the client library (PGSSLMODE, PGSERVICE ...)
// set for a test's scope.
#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QtGlobal>

#include <utility>

namespace qotest {

// Environment variables ("NAME=value") set for a scope, put back after it.
class Environment {
public:
    explicit Environment(const QByteArrayList& settings)
    {
        for (const QByteArray& s : settings) {
            const qsizetype is = s.indexOf('=');
            const QByteArray name = s.left(is);
            m_before.append(
                {name, qEnvironmentVariableIsSet(name.constData()) ? qgetenv(name.constData()) : QByteArray()});
            qputenv(name.constData(), s.mid(is + 1));
        }
    }
    ~Environment()
    {
        for (const auto& [name, value] : m_before) {
            if (value.isNull())
                qunsetenv(name.constData());
            else
                qputenv(name.constData(), value);
        }
    }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

private:
    QList<std::pair<QByteArray, QByteArray>> m_before;
};

} // namespace qotest
