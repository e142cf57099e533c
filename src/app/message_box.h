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

// Replaces the dialog; an empty handler brings the dialog back.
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
