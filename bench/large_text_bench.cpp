// Large texts on the window: a memo of 1,000,000 short lines, one line of ten
// million code units and a 50 MB paste go through every memo-wide command —
// Encrypt and Dencrypt in each mode, the colour strips in each mode with
// "Quantum" checked, Save and Open — clicked on the real form, offscreen. Each
// step prints its wall-clock seconds (the repaint that follows included), the
// process's peak resident memory so far and its resident memory after the step,
// and whether the text came back where a round trip applies.
//
//     large_text_bench [lines|long-line|paste]...   (all three when none is named)
//
// Each text runs in a process of its own, so that each peak belongs to its text.

#include "app/color_picker.h"
#include "app/edit_box.h"
#include "app/main_window.h"
#include "app/text_area.h"
#include "files/text_files.h"

#include "process_memory.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <sys/resource.h>

#include <cstdio>
#include <functional>
#include <random>
#include <string>

namespace {

constexpr qsizetype shortLines = 1'000'000;
constexpr qsizetype longLine = 10'000'000;
constexpr qsizetype pasteBytes = 50'000'000; // of UTF-16, as the memo holds it

// Printable Latin-1, so that every mode and every colour strip takes the text.
const QString letters = QStringLiteral("the quick brown fox jumps over a lazy dog "
                                       "caf\u00E9 na\u00EFve \u00C6sop \u00BD \u00FF 0123456789");

QString randomLine(std::mt19937 &random, qsizetype length)
{
    std::uniform_int_distribution<int> pick(0, int(letters.size()) - 1);
    QString line(length, Qt::Uninitialized);
    for (QChar &c : line)
        c = letters.at(pick(random));
    return line;
}

QStringList linesOf(qsizetype count, int shortest, int longest)
{
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> length(shortest, longest);
    QStringList lines;
    lines.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        lines.append(randomLine(random, length(random)));
    return lines;
}

QStringList pasteText()
{
    std::mt19937 random(20240602);
    std::uniform_int_distribution<int> length(40, 120);
    QStringList lines;
    for (qsizetype units = 0; 2 * units < pasteBytes;) {
        lines.append(randomLine(random, length(random)));
        units += lines.last().size() + 1;
    }
    return lines;
}

qint64 codeUnits(const QStringList &lines)
{
    qint64 n = 0;
    for (const QString &l : lines)
        n += l.size();
    return n;
}

// Processor seconds of the whole process: on a shared machine they say more
// than the wall clock about the work itself.
double processorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

class Run {
public:
    explicit Run(const QStringList &text) : m_text(text)
    {
        m_form.show();
        m_form.passwordBox->setText(QStringLiteral("seventeen letters"));
        m_form.quantumBox->setChecked(true);
        QApplication::processEvents();
        m_baseKilobytes = residentKilobytes();
        std::printf("%-32s %8s %8s %8s %8s  %s\n", "step", "wall s", "cpu s", "peak MB", "now MB",
                    "result");
    }

    MainWindow &form() { return m_form; }
    const QStringList &text() const { return m_text; }

    // Runs the step and the events it leaves (the repaint among them), then
    // prints its figures and what `check` says of the memo afterwards.
    bool step(const char *name, const std::function<void()> &action,
              const std::function<QString()> &check)
    {
        QElapsedTimer timer;
        timer.start();
        const double processorStart = processorSeconds();
        action();
        QApplication::processEvents();
        const double seconds = timer.nsecsElapsed() / 1e9;
        const double processor = processorSeconds() - processorStart;
        const QString result = check();
        const bool ok = !result.startsWith(QStringLiteral("FAILED"));
        std::printf("%-32s %8.2f %8.2f %8.0f %8.0f  %s\n", name, seconds, processor,
                    peakKilobytes() / 1024.0, residentKilobytes() / 1024.0, qPrintable(result));
        std::fflush(stdout);
        m_failed = m_failed || !ok;
        return ok;
    }

    QString restored()
    {
        return m_form.textArea->lines() == m_text ? QStringLiteral("text restored")
                                                  : QStringLiteral("FAILED: text not restored");
    }

    QString changed()
    {
        const QStringList now = m_form.textArea->lines();
        if (now.size() != m_text.size())
            return QStringLiteral("FAILED: line count changed");
        return QStringLiteral("%1 %2 code units, %3")
            .arg(now == m_text ? QStringLiteral("unchanged,") : QStringLiteral("converted,"))
            .arg(codeUnits(now))
            .arg(m_form.statusLine->text());
    }

