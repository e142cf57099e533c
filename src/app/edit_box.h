#pragma once

#include <QLineEdit>

// A single-line box that reports gaining the focus and every key pressed
// (after the box has handled it; no key is consumed).
class EditBox : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

    void setMasked(bool masked) { setEchoMode(masked ? Password : Normal); }
    bool isMasked() const { return echoMode() == Password; }

signals:
    void entered();
    void keyDown(int key);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
