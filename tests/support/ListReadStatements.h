#pragma once
// The statements the lists read while their windows answer (GridFeed) run
// on their own connections, kept while one of these lives: those whose text
// `wanted` picks, each once with its values, for a test that checks how the
// engine serves them (QueryPlans.h).
#include "platform/Connection.h"
#include "platform/grid/GridFeed.h"

#include <QMutex>
#include <QString>
#include <QVariantList>

#include <functional>
#include <map>
#include <memory>

namespace qotest {

class ListReadStatements {
public:
    explicit ListReadStatements(std::function<bool(const QString& sql)> wanted) : m_kept(std::make_shared<Kept>())
    {
        GridFeed::setConnectionObserver([kept = m_kept, wanted = std::move(wanted)](Connection& c) {
            c.setStatementObserver([kept, wanted](const QString& sql, const QVariantList& values) {
                if (!wanted(sql))
                    return;
                const QMutexLocker hold(&kept->lock);
                kept->statements.emplace(sql, values);
            });
        });
    }
    ~ListReadStatements() { GridFeed::setConnectionObserver({}); }
    ListReadStatements(const ListReadStatements&) = delete;
    ListReadStatements& operator=(const ListReadStatements&) = delete;

    std::map<QString, QVariantList> statements() const
    {
        const QMutexLocker hold(&m_kept->lock);
        return m_kept->statements;
    }

private:
    // Shared with the reads' connections, which may outlive this.
    struct Kept {
        QMutex lock;
        std::map<QString, QVariantList> statements;
    };
    std::shared_ptr<Kept> m_kept;
};

} // namespace qotest
