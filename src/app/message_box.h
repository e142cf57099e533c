#pragma once

#include <QString>

#include <functional>

class QWidget;

// The program's message boxes go through here, so that a test can answer them
// without a modal dialog blocking the run.
namespace MessageBox {

using Handler = std::function<void(const QString &text)>;

// A notice with one button, which Enter and Escape press.
void show(const QString &text);

// A warning about a command's result, with the reasons below the text and one
// button, which Enter and Escape press. The handler of setHandler receives both
// parts, an empty line apart.
void warn(const QString &text, const QString &detail);

// Replaces the dialogs of show() and warn(); an empty handler brings them back.
void setHandler(Handler handler);

enum class Answer { Save, Discard, Cancel };

// Whether to keep changed text, in the desktop's own words on the buttons:
// Save, Discard and Cancel, or Discard and Cancel only where saving cannot help.
struct Question {
    QString text;
    QString detail;
    bool offersSave = true;
};

using QuestionHandler = std::function<Answer(const Question &question)>;

// Escape and closing the dialog cancel.
Answer ask(const Question &question);

// Replaces the question's dialog; an empty handler brings the dialog back.
void setQuestionHandler(QuestionHandler handler);

} // namespace MessageBox
