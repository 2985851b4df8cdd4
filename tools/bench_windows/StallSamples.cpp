// Where the window's thread is while it does not turn to its events: with
// QO_BENCH_STALL_MS set, a thread of its own looks every 5 ms at a 5 ms
// timer of the window's thread and, while a LongestWait lives (from a press
// to the end of its work) and the timer's last tick is older than that many
// ms, takes the window thread's stack (SIGPROF, whose handler records it).
// At the program's end the stacks go to QO_BENCH_STALL_FILE (default
// /tmp/stalls.txt): "sample T" (T: the tick the stall began after, so that
// the samples of one stall share it) and one "module offset" line a frame,
// read with `addr2line -f -C -e module offset`. A machine so loaded that
// the watching thread itself is not run takes fewer samples than the stall
// lasted.
#include <QCoreApplication>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <execinfo.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {
constexpr int kFrames = 48, kSamples = 20000;
struct Sample {
    long long atMs;
    int frames;
    void* pc[kFrames];
};
Sample* g_samples = nullptr;
std::atomic<int> g_count{0};
std::atomic<long long> g_beat{0};
std::atomic<long long> g_sampleAt{0};
std::atomic<int> g_armed{0};

long long nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void onSignal(int)
{
    const int i = g_count.fetch_add(1);
    if (i >= kSamples)
        return;
    g_samples[i].atMs = g_sampleAt.load();
    g_samples[i].frames = backtrace(g_samples[i].pc, kFrames);
}

struct Sampler {
    std::atomic<bool> stop{false};
    std::thread watch;
    ~Sampler()
    {
        stop = true;
        if (watch.joinable())
            watch.join();
        const char* file = std::getenv("QO_BENCH_STALL_FILE");
        FILE* out = std::fopen(file ? file : "/tmp/stalls.txt", "w");
        if (!out)
            return;
        const int n = std::min(g_count.load(), kSamples);
        for (int i = 0; i < n; ++i) {
            std::fprintf(out, "sample %lld\n", g_samples[i].atMs);
            for (int f = 0; f < g_samples[i].frames; ++f) {
                Dl_info info{};
                if (dladdr(g_samples[i].pc[f], &info) && info.dli_fname)
                    std::fprintf(out, "  %s 0x%lx\n", info.dli_fname,
                                 (unsigned long)((char*)g_samples[i].pc[f] - (char*)info.dli_fbase) - (f ? 1 : 0));
                else
                    std::fprintf(out, "  ? %p\n", g_samples[i].pc[f]);
            }
        }
        std::fclose(out);
    }
};
Sampler* g_sampler = nullptr;
} // namespace

void startStallSamples()
{
    const char* ms = std::getenv("QO_BENCH_STALL_MS");
    if (!ms)
        return;
    const long long limit = std::atoll(ms);
    g_samples = new Sample[kSamples];
    void* warm[4];
    backtrace(warm, 4);
    struct sigaction sa{};
    sa.sa_handler = onSignal;
    sa.sa_flags = SA_RESTART;
    sigaction(SIGPROF, &sa, nullptr);
    const pid_t tid = pid_t(syscall(SYS_gettid));
    auto* beat = new QTimer(QCoreApplication::instance());
    QObject::connect(beat, &QTimer::timeout, [] { g_beat = nowMs(); });
    beat->start(5);
    g_beat = nowMs();
    g_sampler = new Sampler;
    g_sampler->watch = std::thread([limit, tid] {
        while (!g_sampler->stop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            const long long beatAt = g_beat.load();
            if (g_armed.load() > 0 && nowMs() - beatAt > limit) {
                g_sampleAt = beatAt;
                syscall(SYS_tgkill, getpid(), tid, SIGPROF);
            }
        }
    });
    std::atexit([] { delete g_sampler; });
}

void armStallSamples(bool on) { g_armed += on ? 1 : -1; }
