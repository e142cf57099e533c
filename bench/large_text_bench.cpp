// Large texts on the window: for each text, every whole-text command clicked
// on the real form, first in a fresh process and then once more (warm), with
// the library's own time for the same work in the same process and the ratio
// of the two, the peak resident memory during the command beside its bound
// (twice the UTF-16 of the old and the new text, plus 100 MB) and the resident
// memory after it beside its own (the text and its undo copy, plus 60 MB),
// and how much of that the undo history holds, its texts packed or not; then
// a keystroke in the text, one that erases it, and the undo and redo of those
// and of the command before them.
// Each text runs on 1 and 2 threads, offscreen and in a real window under Xvfb
// (when Xvfb is there), each in a process of its own.
//
//     large_text_bench [mixed|lines|paste]...     (all three when none is named)
//     large_text_bench --child TEXT THREADS       one text in this process

#include "app/background_command.h"
#include "app/color_picker.h"
#include "app/edit_box.h"
#include "app/main_window.h"
#include "app/message_box.h"
#include "app/text_area.h"
#include "cipher/cipher_state.h"
#include "cipher/commands.h"
#include "encodings/hex_packing.h"
#include "encodings/radix.h"
#include "files/text_files.h"
#include "process/heap_pages.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QToolButton>

#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr qint64 megabyte = 1'000'000;

// kB of the status line of /proc/self/status that starts with `key`.
long statusKilobytes(const char *key)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(std::string(key).size()));
    return -1;
}

// The peak resident memory starts again from what is resident now.
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

double megabytesOf(long kilobytes)
{
    return double(kilobytes) * 1024.0 / 1e6;
}

qint64 codeUnits(const QStringList &lines)
{
    qint64 n = 0;
    for (const QString &l : lines)
        n += l.size();
    return n;
}

// Lines up to `units` code units, line breaks included, or `count` lines.
QStringList linesFrom(const QString &letters, qint64 units, qsizetype count, int shortest,
                      int longest, std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> length(shortest, longest);
    std::uniform_int_distribution<int> pick(0, int(letters.size()) - 1);
    QStringList lines;
    for (qint64 total = 0; total < units && lines.size() < count;) {
        QString line;
        for (int n = length(random); n > 0; --n)
            line += letters.at(pick(random));
        if (!line.isEmpty() && line.back().isHighSurrogate())
            line.chop(1);
        total += line.size() + 1;
        lines.append(line);
    }
    return lines;
}

// Printable Latin-1, which every mode and every colour strip takes.
const QString latin1 = QStringLiteral("the quick brown fox jumps over a lazy dog "
                                      "caf\u00E9 na\u00EFve \u00C6sop \u00BD \u00FF 0123456789");

// Latin, Cyrillic, Greek, Arabic, Chinese and emoji.
const QString mixedScripts = QString::fromUtf16(
    u"the quick brown fox \u041F\u0440\u0438\u0432\u0435\u0442 \u03B1\u03B2\u03B3 "
    u"\u0645\u0631\u062D\u0628\u0627 \u4E16\u754C\u4F60\u597D caf\u00E9 \U0001F600 ");

struct Text {
    QString title;
    QStringList lines;
    QString password;
    bool pasted = false;
};

Text textNamed(const QString &which)
{
    if (which == u"mixed")
        return {QStringLiteral("10 MB of mixed-script plaintext, Electron with Quantum, "
                               "a 3-character password"),
                linesFrom(mixedScripts, 5'000'000, 1'000'000, 40, 120, 1), QStringLiteral("abc")};
    if (which == u"lines")
        return {QStringLiteral("1,000,000 short lines"),
                linesFrom(latin1, 100'000'000, 1'000'000, 1, 20, 2),
                QStringLiteral("seventeen letters")};
    return {QStringLiteral("a 50 MB paste"), linesFrom(latin1, 25'000'000, 1'000'000, 40, 120, 3),
            QStringLiteral("seventeen letters"), true};
}

// One command: how to click it, and the library's own work for the same text.
struct Step {
    QString name;
    std::function<void()> click;
    // The lines it makes, freed once its time is taken, as the window frees
    // old texts away from the command; empty: no library work of its own.
    std::function<QStringList()> engine;
    std::function<void()> prepare = [] {}; // before the figures are taken
};

