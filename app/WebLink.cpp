#include "app/WebLink.h"

#include "platform/WebAddress.h"

namespace app {

void OpenWebSite(const std::u16string& address,
                 const std::function<void(const std::u16string&)>& openAddress) {
    if (const auto browsable = platform::browsableAddress(address))
        openAddress(*browsable);
}

} // namespace app
