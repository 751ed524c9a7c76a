#include "platform/StandardOutput.h"

#include "platform/TextEncoding.h"

#include <algorithm>
#include <limits>

#include <windows.h>

namespace platform {
namespace {

// The system's words for an error, as UTF-8 without the closing line break.
std::string describeError(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::u16string message(text, text + length);
    ::LocalFree(text);
    while (!message.empty() && (message.back() == u'\n' || message.back() == u'\r' ||
                                message.back() == u' ' || message.back() == u'.'))
        message.pop_back();
    if (message.empty())
        return "system error " + std::to_string(error);
    return utf8FromUtf16(message);
}

// Cuts a file on a disk back to the end of the last whole line of the
// `written` bytes just written (earlier writes ended in whole lines).
void cutBackToWholeLine(HANDLE file, std::string_view written) {
    if (::GetFileType(file) != FILE_TYPE_DISK)
        return;
    const std::size_t lastLineEnd = written.rfind('\n');
    const std::size_t partial =
        written.size() - (lastLineEnd == written.npos ? 0 : lastLineEnd + 1);
    LARGE_INTEGER back{};
    back.QuadPart = -static_cast<LONGLONG>(partial);
    if (partial != 0 && ::SetFilePointerEx(file, back, nullptr, FILE_CURRENT))
        ::SetEndOfFile(file);
}

WriteResult writeAll(DWORD stream, std::string_view bytes, bool wholeLines = false) {
    const HANDLE handle = ::GetStdHandle(stream);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return {WriteOutcome::Failed, "there is no such stream"};
    const std::string_view all = bytes;
    const auto failed = [&](WriteResult result) {
        if (wholeLines)
            cutBackToWholeLine(handle, all.substr(0, all.size() - bytes.size()));
        return result;
    };
    while (!bytes.empty()) {
        const auto chunk = static_cast<DWORD>(
            std::min<std::size_t>(bytes.size(), std::numeric_limits<DWORD>::max()));
        DWORD written = 0;
        if (!::WriteFile(handle, bytes.data(), chunk, &written, nullptr)) {
            const DWORD error = ::GetLastError();
            // A pipe whose reading end has been closed reports either.
            if (error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA)
                return {WriteOutcome::ReaderGone, {}};
            return failed({WriteOutcome::Failed, describeError(error)});
        }
        if (written == 0)
            return failed({WriteOutcome::Failed, "nothing could be written"});
        bytes.remove_prefix(written);
    }
    return {};
}

} // namespace

void reportClosedReaders() {
    // Nothing to do: Windows has no signal for a closed pipe; the write
    // itself reports it.
}

WriteResult writeStandardOutput(std::string_view bytes) {
    return writeAll(STD_OUTPUT_HANDLE, bytes, true);
}

WriteResult writeStandardError(std::string_view bytes) {
    return writeAll(STD_ERROR_HANDLE, bytes);
}

} // namespace platform
