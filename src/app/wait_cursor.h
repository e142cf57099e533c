#pragma once

#include <QGuiApplication>

// The busy cursor for as long as a command over the whole text runs, taken
// down however the command ends; the window repaints meanwhile, as the work
// runs on a thread of its own (background_command.h).
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};
