/*
 * Shows the program's notices, warnings and questions, either as modal dialogs or through a
 * replacement handler. Each entry point asks first whether a handler is set and, if so, builds no
 * dialog; show and warn share one handler, while ask has its own.
 */
#include "app/message_box.h"

#include <QApplication>
#include <QMessageBox>

namespace MessageBox {

namespace {

Handler &handler()
{
    // Created on first use and returned by reference, so that setHandler can assign to the very
    // object that show and warn test.
    static Handler h;
    return h;
}

QuestionHandler &questionHandler()
{
    static QuestionHandler h;
    return h;
}

// A dialog shown while a command runs: the arrow instead of its busy cursor.
int runDialog(QMessageBox &box)
{
    box.setWindowTitle(QApplication::applicationDisplayName());
    // Override cursors form a stack, so this one needs exactly one restore after the dialog
    // closes.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    const int result = box.exec();
    QGuiApplication::restoreOverrideCursor();
    return result;
}

} // namespace

void show(const QString &text)
{
    if (handler()) {
        handler()(text);
        return;
    }
    QMessageBox box(QApplication::activeWindow());
    box.setText(text);
    runDialog(box);
}

void warn(const QString &text, const QString &detail)
{
    if (handler()) {
        handler()(detail.isEmpty() ? text : text + QStringLiteral("\n\n") + detail);
        return;
    }
    QMessageBox box(QApplication::activeWindow());
    box.setIcon(QMessageBox::Warning);
    box.setText(text);
    box.setInformativeText(detail);
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    runDialog(box);
}

void setHandler(Handler h)
{
    handler() = std::move(h);
}

Answer ask(const Question &question)
{
    if (questionHandler())
        return questionHandler()(question);
    QMessageBox box(QApplication::activeWindow());
    box.setIcon(QMessageBox::Warning);
    box.setText(question.text);
    box.setInformativeText(question.detail);
    if (question.offersSave) {
        box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Save);
    } else {
        // Without Save the default moves to Cancel, so pressing Enter at once discards nothing.
        box.setStandardButtons(QMessageBox::Discard | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Cancel);
    }
    box.setEscapeButton(QMessageBox::Cancel);
    switch (runDialog(box)) {
    case QMessageBox::Save:
        return Answer::Save;
    case QMessageBox::Discard:
        return Answer::Discard;
    // Cancel, Escape and closing the dialog all end here.
    default:
        return Answer::Cancel;
    }
}

void setQuestionHandler(QuestionHandler h)
{
    questionHandler() = std::move(h);
}

} // namespace MessageBox
