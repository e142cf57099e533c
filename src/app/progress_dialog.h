#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// How far a long command has come, with Cancel; Esc and closing the dialog
// cancel as well. The dialog stays until the command has stopped.
class ProgressDialog : public QDialog {
    Q_OBJECT
public:
    ProgressDialog(QWidget *window, const QString &command);

    // Until the command says how much it has to do, the bar just moves.
    void setProgress(qint64 done, qint64 total);
    QPushButton *cancelButton() const { return m_cancel; }

signals:
    void cancelRequested();

public slots:
    void reject() override; // asks the command to stop, and waits for it

private:
    QLabel *m_label = nullptr;
    QProgressBar *m_bar = nullptr;
    QPushButton *m_cancel = nullptr;
};
