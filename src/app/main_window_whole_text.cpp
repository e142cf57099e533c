/*
 * Runs a whole-text command on a copy of the lines and then shows its outcome in the text area.
 * The optional replacement links the two steps: it stays empty when the command changed nothing.
 */
#include "app/main_window.h"

#include "app/background_command.h"
#include "app/text_area.h"

bool MainWindow::convertInBackground(const QString &command, const LineWork &convert,
                                     std::optional<QStringList> &replacement)
{
    const QStringList before = textArea->lines();
    const bool finished = runInBackground(this, command, [&](const CommandProgress &progress) {
        QStringList after = convert(before, progress);
        if (!progress.cancelled && after != before)
            replacement = std::move(after);
    });
    // Drops lines stored by a run that still ended as unfinished.
    if (!finished) {
        replacement.reset();
        releaseFreedMemory();
    }
    return finished;
}

void MainWindow::showReplacement(std::optional<QStringList> &replacement)
{
    textArea->clearMarks(); // a command that changes no line ends them too
    if (replacement)
        textArea->setLines(*replacement);
    replacement.reset();
    releaseFreedMemory();
}
