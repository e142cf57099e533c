#include "app/message_box.h"

#include <QApplication>
#include <QMessageBox>

namespace MessageBox {

namespace {
Handler &handler()
{
    static Handler h;
    return h;
}
} // namespace

void show(const QString &text)
{
    if (handler()) {
        handler()(text);
        return;
    }
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QApplication::applicationDisplayName());
    box.setText(text);
    box.exec();
}

void setHandler(Handler h)
{
    handler() = std::move(h);
}

} // namespace MessageBox
