// Replacing a file in one step: new files, permission bits, symbolic links,
// and failures that must leave the old file exactly as it was.
#include "platform/AtomicFile.h"
#include "tests/TestFiles.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include <aclapi.h>
#include <sddl.h>
#else
#include "tests/UnprivilegedRun.h"

#include <sys/stat.h>
#endif

namespace fs = std::filesystem;
using testfiles::entriesOf;
using testfiles::readBytes;
using testfiles::writeBytes;
using Names = std::vector<std::string>;

#ifdef _WIN32
namespace {

// A file's own access rules in the system's text form, "D:P(A;;FA;;;WD)..."
// ("P": protected, nothing handed down by the folder).
std::string accessRulesOf(const fs::path& path) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
        return "<unreadable>";
    LPWSTR text = nullptr;
    ::ConvertSecurityDescriptorToStringSecurityDescriptorW(
        descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr);
    const std::wstring wide = text != nullptr ? text : L"<unreadable>";
    ::LocalFree(text);
    ::LocalFree(descriptor);
    return std::string(wide.begin(), wide.end()); // the text form is ASCII
}

bool setProtectedAccessRules(const fs::path& path, const wchar_t* rules) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(rules, SDDL_REVISION_1, &descriptor,
                                                                nullptr))
        return false;
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    PACL list = nullptr;
    const bool set =
        ::GetSecurityDescriptorDacl(descriptor, &present, &list, &defaulted) &&
        ::SetNamedSecurityInfoW(const_cast<wchar_t*>(path.c_str()), SE_FILE_OBJECT,
                                DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                nullptr, nullptr, list, nullptr) == ERROR_SUCCESS;
    ::LocalFree(descriptor);
    return set;
}

} // namespace
#else
namespace {

mode_t permissionsOf(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Sets the process's umask for the lifetime of the object.
class Umask {
public:
    explicit Umask(mode_t mask) : saved_(::umask(mask)) {}
    ~Umask() { ::umask(saved_); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t saved_;
};

} // namespace
#endif

TEST_CASE("A new file gets the content and is private to its user") {
    testfiles::TemporaryFolder dir;
    REQUIRE(dir.isValid());
#ifdef _WIN32
    // A new file takes the access rights its folder hands down, as any does.
    const fs::path path = dir / u8"neu ☃";
    REQUIRE(platform::canReplaceFile(path));
    REQUIRE(platform::replaceFileAtomically(path, "content\r\n"));
    CHECK(readBytes(path) == "content\r\n");
    fs::remove(path);
#else
    for (const mode_t mask : {mode_t(0), mode_t(022)}) {
        CAPTURE(mask);
        const Umask umask(mask);
        const fs::path path = dir / ("new" + std::to_string(mask));
        REQUIRE(platform::replaceFileAtomically(path, "content\r\n"));
        CHECK(readBytes(path) == "content\r\n");
        CHECK(permissionsOf(path) == 0600); // whatever the umask allows others
        fs::remove(path);
    }
#endif
    REQUIRE(platform::replaceFileAtomically(dir / "empty", ""));
    CHECK(readBytes(dir / "empty") == "");
    CHECK(entriesOf(dir.path()) == Names{"empty"});
}

TEST_CASE("A replaced file keeps its permission bits, and nothing else is left") {
    testfiles::TemporaryFolder dir;
    REQUIRE(dir.isValid());
#ifdef _WIN32
    // The file's own rules, not those its folder would hand a new file.
    // Wine keeps rules only where its file system can store them.
    const fs::path path = dir / "file";
    for (const wchar_t* rules : {L"D:P(A;;FA;;;WD)", L"D:P(A;;FA;;;WD)(A;;FR;;;AN)"}) {
        REQUIRE(writeBytes(path, "a longer old content than the new one"));
        REQUIRE(setProtectedAccessRules(path, rules));
        const std::string before = accessRulesOf(path);
        CAPTURE(before);
        REQUIRE(platform::canReplaceFile(path));
        REQUIRE(platform::replaceFileAtomically(path, "new"));
        CHECK(readBytes(path) == "new");
        if (before.starts_with("D:P"))
            CHECK(accessRulesOf(path) == before);
        else
            MESSAGE("access rules not checked: this file system does not keep them");
        CHECK(entriesOf(dir.path()) == Names{"file"});
        fs::remove(path);
    }
#else
    const Umask umask(022);
    for (const mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0664), mode_t(0604)}) {
        CAPTURE(mode);
        const fs::path path = dir / "file";
        REQUIRE(writeBytes(path, "a longer old content than the new one"));
        REQUIRE(::chmod(path.c_str(), mode) == 0);
        REQUIRE(platform::replaceFileAtomically(path, "new"));
        CHECK(readBytes(path) == "new");
        CHECK(permissionsOf(path) == mode);
        CHECK(entriesOf(dir.path()) == Names{"file"});
    }
#endif
}

