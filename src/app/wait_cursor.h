#pragma once

#include <QGuiApplication>

// The busy cursor for as long as a command over the whole text runs, taken
// down however the command ends. The window does not repaint meanwhile: on
// ten million characters such a command takes seconds, not minutes
// (bench/large_text_bench).
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};