class Child {
public:
    Child(const QString &which, int threads)
        : m_which(which), m_text(textNamed(which)), m_threads(threads)
    {
        if (!m_folder.isValid())
            qFatal("no temporary folder");
        quantum::setTextFolder(m_folder.path());
        MessageBox::setHandler([](const QString &) {});
        setWorkThreads(threads);
        m_form.show();
        m_form.passwordBox->setText(m_text.password);
        m_form.electronButton->setChecked(true);
        m_form.quantumBox->setChecked(true);
        QApplication::processEvents();
    }

    int run()
    {
        MainWindow &form = m_form;
        std::vector<Step> steps;
        if (m_text.pasted) {
            // The clipboard is this process's own here, while on a desktop another
            // program holds the text: it is emptied once the text is pasted.
            steps.push_back({QStringLiteral("Paste"),
                             [&] {
                                 form.textArea->clearLines();
                                 form.pasteButton->click();
                                 QApplication::clipboard()->clear();
                             },
                             {},
                             [this] {
                                 QApplication::clipboard()->setText(
                                     textNamed(m_which).lines.join(u'\n'));
                                 releaseFreedMemory(); // the lines it was made of
                             }});
        } else {
            form.textArea->setLines(m_text.lines);
        }
        const bool otherSteps = !m_text.pasted && m_text.lines.size() >= 1'000'000;
        addCipherSteps(steps);
        if (otherSteps)
            addOtherSteps(steps);
        addTypingSteps(steps);
        // The figures are the window's: this process holds no text of its own
        // while they are taken, and makes it again for the library's figures.
        m_text.lines = QStringList();

        for (const char *pass : {"first", "warm"})
            for (const Step &step : steps) {
                step.prepare();
                m_rows.push_back(measure(pass, step));
            }
        // The library's time for each step, on the plaintext as the steps found it;
        // the inputs it needs made only now, so that the window's figures hold none.
        m_text.lines = textNamed(m_which).lines;
        m_enciphered = encipheredText();
        if (otherSteps) {
            m_triples = quantum::encodeTriples(m_text.lines).lines;
            m_hex = quantum::encodeHex(m_text.lines).lines;
            m_packed = quantum::packHexLines(m_hex).lines;
        }
        for (Row &row : m_rows)
            if (const Step *step = find(steps, row.command); step && step->engine)
                row.engine = engineSeconds(*step);
        for (const Row &row : m_rows)
            print(row);
        const bool restored = form.textArea->lines() == m_text.lines;
        std::printf("  %s\n", restored ? "text restored" : "FAILED: text not restored");
        return restored ? 0 : 1;
    }

private:
    struct Row {
        QString pass;
        QString command;
        double seconds = 0;
        std::optional<double> engine;
        double peak = 0;
        double peakBound = 0;
        double rest = 0;
        double restBound = 0;
        double history = 0; // of the rest, the texts the undo history holds
    };

    // The characters of the text area, a line feed between lines.
    qint64 memoUnits() const { return m_form.textArea->characterCount(); }

    Row measure(const char *pass, const Step &step)
    {
        const qint64 before = memoUnits();
        resetPeak();
        QElapsedTimer timer;
        timer.start();
        step.click();
        QApplication::processEvents(); // the repaint
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        // At rest: the undo history packs texts out of sight and frees those it
        // lets go of on other threads.
        do {
            QThreadPool::globalInstance()->waitForDone();
            QTest::qWait(5);
        } while (m_form.textArea->isPackingHistory());
        QThreadPool::globalInstance()->waitForDone();
        const qint64 after = memoUnits();
        Row row;
        row.pass = QString::fromLatin1(pass);
        row.command = step.name;
        row.seconds = seconds;
        row.peak = megabytesOf(statusKilobytes("VmHWM:"));
        row.rest = megabytesOf(statusKilobytes("VmRSS:"));
        row.peakBound = 2.0 * 2.0 * double(before + after) / 1e6 + 100;
        row.restBound = 2.0 * double(before + after) / 1e6 + 60;
        row.history = double(m_form.textArea->historyBytes()) / 1e6;
        return row;
    }

    static const Step *find(const std::vector<Step> &steps, const QString &name)
    {
        for (const Step &step : steps)
            if (step.name == name)
                return &step;
        return nullptr;
    }

