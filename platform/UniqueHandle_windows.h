#pragma once

// Only for the Windows sources of this layer.

#include <utility>

#include <windows.h>

namespace platform {

// A kernel handle closed when it goes out of scope, whichever way a
// function ends. Holds nothing for INVALID_HANDLE_VALUE and for null, the
// two ways Windows functions report that they opened nothing.
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(HANDLE handle) : handle_(handle) {}
    ~UniqueHandle() { reset(); }
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    bool valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }

    // Closes the handle now; false when closing reports a failure.
    bool close() {
        if (!valid()) {
            handle_ = nullptr;
            return true;
        }
        return ::CloseHandle(std::exchange(handle_, nullptr)) != 0;
    }
    void reset() { close(); }

private:
    HANDLE handle_ = nullptr;
};

} // namespace platform
