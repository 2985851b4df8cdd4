// The heap as the program sets it up at start: rows made on the window's
// thread and let go on another thread (a year's copy of a list after its
// print, preview or export) leave nothing set aside for the window's thread
// to sort at its next allocation.
#include "platform/HeapSettings.h"

#include <QString>
#include <QTest>

#include <memory>
#include <thread>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

class tst_HeapSettings : public QObject {
    Q_OBJECT

private slots:
    void rowsLetGoElsewhereLeaveThisThreadNothingToSort()
    {
#if !defined(__GLIBC__)
        QSKIP("the heap's settings are those of the GNU C library");
#else
        HeapSettings::setUp();
        auto rows = std::make_unique<std::vector<QString>>();
        for (int i = 0; i < 200000; ++i)
            rows->push_back(QStringLiteral("RAM TRADERS %1").arg(i));
        std::thread([rows = std::move(rows)]() mutable { rows.reset(); }).join();
        QCOMPARE(mallinfo2().fsmblks, size_t(0));
#endif
    }
};

QTEST_MAIN(tst_HeapSettings)
#include "tst_heap_settings.moc"
