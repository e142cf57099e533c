#include "process/heap_pages.h"

#include <QProcess>
#include <QTest>

#include <cstdio>
#include <latch>
#include <malloc.h>
#include <thread>
#include <vector>

class HeapPagesTest : public QObject {
    Q_OBJECT
private slots:
    void tunables_data();
    void tunables();
    void programStartsAgainWithTheTunable_data();
    void programStartsAgainWithTheTunable();
    void threadsShareOneHeap();
};

void HeapPagesTest::tunables_data()
{
    QTest::addColumn<QByteArray>("current");  // null: unset
    QTest::addColumn<QByteArray>("expected"); // null: left as it is
    QTest::newRow("unset") << QByteArray() << QByteArray("glibc.malloc.hugetlb=1");
    QTest::newRow("empty") << QByteArray("") << QByteArray("glibc.malloc.hugetlb=1");
    QTest::newRow("another tunable kept")
        << QByteArray("glibc.malloc.check=3")
        << QByteArray("glibc.malloc.check=3:glibc.malloc.hugetlb=1");
    QTest::newRow("user chose no huge pages")
        << QByteArray("glibc.malloc.hugetlb=0") << QByteArray();
    QTest::newRow("already set among others")
        << QByteArray("glibc.malloc.check=3:glibc.malloc.hugetlb=1") << QByteArray();
}

void HeapPagesTest::tunables()
{
    QFETCH(QByteArray, current);
    QFETCH(QByteArray, expected);
    const std::optional<std::string> result =
        tunablesWithHugePageHeap(current.isNull() ? nullptr : current.constData());
    if (expected.isNull())
        QVERIFY(!result);
    else
        QCOMPARE(QByteArray::fromStdString(result.value_or("(nothing)")), expected);
}

void HeapPagesTest::programStartsAgainWithTheTunable_data()
{
    QTest::addColumn<QByteArray>("current");
    QTest::addColumn<int>("starts");
    QTest::addColumn<QByteArray>("seen");
    QTest::newRow("unset") << QByteArray() << 2 << QByteArray("glibc.malloc.hugetlb=1");
    QTest::newRow("user's choice stands")
        << QByteArray("glibc.malloc.hugetlb=0") << 1 << QByteArray("glibc.malloc.hugetlb=0");
}

void HeapPagesTest::programStartsAgainWithTheTunable()
{
    QFETCH(QByteArray, current);
    QFETCH(int, starts);
    QFETCH(QByteArray, seen);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("GLIBC_TUNABLES");
    if (!current.isNull())
        environment.insert("GLIBC_TUNABLES", QString::fromLatin1(current));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(START_AGAIN), {"first", "with space", ""});
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitCode(), 0);
    // The arguments come through the second start unchanged, the empty one too.
    QCOMPARE(program.readAllStandardOutput(),
             QByteArray("start\n").repeated(starts) + "first\nwith space\n\n" + seen + "\n");
}

namespace {

int heapCount()
{
    char *report = nullptr;
    std::size_t size = 0;
    FILE *stream = open_memstream(&report, &size);
    malloc_info(0, stream);
    std::fclose(stream);
    const qsizetype heaps = QByteArray(report, qsizetype(size)).count("<heap nr=");
    std::free(report);
    return int(heaps);
}

} // namespace

// Threads that allocate at the same time get no heaps of their own.
void HeapPagesTest::threadsShareOneHeap()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the sanitizer's allocator stands in for glibc's");
#endif
    shareOneHeap();
    const int before = heapCount();
    std::latch allAllocated(4);
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&allAllocated] {
            std::vector<std::vector<char>> blocks(1'000);
            for (std::vector<char> &block : blocks)
                block.resize(1'000);
            allAllocated.arrive_and_wait(); // each holds its memory until all have theirs
        });
    for (std::thread &thread : threads)
        thread.join();
    QCOMPARE(heapCount(), before);
}

QTEST_GUILESS_MAIN(HeapPagesTest)
#include "test_heap_pages.moc"