    // The best of two runs, on the text the command met.
    static double engineSeconds(const Step &step)
    {
        const LargeHeapSteps steps; // as the window's commands run
        double best = 1e30;
        for (int run = 0; run < 2; ++run) {
            QElapsedTimer timer;
            timer.start();
            const QStringList made = step.engine();
            best = std::min(best, double(timer.nsecsElapsed()) / 1e9);
        }
        return best;
    }

    quantum::RunOptions options() const
    {
        quantum::RunOptions o;
        o.threads = m_threads;
        return o;
    }

    QStringList encipheredText()
    {
        quantum::CipherState state = m_form.cipherState();
        return quantum::encrypt(state, quantum::CipherMode::Electron, m_text.password, m_text.lines,
                                true, options())
            .lines;
    }

    void addCipherSteps(std::vector<Step> &steps)
    {
        MainWindow &form = m_form;
        steps.push_back({QStringLiteral("Encrypt"), [&] { form.encryptButton->click(); },
                         [this] { return encipheredText(); }});
        // Deciphering alone: its ciphertext is made before the time is taken.
        steps.push_back({QStringLiteral("Dencrypt"), [&] { form.decryptButton->click(); },
                         [this] {
                             quantum::CipherState state = m_form.cipherState();
                             return quantum::decrypt(state, m_text.password, m_enciphered,
                                                     quantum::CipherMode::Electron, options())
                                 .lines;
                         }});
    }

    // Every other whole-text command: the colour strips in each mode with
    // "Quantum" checked, undone in the reverse order, then Save and Open.
    void addOtherSteps(std::vector<Step> &steps)
    {
        MainWindow &form = m_form;
        const QStringList &plain = m_text.lines;
        const auto strip = [](QRadioButton *mode, ColorPicker *picker) {
            return [mode, picker] {
                mode->click();
                QTest::mouseClick(picker, Qt::LeftButton);
            };
        };
        steps.push_back({QStringLiteral("strip 1 (base64)"),
                         strip(form.protonButton, form.upperStrip),
                         [&plain] { return quantum::encodeTriples(plain).lines; }});
        steps.push_back({QStringLiteral("strip 2 (base256)"),
                         strip(form.protonButton, form.lowerStrip),
                         [this] { return quantum::decodeTriples(m_triples).lines; }});
        steps.push_back({QStringLiteral("strip 1 (baseFF)"),
                         strip(form.electronButton, form.upperStrip),
                         [&plain] { return quantum::encodeHex(plain).lines; }});
        steps.push_back({QStringLiteral("strip 1 (pack)"),
                         strip(form.photonButton, form.upperStrip),
                         [this] { return quantum::packHexLines(m_hex).lines; }});
        steps.push_back({QStringLiteral("strip 2 (unpack)"),
                         strip(form.photonButton, form.lowerStrip),
                         [this] { return quantum::unpackSymbolLines(m_packed).lines; }});
        steps.push_back({QStringLiteral("strip 2 (FFbase)"),
                         strip(form.electronButton, form.lowerStrip),
                         [this] { return quantum::decodeHex(m_hex).lines; }});
        steps.push_back({QStringLiteral("Save"),
                         [&form] {
                             form.fileNameBox->setText(QStringLiteral("large"));
                             // a second press overwrites the file of the first pass
                             form.saveButton->click();
                             form.saveButton->click();
                         },
                         [&plain] {
                             if (quantum::writeTextFile(QStringLiteral("engine"), plain))
                                 qFatal("cannot write");
                             return QStringList();
                         }});
        steps.push_back({QStringLiteral("Open"),
                         [&form] {
                             form.fileNameBox->setText(QStringLiteral("large"));
                             form.openButton->click();
                         },
                         [] { return quantum::readTextFile(QStringLiteral("large")).lines; }});
    }

    // A keystroke in the large text, one that takes it back, then undo and redo.
    void addTypingSteps(std::vector<Step> &steps)
    {
        TextArea *area = m_form.textArea;
        steps.push_back(
            {QStringLiteral("type a letter"), [area] { QTest::keyClick(area, Qt::Key_X); }, {}});
        steps.push_back(
            {QStringLiteral("erase it"), [area] { QTest::keyClick(area, Qt::Key_Backspace); }, {}});
        // Back over the two keys and the whole-text command before them, whose
        // text the history may keep packed, and forward again.
        steps.push_back({QStringLiteral("undo 3 steps"),
                         [area] {
                             for (int i = 0; i < 3; ++i)
                                 area->undo();
                         },
                         {}});
        steps.push_back({QStringLiteral("redo 3 steps"),
                         [area] {
                             for (int i = 0; i < 3; ++i)
                                 area->redo();
                         },
                         {}});
    }

