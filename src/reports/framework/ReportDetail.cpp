#include "ReportDetail.h"

#include "RenderThread.h"

#include "core/LoginState.h"
#include "platform/Connection.h"
#include "platform/grid/GridModel.h"

#include <QElapsedTimer>

#include <algorithm>

namespace reports {

namespace {

// What the window is told while the rows are made: the rows made so far (a
// few times a second), and the builder's percent where it tells one.
class DetailProgress {
public:
    explicit DetailProgress(work::Progress& p) : m_p(p) { m_p.step(m_step); }
    void rows(qint64 made)
    {
        if (m_told.isValid() && m_told.elapsed() < 200)
            return;
        m_told.start();
        m_step = detailStep(made);
        tell();
    }
    void percent(int percent)
    {
        m_percent = std::clamp(percent, 0, 100);
        tell();
    }

private:
    // Told from the thread that makes the rows, which may be one beside
    // the work's own (Connection::forEachRowByNumberBeside): the work's
    // progress is that thread's while it tells.
    void tell()
    {
        const work::Progress::Here here(&m_p);
        m_p.tell(m_step, std::max(m_percent, 0), m_percent < 0 ? 0 : 100);
    }

    work::Progress& m_p;
    QString m_step = detailStep();
    QElapsedTimer m_told;
    int m_percent = -1;
};

} // namespace

ValuesPlanned::ValuesPlanned(Connection* cn) : m_cn(cn && cn->isOpen() && cn->dialect().isPg() ? cn : nullptr)
{
    if (m_cn && !m_cn->exec(QStringLiteral("SET plan_cache_mode = force_custom_plan")))
        m_cn = nullptr;
}

ValuesPlanned::~ValuesPlanned()
{
    if (m_cn)
        m_cn->exec(QStringLiteral("RESET plan_cache_mode"));
}

QString detailStep(qint64 rows)
{
    const QString step = QStringLiteral("Making the report");
    return rows > 0 ? step + QStringLiteral(": %1 rows").arg(rows) : step;
}

bool readDetail(work::LongWork& work, const Builder& build, const ReportRun& asked, bool localData, int columns,
                std::shared_ptr<GridModel> rows, std::function<void(DetailRead& read)> then,
                const std::function<void(Connection&)>& beside, const QString& designKey)
{
    auto read = std::make_shared<DetailRead>();
    read->table = ReportTable(columns);
    // What the worker reads on the connection it is given.
    const auto readOn = [read, rows, build, asked, beside](Connection& cn, work::Progress& p) {
        DetailProgress told(p);
        ReportRun run = asked;
        run.cn = &cn;
        run.progress = [&told](int percent) { told.percent(percent); };
        {
            const ValuesPlanned planned(&cn);
            // The rows go into the grid on a thread of their own while the
            // builder makes the next; the rows of a run cancelled go nowhere.
            RenderThread renderer(*rows, [&p] { return p.cancelled(); });
            renderer.follow(read->table, [&told](const ReportTable& t) { told.rows(t.made()); });
            read->ok = build(run, read->table, &read->error);
            read->table.flush();
            renderer.finish();
            if (!p.cancelled())
                read->longest = renderer.longestTexts();
        }
        if (p.cancelled())
            return;
        if (beside)
            beside(cn);
    };
    // Told on the window's thread by the work itself, so `work` is there.
    work::LongWork* const w = &work;
    auto ended = [read, w, then = std::move(then)](work::LongWork::Outcome outcome) {
        const bool localNotOpened = read->outcome == work::LongWork::Outcome::NoConnection;
        read->outcome = outcome;
        if (outcome == work::LongWork::Outcome::NoConnection)
            read->error = w->error().desc;
        else if (localNotOpened && outcome == work::LongWork::Outcome::Done)
            read->outcome = work::LongWork::Outcome::NoConnection; // its error kept
        if (then)
            then(*read);
    };
    if (!localData)
        return work.start(
            [readOn, read, designKey](work::Progress& p) {
                readOn(CnYear(), p);
                if (!designKey.isEmpty() && !p.cancelled())
                    read->design = report_output::readGridLayout(CnYear(), designKey);
            },
            std::move(ended));
    // The local file, on a connection of the work's own; the design on one
    // to the year's database.
    const ConnectionParams local = CnLocal().params();
    const ConnectionParams year = designKey.isEmpty() ? ConnectionParams() : CnYear().params();
    return work.startWithoutDatabase(
        [readOn, read, local, year, designKey](work::Progress& p) {
            Connection cn;
            cn.setWorkStop(&p.stop());
            if (!cn.open(local)) {
                read->error = cn.errorText();
                read->outcome = work::LongWork::Outcome::NoConnection;
                return;
            }
            work::LongWork::opened(cn);
            readOn(cn, p);
            if (designKey.isEmpty() || p.cancelled())
                return;
            Connection yearCn;
            yearCn.setWorkStop(&p.stop());
            if (!yearCn.open(year)) {
                read->design = report_output::GridLayoutRead{};
                read->design->error = yearCn.errorText();
                return;
            }
            work::LongWork::opened(yearCn);
            read->design = report_output::readGridLayout(yearCn, designKey);
        },
        std::move(ended));
}

} // namespace reports
