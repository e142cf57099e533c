#include "process/core_dumps.h"

#include <QTest>

#include <sys/prctl.h>
#include <sys/resource.h>

// Runs in a process of its own: what it sets cannot be undone.
class TestCoreDumps : public QObject {
    Q_OBJECT

private slots:
    void noCoreFileAndNotDumpable()
    {
        rlimit before{};
        QCOMPARE(getrlimit(RLIMIT_CORE, &before), 0);
        if (before.rlim_max != 0) { // so that there is a limit to lower
            const rlimit some{before.rlim_max, before.rlim_max};
            QCOMPARE(setrlimit(RLIMIT_CORE, &some), 0);
        }
        QCOMPARE(prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 1);

        disableCoreDumps();

        rlimit after{};
        QCOMPARE(getrlimit(RLIMIT_CORE, &after), 0);
        QCOMPARE(after.rlim_cur, rlim_t(0));
        QCOMPARE(after.rlim_max, rlim_t(0));
        QCOMPARE(prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0);
    }
};

QTEST_GUILESS_MAIN(TestCoreDumps)
#include "test_core_dumps.moc"