    void print(const Row &row) const
    {
        const QString engine =
            row.engine ? QString::number(*row.engine, 'f', 2) : QStringLiteral("-");
        const QString ratio = row.engine && *row.engine > 0
                                  ? QString::number(row.seconds / *row.engine, 'f', 1)
                                  : QStringLiteral("-");
        std::printf("  %-8s %-5s %d  %-18s %7.3f %7s %6s | %7.0f <= %5.0f | %7.0f <= %5.0f %7.0f\n",
                    qPrintable(QGuiApplication::platformName()), qPrintable(row.pass), m_threads,
                    qPrintable(row.command), row.seconds, qPrintable(engine), qPrintable(ratio),
                    row.peak, row.peakBound, row.rest, row.restBound, row.history);
        std::fflush(stdout);
    }

    QTemporaryDir m_folder;
    QString m_which;
    Text m_text;
    int m_threads;
    MainWindow m_form;
    std::vector<Row> m_rows;
    QStringList m_enciphered;
    QStringList m_triples;
    QStringList m_hex;
    QStringList m_packed;
};

// A virtual X server for the real-window runs, on a display of its own.
class VirtualScreen {
public:
    VirtualScreen()
    {
        for (int n = 90; n < 100 && m_display.isEmpty(); ++n) {
            if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
                continue;
            m_server.start(QStringLiteral("Xvfb"),
                           {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"),
                            QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                            QStringLiteral("-nolisten"), QStringLiteral("tcp")});
            if (!m_server.waitForStarted(5000))
                return;
            for (int wait = 0; wait < 50; ++wait) {
                if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))) {
                    m_display = QStringLiteral(":%1").arg(n);
                    break;
                }
                QThread::msleep(100);
            }
            if (m_display.isEmpty())
                m_server.kill();
        }
    }
    ~VirtualScreen()
    {
        m_server.terminate();
        m_server.waitForFinished(5000);
    }
    QString display() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && QByteArray(argv[1]) == "--child") {
        keepHeapTopsSmall();
        allocateFromOneHeap();
        QApplication app(argc, argv);
        Child child(QString::fromLatin1(argv[2]), std::atoi(argv[3]));
        return child.run();
    }
    QCoreApplication app(argc, argv);
    QStringList texts = app.arguments().mid(1);
    if (texts.isEmpty())
        texts = {QStringLiteral("mixed"), QStringLiteral("lines"), QStringLiteral("paste")};
    const VirtualScreen screen;
    QStringList platforms{QStringLiteral("offscreen")};
    if (!screen.display().isEmpty())
        platforms << QStringLiteral("xcb");
    else
        std::printf("Xvfb is not there: offscreen only\n");
    int status = 0;
    for (const QString &which : texts) {
        const Text text = textNamed(which);
        std::printf("\n== %s: %lld lines, %.1f MB of UTF-16\n", qPrintable(text.title),
                    static_cast<long long>(text.lines.size()),
                    2.0 * double(codeUnits(text.lines)) / megabyte);
        std::printf("  %-8s %-5s %s  %-18s %7s %7s %6s | %15s | %15s %7s\n", "platform", "pass",
                    "T", "command", "window", "engine", "ratio", "peak MB <= bound",
                    "rest MB <= bound", "history");
        std::fflush(stdout);
        for (const QString &platform : platforms)
            for (int threads : {1, 2}) {
                // On a virtual machine that hands free memory back to its
                // host, memory freed a moment ago is taken again far faster
                // than memory free for a while, which is what a program a user
                // starts meets: each child waits until the memory of the one
                // before has gone back.
                QThread::sleep(5);
                QProcess child;
                QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
                environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
                if (platform == u"xcb")
                    environment.insert(QStringLiteral("DISPLAY"), screen.display());
                child.setProcessEnvironment(environment);
                child.setProcessChannelMode(QProcess::ForwardedOutputChannel);
                child.start(app.applicationFilePath(),
                            {QStringLiteral("--child"), which, QString::number(threads)});
                child.waitForFinished(-1);
                if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
                    status = 1;
            }
    }
    return status;
}