#ifndef _WIN32
// The link stays as it was, pointing where it pointed; the content goes to
// the file at the end of the chain, by a temporary file in that file's folder.
TEST_CASE("A symbolic link stays a link and its target gets the content") {
    testfiles::TemporaryFolder dir;
    REQUIRE(dir.isValid());
    const fs::path links = dir / "links";
    const fs::path store = dir / "store";
    REQUIRE(fs::create_directory(links));
    REQUIRE(fs::create_directory(store));
    const fs::path target = store / "real";

    const struct {
        const char* what;
        std::vector<std::pair<std::string, fs::path>> chain; // link name, what it points to
        bool targetExists;
    } cases[] = {
        {"relative link", {{"link", "../store/real"}}, true},
        {"absolute link", {{"link", target}}, true},
        {"chain of two links", {{"link", "second"}, {"second", "../store/real"}}, true},
        {"dangling link: the target is created", {{"link", "../store/real"}}, false},
    };
    for (const auto& c : cases) {
        CAPTURE(c.what);
        fs::remove_all(links);
        fs::remove_all(store);
        REQUIRE(fs::create_directory(links));
        REQUIRE(fs::create_directory(store));
        if (c.targetExists) {
            REQUIRE(writeBytes(target, "old"));
            REQUIRE(::chmod(target.c_str(), 0640) == 0);
        }
        Names linkNames;
        for (const auto& [name, pointsTo] : c.chain) {
            fs::create_symlink(pointsTo, links / name);
            linkNames.push_back(name);
        }
        std::sort(linkNames.begin(), linkNames.end());

        REQUIRE(platform::replaceFileAtomically(links / "link", "new"));
        for (const auto& [name, pointsTo] : c.chain) {
            CHECK(fs::is_symlink(links / name));
            CHECK(fs::read_symlink(links / name) == pointsTo);
        }
        CHECK(readBytes(target) == "new");
        if (c.targetExists)
            CHECK(permissionsOf(target) == 0640);
        CHECK(entriesOf(links) == linkNames);
        CHECK(entriesOf(store) == Names{"real"});
    }
}
#endif

#ifndef _WIN32
// In a folder others may write to, a name may be theirs: a save neither goes
// through their link (which would let them choose the file it overwrites)
// nor replaces their file, and a link of the user's own must lead to a file
// of the user's own.
TEST_CASE("A save never goes through another user's link or replaces their file") {
    testfiles::TemporaryFolder dir;
    REQUIRE(dir.isValid());
    REQUIRE(::chmod(dir.path().c_str(), 0755) == 0);
    const fs::path shared = dir / "shared";
    REQUIRE(fs::create_directory(shared));
    REQUIRE(::chmod(shared.c_str(), 0777) == 0);
    const fs::path victim = dir / "victim";
    REQUIRE(writeBytes(victim, "the user's own file\n"));
    const fs::path name = shared / "settings";
    const std::string othersFile = (shared / "theirs").string();

    const struct {
        const char* what;
        std::string byThem; // run as the other user
        std::string byUser; // then run as the user
    } cases[] = {
        {"their link to the user's file", "ln -s " + victim.string() + " " + name.string(), ""},
        {"their file", "echo theirs > " + name.string() + "; chmod 666 " + name.string(), ""},
        {"the user's link to their file",
         "echo theirs > " + othersFile + "; chmod 666 " + othersFile,
         "ln -s " + othersFile + " " + name.string()},
    };
    for (const auto& c : cases) {
        CAPTURE(c.what);
        for (const auto& entry : fs::directory_iterator(shared))
            fs::remove(entry.path());
        if (!testfiles::runAsAnotherUser(c.byThem)) {
            MESSAGE("skipped: this test cannot act as another user");
            return;
        }
        if (!c.byUser.empty())
            REQUIRE(std::system(c.byUser.c_str()) == 0);
        const Names before = entriesOf(shared);
        const std::string nameHeld =
            fs::is_symlink(name) ? fs::read_symlink(name).string() : readBytes(name);

        CHECK_FALSE(platform::canReplaceFile(name));
        CHECK_FALSE(platform::replaceFileAtomically(name, "new"));
        CHECK(readBytes(victim) == "the user's own file\n");
        CHECK(entriesOf(shared) == before);
        CHECK((fs::is_symlink(name) ? fs::read_symlink(name).string() : readBytes(name)) ==
              nameHeld);
        if (fs::exists(othersFile))
            CHECK(readBytes(othersFile) == "theirs\n");
    }
}
#endif

