// Fuzzes the key-value reader with arbitrary bytes, then walks and reads the
// result the way the settings store and the language loader do, and writes
// into it.
#include "settings/KeyValueFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    settings::KeyValueFile file;
    file.openBytes(std::string_view(reinterpret_cast<const char*>(data), size));

    file.examineGroups();
    while (file.nextGroup()) {
        if (!file.examineKeys())
            continue;
        while (file.nextKey()) {
            (void)file.keyName();
            (void)file.keyValue();
        }
    }
    file.selectGroup(u"Language");
    (void)file.readText(u"Language", u"");
    file.selectGroup(u"General");
    (void)file.readInteger(u"Length", 16);
    file.selectGroup(u"missing");
    file.writeComment(u"comment");
    file.writeInteger(u"Length", -1);
    file.selectGroup(u"");
    file.writeText(u"key", u"value");

    // What is written reads back to the same bytes.
    const std::string written = file.serialise();
    settings::KeyValueFile again;
    again.openBytes(written);
    if (again.serialise() != written)
        __builtin_trap();
    return 0;
}
