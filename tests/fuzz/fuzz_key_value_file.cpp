// Fuzzes the key-value reader with arbitrary bytes, then walks and reads the
// result the way the settings store and the language loader do, and writes
// into it.
#include "settings/KeyValueFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    settings::KeyValueFile file;
    file.openBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));

    file.examineGroups();
    while (file.nextGroup()) {
        if (!file.examineKeys())
            continue;
        while (file.nextKey()) {
            (void)file.keyName();
            (void)file.keyValue();
        }
    }
    file.selectGroup(QStringLiteral("Language"));
    (void)file.readText(QStringLiteral("Language"), QString());
    file.selectGroup(QStringLiteral("General"));
    (void)file.readInteger(QStringLiteral("Length"), 16);
    file.selectGroup(QStringLiteral("missing"));
    file.writeComment(QStringLiteral("comment"));
    file.writeInteger(QStringLiteral("Length"), -1);
    file.selectGroup(QString());
    file.writeText(QStringLiteral("key"), QStringLiteral("value"));

    // What is written reads back to the same bytes.
    const QByteArray written = file.serialise();
    settings::KeyValueFile again;
    again.openBytes(written);
    if (again.serialise() != written)
        __builtin_trap();
    return 0;
}
