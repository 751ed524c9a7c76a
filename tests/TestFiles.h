#pragma once

// File helpers shared by the tests.

#include "core/PasswordOptions.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace testfiles {

// The whole content of a file, or a marker that no file holds when it
// cannot be read.
inline QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

inline bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The exact bytes of a saved settings file.
inline QByteArray settingsFileBytes(const QByteArray& language,
                                    const core::PasswordOptions& options = {}) {
    auto line = [](const QByteArray& key, std::int64_t value) {
        return key + " = " + QByteArray::number(value) + "\r\n";
    };
    return "\xEF\xBB\xBF\r\n; Torvane Preferences\r\n[Language]\r\nLanguage = " + language +
           "\r\n[General]\r\n" + line("CapitalLetters", options.CapitalLetters) +
           line("Letters", options.Letters) + line("Numbers", options.Numbers) +
           line("SpecialCharacters", options.SpecialCharacters) + line("Length", options.Length);
}

} // namespace testfiles
