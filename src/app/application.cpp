/*
 * Gives the desktop the program's identity and wraps Qt's event delivery in a catch, since an
 * exception must not pass through the event loop.
 */
#include "app/application.h"

#include "app/desktop_identity.h"
#include "app/message_box.h"

#include <exception>

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("quantum-encryption"));
    setApplicationDisplayName(QStringLiteral("Quantum encryption technology"));
    setDesktopFileName(desktopId());
    setWindowIcon(appIcon());
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        MessageBox::show(QString::fromUtf8(error.what()));
    } catch (...) {
        MessageBox::show(QStringLiteral("Unknown error"));
    }
    // The handler did not finish, so the event counts as not handled.
    return false;
}
