#pragma once

// Where the program's settings are: the user's file ($XDG_CONFIG_HOME/tessivo/tessivo.conf, by
// default ~/.config/tessivo/tessivo.conf), then the system's, one in each of the system's
// configuration folders ($XDG_CONFIG_DIRS, by default /etc/xdg/tessivo/tessivo.conf), where a
// school's administrator sets defaults for every user. A value is taken from the first of them
// that has a sensible one.

#include <QString>
#include <QStringList>

namespace tessivo {

// The user's settings file; empty when the user has no configuration folder.
QString userSettingsFile();
// The system's settings files, in the order they are read.
QStringList systemSettingsFiles();
// The user's file, then the system's.
QStringList settingsFiles();

}  // namespace tessivo
