#include "ui/win32/AccessibleName.h"

#include "ui/win32/WideText.h"

#include <oleacc.h>

namespace ui::win32 {

void setAccessibleName(HWND control, std::u16string_view name) {
    if (!control)
        return;
    IAccPropServices* services = nullptr;
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IAccPropServices, reinterpret_cast<void**>(&services))) ||
        !services)
        return;
    const std::wstring text = wide(name);
    services->SetHwndPropStr(control, DWORD(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME,
                             text.c_str());
    services->Release();
}

} // namespace ui::win32
