#include "app/main_window.h"

#include "app/background_command.h"
#include "app/edit_box.h"
#include "app/message_box.h"
#include "app/text_area.h"
#include "app/wait_cursor.h"
#include "cipher/commands.h"
#include "cipher/key_schedule.h"
#include "cipher/outcome_notice.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

#include <utility>

namespace {

constexpr QRgb red = 0xFFFF0000;
constexpr QRgb black = 0xFF000000;

const QString shortPassword = QStringLiteral("Password must be long, at least three characters");

// The lines a notice speaks of are marked up to this many; the notice counts
// them all, and marking a million lines would slow every repaint.
constexpr qsizetype mostMarkedLines = 10'000;

// How the engine runs a command over these lines for the window.
quantum::RunOptions runOptions(const QStringList &lines, const CommandProgress &progress)
{
    qint64 total = 0;
    for (const QString &line : lines)
        total += line.size();
    quantum::RunOptions options;
    options.threads = workThreads();
    options.cancelled = &progress.cancelled;
    options.progress = [report = progress.report, total](qint64 done) { report(done, total); };
    return options;
}

} // namespace

quantum::CipherMode MainWindow::checkedMode() const
{
    if (protonButton->isChecked())
        return quantum::CipherMode::Proton;
    if (photonButton->isChecked())
        return quantum::CipherMode::Photon;
    return quantum::CipherMode::Electron;
}

// The prompt word that start-up put into the password box is no password the
// user chose: enciphering with it, then entering the box, would lose the key.
bool MainWindow::holdsUntouchedPrompt() const
{
    return !m_untouchedPrompt.isNull() && passwordBox->text() == m_untouchedPrompt;
}

// Whether Encrypt has yet to say that this password is cut short: once for
// each password, remembered by a hash with the run's own seed.
bool MainWindow::passwordCutUntold(const QString &password)
{
    if (password.size() <= quantum::passwordUnitsUsed)
        return false;
    const size_t hash = qHash(password, QHashSeed::globalSeed());
    if (m_cutPasswordsTold.contains(hash))
        return false;
    m_cutPasswordsTold.insert(hash);
    return true;
}

// Marks the lines the command left against the user's wish and says why, in
// one warning, after the text has been written.
void MainWindow::tellAbout(const quantum::CipherOutcome &outcome, const quantum::Notice &notice)
{
    textArea->markLines(quantum::noticedLines(outcome, mostMarkedLines));
    if (!notice.isEmpty())
        MessageBox::warn(notice.text, notice.detail);
}

void MainWindow::encryptClicked()
{
    const WaitCursor busy;
    closeFileList(70);
    if (holdsUntouchedPrompt()) {
        statusLine->setText(shortPassword);
        return;
    }
    const QString password = passwordBox->text();
    const quantum::CipherMode mode = checkedMode();
    const bool noise = quantumBox->isChecked();
    // A copy, kept only when the command runs to its end: a cancel may come after the engine ends.
    quantum::CipherState state = m_cipher;
    quantum::CipherOutcome outcome;
    std::optional<QStringList> replacement;
    const auto encipher = [&](const QStringList &lines, const CommandProgress &progress) {
        outcome =
            quantum::encrypt(state, mode, password, lines, noise, runOptions(lines, progress));
        return std::exchange(outcome.lines, {});
    };
    if (!convertInBackground(QStringLiteral("Encrypt"), encipher, replacement))
        return;
    m_cipher = std::move(state);
    if (outcome.refused) {
        statusLine->setText(shortPassword);
        return;
    }
    setStatusColor(red);
    encryptButton->setEnabled(false);
    decryptButton->setEnabled(true);
    showReplacement(replacement);
    setCounts(outcome.unitsRead, outcome.unitsWritten);
    statusLine->setText(statusSummary());
    textArea->setFontColor(red);
    tellAbout(outcome, quantum::encryptNotice(outcome, passwordCutUntold(password)));
}

void MainWindow::decryptClicked()
{
    const WaitCursor busy;
    closeFileList(70);
    if (holdsUntouchedPrompt()) {
        statusLine->setText(shortPassword);
        return;
    }
    const QString password = passwordBox->text();
    const quantum::CipherMode mode = checkedMode();
    // A copy, kept only when the command runs to its end: a cancel may come after the engine ends.
    quantum::CipherState state = m_cipher;
    quantum::CipherOutcome outcome;
    std::optional<QStringList> replacement;
    const auto decipher = [&](const QStringList &lines, const CommandProgress &progress) {
        outcome = quantum::decrypt(state, password, lines, mode, runOptions(lines, progress));
        return std::exchange(outcome.lines, {});
    };
    if (!convertInBackground(QStringLiteral("Dencrypt"), decipher, replacement))
        return;
    m_cipher = std::move(state);
    if (outcome.refused) {
        statusLine->setText(shortPassword);
        return;
    }
    // Checking a button from here runs no click handler.
    QRadioButton *modeButton = outcome.mode == quantum::CipherMode::Proton     ? protonButton
                               : outcome.mode == quantum::CipherMode::Electron ? electronButton
                                                                               : photonButton;
    modeButton->setChecked(true);
    setStatusColor(red);
    decryptButton->setEnabled(false);
    encryptButton->setEnabled(true);
    showReplacement(replacement);
    setCounts(outcome.unitsRead, outcome.unitsWritten);
    statusLine->setText(statusSummary());
    passwordBox->setEnabled(false);
    startPasswordLock();
    textArea->setFontColor(black);
    tellAbout(outcome, quantum::decryptNotice(outcome));
}
