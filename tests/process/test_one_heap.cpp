#include "command_memory.h"
#include "process/heap_pages.h"

#include <QTest>

#include <malloc.h>

class OneHeapTest : public QObject {
    Q_OBJECT
private slots:
    void heapGrowsInLargeStepsAfterGivingMemoryBack();
};

// Commands one after another, each on a thread of its own, whose memory goes
// back to the system once the command is over: the heap grows by tens of
// megabytes for every one of them, not by the megabyte each takes, so that
// what a command's work frees serves its next allocations, and its memory is
// in the heap that malloc_trim gives back.
void OneHeapTest::heapGrowsInLargeStepsAfterGivingMemoryBack()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the sanitizer's allocator stands in for glibc's");
#endif
    for (int command = 0; command < 3; ++command) {
        const std::size_t before = mallinfo2().arena;
        const std::size_t during = heapsWhileCommandHolds(1'000);
        malloc_trim(0);
        QVERIFY2(during - before >= std::size_t(64) << 20,
                 qPrintable(QStringLiteral("command %1 grew the heap by %2 bytes")
                                .arg(command)
                                .arg(during - before)));
    }
}

// The heaps are set as the program sets them, before the first thread starts
// (Qt Test starts one of its own).
int main(int argc, char **argv)
{
    keepHeapTopsSmall();
    allocateFromOneHeap();
    QCoreApplication app(argc, argv);
    OneHeapTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_one_heap.moc"
