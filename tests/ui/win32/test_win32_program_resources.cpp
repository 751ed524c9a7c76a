// What Torvane.exe carries for Windows: the version record with the build
// settings, the application icon in its sizes, and the manifest asking for
// common controls 6, DPI awareness and the invoker's rights. Read from the
// built program beside this test, as Windows reads them.

#include <windows.h>

#include <doctest/doctest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

std::filesystem::path programBesideTest() {
    std::vector<wchar_t> path(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    return std::filesystem::path(std::wstring(path.data(), length)).parent_path() / L"Torvane.exe";
}

// A string of the version record's English (US), Unicode block.
std::wstring versionString(const std::vector<char>& record, const std::wstring& name) {
    void* value = nullptr;
    UINT length = 0;
    const std::wstring key = L"\\StringFileInfo\\040904B0\\" + name;
    if (!VerQueryValueW(record.data(), key.c_str(), &value, &length) || !value)
        return L"<missing>";
    return std::wstring(static_cast<const wchar_t*>(value));
}

// A build setting (UTF-8) as Windows' text.
std::wstring setting(const char* utf8) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    std::wstring text(std::size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, text.data(), length);
    text.resize(std::size_t(length > 0 ? length - 1 : 0));
    return text;
}

std::string resourceBytes(HMODULE module, LPCWSTR type, int id) {
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), type);
    if (!found)
        return {};
    HGLOBAL loaded = LoadResource(module, found);
    const auto* bytes = static_cast<const char*>(LockResource(loaded));
    return bytes ? std::string(bytes, SizeofResource(module, found)) : std::string();
}

} // namespace

TEST_CASE("the version record: 1.0.0.0, an application, and the build settings") {
    const std::wstring program = programBesideTest().wstring();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &ignored);
    REQUIRE(size > 0);
    std::vector<char> record(size);
    REQUIRE(GetFileVersionInfoW(program.c_str(), 0, size, record.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    REQUIRE(VerQueryValueW(record.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    CHECK(fixed->dwFileVersionMS == MAKELONG(0, 1));
    CHECK(fixed->dwFileVersionLS == 0);
    CHECK(fixed->dwProductVersionMS == MAKELONG(0, 1));
    CHECK(fixed->dwProductVersionLS == 0);
    CHECK(fixed->dwFileType == VFT_APP);

    CHECK(versionString(record, L"ProductName") == L"Torvane");
    CHECK(versionString(record, L"FileDescription") == L"Torvane");
    CHECK(versionString(record, L"InternalName") == L"Torvane");
    CHECK(versionString(record, L"OriginalFilename") == L"Torvane.exe");
    CHECK(versionString(record, L"FileVersion") == L"1.0.0.0");
    CHECK(versionString(record, L"ProductVersion") == L"1.0.0.0");
    CHECK(versionString(record, L"CompanyName") == L"Velmora");
    CHECK(versionString(record, L"LegalCopyright") == setting(TORVANE_CREDIT_RIGHTS));
    CHECK(versionString(record, L"E-mail") == setting(TORVANE_CONTACT_EMAIL));
    CHECK(versionString(record, L"Website") == setting(TORVANE_WEB_ADDRESS));
}

TEST_CASE("the icon in every size, and the manifest") {
    HMODULE program = LoadLibraryExW(programBesideTest().wstring().c_str(), nullptr,
                                     LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    REQUIRE(program);
    // The icon group lists one image per size of the program's pictures.
    const std::string group = resourceBytes(program, RT_GROUP_ICON, 1);
    REQUIRE(group.size() >= 6);
    const auto count =
        static_cast<unsigned char>(group[4]) + 256 * static_cast<unsigned char>(group[5]);
    CHECK(count == 6);
    for (const int size : {16, 32, 48, 256}) {
        CAPTURE(size);
        HICON icon =
            static_cast<HICON>(LoadImageW(program, MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, 0));
        CHECK(icon);
        ICONINFO info{};
        if (icon && GetIconInfo(icon, &info)) {
            BITMAP colour{};
            GetObjectW(info.hbmColor, sizeof(colour), &colour);
            CHECK(colour.bmWidth == size);
            DeleteObject(info.hbmColor);
            DeleteObject(info.hbmMask);
        }
        if (icon)
            DestroyIcon(icon);
    }

    const std::string manifest = resourceBytes(program, RT_MANIFEST, 1);
    CHECK(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"") !=
          std::string::npos);
    CHECK(manifest.find(">true</dpiAware>") != std::string::npos);
    CHECK(manifest.find("level=\"asInvoker\"") != std::string::npos);
    FreeLibrary(program);
}
