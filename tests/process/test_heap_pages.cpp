#include "command_memory.h"
#include "process/heap_pages.h"

#include <QTest>

#include <latch>
#include <malloc.h>
#include <thread>
#include <vector>

class HeapPagesTest : public QObject {
    Q_OBJECT
private slots:
    void threadHeapsGrowInLargeSteps();
    void threadHeapsGiveFreedMemoryBack();
};

// Threads allocating at the same time, some in heaps of their own, grow the
// heaps by tens of megabytes, not by the megabyte each holds.
void HeapPagesTest::threadHeapsGrowInLargeSteps()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the sanitizer's allocator stands in for glibc's");
#endif
    const LargeHeapSteps steps;
    const std::size_t before = mallinfo2().arena;
    // Five parties: the four threads and this one, so the reading below waits until the last block
    // is allocated.
    std::latch allAllocated(5);
    std::latch measured(1);
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&allAllocated, &measured] {
            // Four threads with 1,000 blocks of 1,000 bytes ask for about 4 MB together, far below
            // the 64 MB of growth expected.
            std::vector<std::vector<char>> blocks(1'000);
            for (std::vector<char> &block : blocks)
                block.resize(1'000);
            allAllocated.count_down();
            measured.wait(); // each holds its memory until the heaps are measured
        });
    allAllocated.arrive_and_wait();
    const std::size_t during = mallinfo2().arena;
    measured.count_down();
    // The threads are joined before the check, since a failed QVERIFY2 returns at once and
    // destroying a thread that is still joinable ends the program.
    for (std::thread &thread : threads)
        thread.join();
    QVERIFY2(during - before >= std::size_t(64) << 20,
             qPrintable(QStringLiteral("grew by %1 bytes").arg(during - before)));
}

// Memory a thread took in large steps and freed once they are over leaves its
// heap, all but a little; a heap would otherwise keep 64 MB free at its top.
void HeapPagesTest::threadHeapsGiveFreedMemoryBack()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the sanitizer's allocator stands in for glibc's");
#endif
    // Set before the first reading, so that the growth and the release are both measured under it.
    keepHeapTopsSmall();
    const std::size_t before = mallinfo2().arena;
    const std::size_t during = heapsWhileCommandHolds(100'000);
    // Signed numbers, because the heaps may end up smaller than they began.
    const auto grown = qint64(during) - qint64(before);
    // The helper has joined its thread and freed the blocks by now, so this reading shows what
    // stays behind of about 100 MB.
    const auto kept = qint64(mallinfo2().arena) - qint64(before);
    QVERIFY2(grown >= qint64(64) << 20, qPrintable(QStringLiteral("grew by %1 bytes").arg(grown)));
    QVERIFY2(kept < qint64(8) << 20, qPrintable(QStringLiteral("kept %1 bytes").arg(kept)));
}

QTEST_GUILESS_MAIN(HeapPagesTest)
#include "test_heap_pages.moc"
