#include "app/main_window.h"

#include "app/background_command.h"
#include "app/text_area.h"

bool MainWindow::convertInBackground(const QString &command, const LineWork &convert,
                                     std::optional<PreparedText> &replacement)
{
    const TextArea::Look look = textArea->look();
    const bool finished = runInBackground(this, command, [&](const CommandProgress &progress) {
        QStringList before = textArea->lines();
        const QStringList after = convert(before, progress);
        if (progress.cancelled || after == before)
            return;
        before = QStringList(); // gone before the new text is laid out
        replacement = TextArea::prepare(after, look);
    });
    if (!finished) {
        replacement.reset();
        releaseFreedMemory();
    }
    return finished;
}

void MainWindow::showReplacement(std::optional<PreparedText> &replacement)
{
    textArea->clearMarks(); // a command that changes no line ends them too
    if (replacement)
        textArea->replaceText(std::move(*replacement));
    replacement.reset();
    releaseFreedMemory();
}
