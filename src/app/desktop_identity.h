#pragma once

#include <QIcon>
#include <QString>

// How the desktop knows the program. One id names the desktop entry, the icon
// and the AppStream component; given to the application as its desktop file
// name, it lets Wayland and X11 desktops match the window to its entry.
QString desktopId();

// The window icon in every size installed for the desktop.
QIcon appIcon();
