// The help viewer: shows one help file (Markdown) as rich text in a window of
// its own. Started by Torvane with the help file's path as its only argument;
// Torvane may end it at any time, so it keeps nothing that needs saving.
#include "helpviewer/page/HelpPage.h"
#include "helpviewer/win32/Resources.h"
#include "platform/LibrarySearch.h"

#include <windows.h>

#include <richedit.h>
#include <shellapi.h>

#include <array>
#include <filesystem>
#include <string>

namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "wide characters are UTF-16 units");

const wchar_t* const windowClassName = L"TorvaneHelpViewer";

struct Viewer {
    int dpi = 96;
    HWND text = nullptr;
};
Viewer viewer;

int scaled(int units) {
    return MulDiv(units, viewer.dpi, 96);
}

int displayDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

std::u16string helpPathArgument() {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::u16string path;
    if (arguments && count > 1)
        path = reinterpret_cast<const char16_t*>(arguments[1]);
    LocalFree(arguments);
    return path;
}

// The rich edit control of Windows (Msftedit.dll), or its older form where
// that one is missing, each loaded from the system's own folder only: a
// library of the same name in the program's folder is never taken.
HWND createTextView(HWND parent, HINSTANCE instance) {
    struct Kind {
        const wchar_t* library;
        const wchar_t* windowClass;
    };
    const std::array kinds = {Kind{L"Msftedit.dll", L"RICHEDIT50W"},
                              Kind{L"Riched20.dll", L"RICHEDIT20W"}};
    for (const Kind& kind : kinds) {
        if (!LoadLibraryExW(kind.library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32))
            continue;
        HWND text = CreateWindowExW(0, kind.windowClass, L"",
                                    WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE |
                                        ES_READONLY | ES_NOHIDESEL,
                                    0, 0, 0, 0, parent, nullptr, instance, nullptr);
        if (text)
            return text;
    }
    return nullptr;
}

void showPage(HWND window, HWND text, const helpviewer::HelpPage& page) {
    SetWindowTextW(window, reinterpret_cast<const wchar_t*>(page.title.c_str()));
    // The default limit of 32767 characters would cut a long help file short.
    SendMessageW(text, EM_EXLIMITTEXT, 0, static_cast<LPARAM>(helpviewer::MaxHelpFileBytes));
    SETTEXTEX how{ST_DEFAULT, CP_ACP};
    SendMessageW(text, EM_SETTEXTEX, reinterpret_cast<WPARAM>(&how),
                 reinterpret_cast<LPARAM>(page.rtf.c_str()));
}

// The text keeps a margin inside the control, so it does not touch the frame.
void fitText(int width, int height) {
    MoveWindow(viewer.text, 0, 0, width, height, TRUE);
    RECT area{};
    GetClientRect(viewer.text, &area);
    InflateRect(&area, -scaled(helpviewer::TextMargin), -scaled(helpviewer::TextMargin));
    SendMessageW(viewer.text, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&area));
}

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        if (viewer.text)
            fitText(LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_SETFOCUS:
        if (viewer.text)
            SetFocus(viewer.text);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

bool registerWindowClass(HINSTANCE instance) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = instance;
    windowClass.hIcon =
        static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(HELP_VIEWER_ICON), IMAGE_ICON,
                                      GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
    windowClass.hIconSm = static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(HELP_VIEWER_ICON), IMAGE_ICON,
                   GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = windowClassName;
    return RegisterClassExW(&windowClass) != 0;
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    platform::restrictLibrarySearch();
    viewer.dpi = displayDpi();
    if (!registerWindowClass(instance))
        return 1;

    const std::u16string path = helpPathArgument();
    const helpviewer::HelpTexts texts = helpviewer::helpTextsFor(std::filesystem::path(path));
    const auto* title = reinterpret_cast<const wchar_t*>(texts.title.c_str());

    const DWORD style = WS_OVERLAPPEDWINDOW;
    RECT frame{0, 0, scaled(helpviewer::WindowWidth), scaled(helpviewer::WindowHeight)};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    HWND window = CreateWindowExW(0, windowClassName, title, style, CW_USEDEFAULT, CW_USEDEFAULT,
                                  frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                  nullptr, instance, nullptr);
    if (!window)
        return 1;
    viewer.text = createTextView(window, instance);
    if (!viewer.text) {
        // In the language of the help file, as the page would have been.
        MessageBoxW(window, reinterpret_cast<const wchar_t*>(texts.noRichText.c_str()), title,
                    MB_OK | MB_ICONERROR);
        DestroyWindow(window);
        return 1;
    }

    const auto content = helpviewer::readHelpFile(std::u16string(path));
    // The text goes in once its margins are set: setting them afterwards
    // leaves the first lines scrolled out of view under Wine.
    RECT client{};
    GetClientRect(window, &client);
    fitText(client.right, client.bottom);
    showPage(window, viewer.text, helpviewer::helpPageFor(content, path, texts));
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    SetFocus(viewer.text);

    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