// Each of these fails, leaves the old file byte for byte and leaves no
// temporary file behind.
TEST_CASE("A replacement that cannot be made leaves everything as it was") {
    testfiles::TemporaryFolder dir;
    REQUIRE(dir.isValid());
    const fs::path folder = dir / "folder";
    REQUIRE(fs::create_directory(folder));
    const fs::path path = folder / "file";
    const std::string old = "old content\n";
    REQUIRE(writeBytes(path, old));
    const std::string bytes(200, 'n');

    SUBCASE("the path is a folder") {
        CHECK_FALSE(platform::canReplaceFile(folder));
        CHECK_FALSE(platform::replaceFileAtomically(folder, bytes));
        CHECK(entriesOf(folder) == Names{"file"});
    }
    SUBCASE("the path lies below a file") {
        CHECK_FALSE(platform::canReplaceFile(path / "below"));
        CHECK_FALSE(platform::replaceFileAtomically(path / "below", bytes));
    }
    SUBCASE("the folder is missing") {
        CHECK_FALSE(platform::canReplaceFile(dir / "missing" / "file"));
        CHECK_FALSE(platform::replaceFileAtomically(dir / "missing" / "file", bytes));
        CHECK_FALSE(fs::exists(dir / "missing"));
    }
#ifdef _WIN32
    SUBCASE("the file is read-only") {
        REQUIRE(::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
        CHECK_FALSE(platform::canReplaceFile(path));
        CHECK_FALSE(platform::replaceFileAtomically(path, bytes));
        ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    // The save gets as far as putting the new file in place, which the
    // other holder's sharing forbids: the finished temporary file must go.
    SUBCASE("another program holds the file open and forbids renaming it") {
        const HANDLE held =
            ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        REQUIRE(held != INVALID_HANDLE_VALUE);
        CHECK_FALSE(platform::replaceFileAtomically(path, bytes));
        ::CloseHandle(held);
    }
#else
    SUBCASE("the path is a pipe") {
        REQUIRE(::mkfifo((folder / "fifo").c_str(), 0600) == 0);
        CHECK_FALSE(platform::canReplaceFile(folder / "fifo"));
        CHECK_FALSE(platform::replaceFileAtomically(folder / "fifo", bytes));
        CHECK(fs::is_fifo(folder / "fifo"));
        CHECK(entriesOf(folder) == Names{"fifo", "file"});
    }
    SUBCASE("a loop of symbolic links") {
        fs::create_symlink("loop2", folder / "loop1");
        fs::create_symlink("loop1", folder / "loop2");
        CHECK_FALSE(platform::canReplaceFile(folder / "loop1"));
        CHECK_FALSE(platform::replaceFileAtomically(folder / "loop1", bytes));
        CHECK(entriesOf(folder) == Names{"file", "loop1", "loop2"});
    }
    SUBCASE("the file size limit is reached part-way") {
        CHECK(platform::canReplaceFile(path));
        bool replaced = true;
        REQUIRE(testfiles::withFileSizeLimit(
            64, [&] { replaced = platform::replaceFileAtomically(path, bytes); }));
        CHECK_FALSE(replaced);
    }
#endif
    CHECK(readBytes(path) == old);
    CHECK(entriesOf(dir.path()) == Names{"folder"});
    const Names inFolder = entriesOf(folder);
    CHECK(std::count(inFolder.begin(), inFolder.end(), "file") == 1);
    for (const std::string& name : inFolder)
        CHECK_FALSE(name.starts_with(".file"));
}

#ifndef _WIN32
// A file the user may not write, or a folder in which nothing may be created,
// is left alone, although renaming over a read-only file would work.
TEST_CASE("A file or folder without write permission is left alone") {
    testfiles::TemporaryFolder dir;
    REQUIRE(dir.isValid());
    REQUIRE(::chmod(dir.path().c_str(), 0755) == 0);
    const fs::path probe = dir / "probe";
    REQUIRE(writeBytes(probe, "read-only"));
    REQUIRE(::chmod(probe.c_str(), 0444) == 0);
    const fs::path folder = dir / "folder";
    REQUIRE(fs::create_directory(folder));
    const fs::path path = folder / "file";
    const std::string old = "old content\n";
    REQUIRE(writeBytes(path, old));

    bool readOnlyFolder = false;
    SUBCASE("read-only file in a writable folder") {
        readOnlyFolder = false;
    }
    SUBCASE("writable file in a read-only folder") {
        readOnlyFolder = true;
    }
    REQUIRE(::chmod(path.c_str(), readOnlyFolder ? 0666 : 0444) == 0);
    REQUIRE(::chmod(folder.c_str(), readOnlyFolder ? 0555 : 0777) == 0);

    const auto run = testfiles::runWherePermissionsBind(probe, [&] {
        return !platform::canReplaceFile(path) && !platform::replaceFileAtomically(path, "new");
    });
    ::chmod(folder.c_str(), 0777);
    if (!run.ran) {
        MESSAGE("skipped: " << run.whyNotRun);
        return;
    }
    CHECK(run.held);
    CHECK(readBytes(path) == old);
    CHECK(entriesOf(folder) == Names{"file"});
}
#endif
