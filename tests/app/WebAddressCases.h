#pragma once

// Web addresses as given and what is handed to the browser ("" = nothing),
// shared by the test of the rule and the test through the desktop.

#include <string>

namespace webcases {

struct AddressCase {
    const char* what;
    std::u16string address;
    std::u16string expected;
};

inline const AddressCase Addresses[] = {
    {"bare host name", u"torvane.example", u"https://torvane.example"},
    {"bare host name with blanks around", u"  torvane.example \n", u"https://torvane.example"},
    {"bare host name with a path", u"torvane.example/help", u"https://torvane.example/help"},
    {"bare host name with port, query and fragment", u"torvane.example:8080/a?b=c#d",
     u"https://torvane.example:8080/a?b=c#d"},
    {"http kept", u"http://a.example/x", u"http://a.example/x"},
    {"https kept", u"https://a.example", u"https://a.example"},
    {"scheme in capitals", u"HTTPS://a.example/Path", u"https://a.example/Path"},
    {"host in capitals", u"http://A.Example/Path", u"http://a.example/Path"},
    {"IPv6 host with port", u"https://[::1]:8443/", u"https://[::1]:8443/"},
    {"escaped character", u"a.example/%41b", u"https://a.example/%41b"},
    {"file", u"file:///etc/passwd", u""},
    {"javascript", u"javascript:alert(1)", u""},
    {"data", u"data:text/html,<b>x</b>", u""},
    {"mailto", u"mailto:someone@a.example", u""},
    {"ftp", u"ftp://a.example", u""},
    {"user name before the host", u"https://someone@a.example", u""},
    {"https without host", u"https://", u""},
    {"https with an empty host", u"https:///path", u""},
    {"port that is no number", u"a.example:http", u""},
    {"port out of range", u"a.example:65536", u""},
    {"empty port", u"a.example:", u""},
    {"blank inside the host", u"torvane example", u""},
    {"blank in the path", u"a.example/a b", u""},
    {"broken escape", u"a.example/%4", u""},
    {"non-ASCII host", u"törvane.example", u""},
    {"control character", u"a.example/\u0007", u""},
    {"empty", u"", u""},
    {"blanks only", u"   ", u""},
};

} // namespace webcases
