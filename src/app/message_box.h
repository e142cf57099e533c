#pragma once

#include <QString>

#include <functional>

class QWidget;

// The program's message boxes go through here, so that a test can answer them
// without a modal dialog blocking the run.
namespace MessageBox {

using Handler = std::function<void(const QString &text)>;

void show(const QString &text);

// Replaces the dialog; an empty handler brings the dialog back.
void setHandler(Handler handler);

} // namespace MessageBox
