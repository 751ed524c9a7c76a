#include "Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

namespace platform {
namespace {

std::optional<QString> absoluteFromEnvironment(const char* name) {
    const QString value = qEnvironmentVariable(name);
    if (value.isEmpty() || !QDir::isAbsolutePath(value))
        return std::nullopt;
    return value;
}

} // namespace

std::optional<QString> applicationDataFolder() {
    if (auto config = absoluteFromEnvironment("XDG_CONFIG_HOME"))
        return config;
    if (auto home = absoluteFromEnvironment("HOME"))
        return *home + QStringLiteral("/.config");
    return std::nullopt;
}

QString programFolder() {
    // applicationDirPath() resolves /proc/self/exe, i.e. the real file.
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

bool pathExists(const QString& path) {
    struct stat info {};
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

void createFolder(const QString& path) {
    ::mkdir(QFile::encodeName(path).constData(), 0755);
}

} // namespace platform
