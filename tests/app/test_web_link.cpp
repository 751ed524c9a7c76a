// The web link: which addresses reach the browser, and in which form.
#include "WebAddressCases.h"
#include "app/WebLink.h"
#include "platform/WebAddress.h"
#include "tests/TextOutput.h"

#include <doctest/doctest.h>

#include <vector>

using webcases::Addresses;

TEST_CASE("only http and https addresses with a host are browsable") {
    for (const auto& c : Addresses) {
        CAPTURE(c.what);
        const auto browsable = platform::browsableAddress(c.address);
        if (c.expected.empty()) {
            CHECK_MESSAGE(!browsable, "refused, yet made: ",
                          browsable ? doctest::toString(*browsable) : doctest::String());
        } else {
            REQUIRE(browsable);
            CHECK(*browsable == c.expected);
        }
    }
}

TEST_CASE("OpenWebSite hands the browsable address to the browser, and nothing else") {
    for (const auto& c : Addresses) {
        CAPTURE(c.what);
        std::vector<std::u16string> opened; // takes the place of the browser
        app::OpenWebSite(c.address, [&](const std::u16string& a) { opened.push_back(a); });
        CHECK(opened == (c.expected.empty() ? std::vector<std::u16string>{}
                                            : std::vector<std::u16string>{c.expected}));
    }
}
