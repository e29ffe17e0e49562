/*
 * Points HOME and XDG_CONFIG_HOME into a temporary folder for the object's life, then restores
 * them.
 */
#include "support/fresh_home.h"

#include <QFile>

namespace pentarix::test {

// qgetenv cannot tell unset from empty, so hadConfig_ chooses between restoring and unsetting.
FreshHome::FreshHome()
    : home_(qgetenv("HOME")), config_(qgetenv("XDG_CONFIG_HOME")),
      hadConfig_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")) {
    qputenv("HOME", QFile::encodeName(dir_.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.path() + QStringLiteral("/.config")));
}

FreshHome::~FreshHome() {
    qputenv("HOME", home_);
    if (hadConfig_) {
        qputenv("XDG_CONFIG_HOME", config_);
    } else {
        qunsetenv("XDG_CONFIG_HOME");
    }
}

} // namespace pentarix::test