    bool failed() const { return m_failed; }
    long baseKilobytes() const { return m_baseKilobytes; }

private:
    MainWindow m_form;
    QStringList m_text;
    long m_baseKilobytes = 0;
    bool m_failed = false;
};

void click(QWidget *control)
{
    QTest::mouseClick(control, Qt::LeftButton);
}

// A click on a mode button is a step of its own: it narrows the text area,
// which lays the visible text out again.
void modeStep(Run &run, QRadioButton *button)
{
    const std::string name = button->text().toStdString() + " button";
    run.step(
        name.c_str(), [&] { click(button); }, [&] { return run.changed(); });
}

void cipherSteps(Run &run)
{
    MainWindow &form = run.form();
    for (QRadioButton *mode : {form.protonButton, form.electronButton, form.photonButton}) {
        modeStep(run, mode);
        run.step(
            "Encrypt", [&] { click(form.encryptButton); }, [&] { return run.changed(); });
        run.step(
            "Dencrypt", [&] { click(form.decryptButton); }, [&] { return run.restored(); });
    }
}

// With "Quantum" checked: Proton's pair, Electron's hexadecimal, and Photon's
// packing of that hexadecimal, undone in the reverse order.
void radixSteps(Run &run)
{
    MainWindow &form = run.form();
    auto changed = [&] { return run.changed(); };
    auto restored = [&] { return run.restored(); };
    modeStep(run, form.protonButton);
    run.step(
        "strip 1 (base64)", [&] { click(form.upperStrip); }, changed);
    run.step(
        "strip 2 (base256)", [&] { click(form.lowerStrip); }, restored);
    modeStep(run, form.electronButton);
    run.step(
        "strip 1 (baseFF)", [&] { click(form.upperStrip); }, changed);
    modeStep(run, form.photonButton);
    run.step(
        "strip 1 (pack)", [&] { click(form.upperStrip); }, changed);
    run.step(
        "strip 2 (unpack)", [&] { click(form.lowerStrip); }, changed);
    modeStep(run, form.electronButton);
    run.step(
        "strip 2 (FFbase)", [&] { click(form.lowerStrip); }, restored);
}

void fileSteps(Run &run, const QString &name)
{
    MainWindow &form = run.form();
    form.fileNameBox->setText(name);
    run.step(
        "Save", [&] { click(form.saveButton); },
        [&] {
            const qint64 size = QFileInfo(quantum::textFilePath(name)).size();
            return size > 0 ? QStringLiteral("%1 bytes written").arg(size)
                            : QStringLiteral("FAILED: no file");
        });
    run.step(
        "Clear", [&] { click(form.clearButton); },
        [&] {
            return form.textArea->lineCount() == 0 ? QStringLiteral("empty")
                                                   : QStringLiteral("FAILED: not empty");
        });
    run.step(
        "Open", [&] { click(form.openButton); }, [&] { return run.restored(); });
}

int runText(const QString &which)
{
    QTemporaryDir folder;
    if (!folder.isValid())
        qFatal("no temporary folder");
    quantum::setTextFolder(folder.path());

    QStringList text;
    QString title;
    if (which == u"lines") {
        text = linesOf(shortLines, 1, 20);
        title = QStringLiteral("1,000,000 short lines");
    } else if (which == u"long-line") {
        text = linesOf(1, longLine, longLine);
        title = QStringLiteral("one line of 10,000,000 code units");
    } else if (which == u"paste") {
        text = pasteText();
        title = QStringLiteral("a 50 MB paste");
    } else {
        std::fprintf(stderr, "unknown text: %s\n", qPrintable(which));
        return 2;
    }
    const qint64 units = codeUnits(text);
    std::printf("\n== %s: %lld lines, %lld code units (%.1f MB of UTF-16)\n", qPrintable(title),
                static_cast<long long>(text.size()), static_cast<long long>(units),
                2.0 * double(units) / 1e6);

    Run run(text);
    MainWindow &form = run.form();
    if (which == u"paste") {
        QApplication::clipboard()->setText(text.join(u'\n'));
        click(form.clearButton); // the text area holds its greeting
        run.step(
            "Paste", [&] { click(form.pasteButton); }, [&] { return run.restored(); });
    } else {
        run.step(
            "text into the memo (setLines)", [&] { form.textArea->setLines(text); },
            [&] { return run.restored(); });
    }
    cipherSteps(run);
    radixSteps(run);
    fileSteps(run, which);
    std::printf("resident before the text: %.0f MB\n", run.baseKilobytes() / 1024.0);
    return run.failed() ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList texts = app.arguments().mid(1);
    if (texts.size() == 1)
        return runText(texts.first());
    if (texts.isEmpty())
        texts = {QStringLiteral("lines"), QStringLiteral("long-line"), QStringLiteral("paste")};
    int status = 0;
    for (const QString &which : texts) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(app.applicationFilePath(), {which});
        child.waitForFinished(-1);
        if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
            status = 1;
    }
    return status;
}
