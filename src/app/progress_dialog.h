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
    // `units`: how many the command reports at its end; 0 when it reports none.
    ProgressDialog(QWidget *window, const QString &command, qint64 units);

    void setDone(qint64 units);
    QPushButton *cancelButton() const { return m_cancel; }

signals:
    void cancelRequested();

public slots:
    void reject() override; // asks the command to stop, and waits for it

private:
    QLabel *m_label = nullptr;
    QProgressBar *m_bar = nullptr;
    QPushButton *m_cancel = nullptr;
    qint64 m_units = 0;
};
