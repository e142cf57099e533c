#include "app/background_command.h"

#include "app/progress_dialog.h"
#include "process/heap_pages.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <exception>
#include <optional>
#include <utility>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// The environment variable's whole number, when it holds one of at least 0.
std::optional<int> setting(const char *name)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value >= 0 ? std::optional(value) : std::nullopt;
}

// A test that drives the program from outside sets these, so that a large
// command runs long enough for its progress to show and take a key, on a
// machine of any speed and number of cores.
int &progressDelay()
{
    static int milliseconds = setting("QUANTUM_PROGRESS_DELAY_MS").value_or(500);
    return milliseconds;
}

int &threadCount()
{
    static int count = setting("QUANTUM_THREADS").value_or(0);
    return count;
}

bool running = false;

// QThread::create would bring in the dynamic loader for thread-local storage.
class WorkThread : public QThread {
public:
    explicit WorkThread(std::function<void()> work) : m_work(std::move(work)) {}

protected:
    void run() override { m_work(); }

private:
    std::function<void()> m_work;
};

// Holds back the mouse and the keyboard from one window for as long as it lives.
class InputHold : public QObject {
public:
    explicit InputHold(QWidget *window) : m_window(window) { qApp->installEventFilter(this); }
    ~InputHold() override { qApp->removeEventFilter(this); }

    // Sits on the application, so it sees the events of all widgets; returning true drops one.
    // window() leads from a button or box to its top-level window, so the controls inside are held
    // too, while other top-level windows keep their input. Paint, resize and timer events take the
    // default branch and pass.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::Drop:
        case QEvent::InputMethod: {
            const auto *widget = qobject_cast<QWidget *>(watched);
            return widget && widget->window() == m_window;
        }
        default:
            return false;
        }
    }

private:
    QWidget *m_window;
};

} // namespace

bool runInBackground(QWidget *window, const QString &command,
                     const std::function<void(const CommandProgress &)> &work)
{
    std::atomic<bool> cancelled{false};
    std::atomic<qint64> done{0};
    std::atomic<qint64> total{0};
    std::exception_ptr failure;
    // The two stores are not one step, so a poll may pair a new total with an old count; that only
    // affects the display.
    const CommandProgress progress{cancelled, [&](qint64 unitsDone, qint64 units) {
                                       total.store(units, std::memory_order_relaxed);
                                       done.store(unitsDone, std::memory_order_relaxed);
                                   }};
    WorkThread thread([&] {
        // An exception leaving run() would end the whole program, so it is kept for the calling
        // thread.
        try {
            work(progress);
        } catch (...) {
            failure = std::current_exception();
        }
    });

    QEventLoop loop;
    // finished is emitted on the work thread. Queued, quit waits for loop.exec() even when the
    // work ends before the loop starts; a direct call that early would be lost and the loop would
    // never end.
    QObject::connect(&thread, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    const InputHold hold(window);
    ProgressDialog dialog(window, command);
    QObject::connect(&dialog, &ProgressDialog::cancelRequested, [&cancelled] { cancelled = true; });
    bool arrow = false; // the dialog's buttons want the arrow, not the busy cursor
    const auto showProgress = [&] {
        dialog.show();
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
        arrow = true;
    };
    QTimer delay;
    delay.setSingleShot(true);
    QObject::connect(&delay, &QTimer::timeout, showProgress);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &dialog,
                     [&] { dialog.setProgress(done.load(), total.load()); });

    running = true;
    const LargeHeapSteps largeSteps;
    thread.start();
    if (progressDelay() == 0)
        showProgress();
    else
        delay.start(progressDelay());
    poll.start(100);
    loop.exec();
    // finished comes shortly before the thread really ends, and a QThread must not be destroyed
    // while it runs.
    thread.wait();
    running = false;
    // Override cursors form a stack, so one is popped only if showProgress pushed one.
    if (arrow)
        QGuiApplication::restoreOverrideCursor();
    if (failure)
        std::rethrow_exception(failure);
    // A cancel that arrives after the work's last step but before the loop ends still gives false.
    return !cancelled;
}

bool isRunningInBackground()
{
    return running;
}

void setProgressDelay(int milliseconds)
{
    progressDelay() = milliseconds;
}

void setWorkThreads(int count)
{
    threadCount() = count;
}

int workThreads()
{
    return threadCount();
}

void releaseFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}
