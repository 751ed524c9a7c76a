#pragma once

// What atomic_saver.cpp writes and the test that ends it expects.

#include <filesystem>
#include <string>

namespace atomicsaves {

// Two contents of different lengths, so that a mixture of them or a file cut
// short is told apart from both.
inline std::string firstContent() {
    std::string content;
    for (int line = 0; line < 40; ++line)
        content += "first content, line " + std::to_string(line) + "\r\n";
    return content;
}

inline std::string secondContent() {
    std::string content;
    for (int line = 0; line < 400; ++line)
        content += "the second and longer content, line " + std::to_string(line) + "\r\n";
    return content;
}

// Made by the saver once its first save is done: from then on it saves in a
// loop.
inline std::filesystem::path savingMarkerFor(const std::filesystem::path& file) {
    return file.parent_path() /
           (file.filename().native() + std::filesystem::path(".saving").native());
}

} // namespace atomicsaves
