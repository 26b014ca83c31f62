#include "Platform/HTTP/URL.h"

#include <gmock/gmock.h>
#include <vector>

namespace vorn {
namespace {

struct ParsedCase {
    const char* text;
    const char* scheme;
    const char* host;
    const char* path;
    bool hasUserInfo = false;
};

TEST(URL, IsTakenApart)
{
    const std::vector<ParsedCase> cases{
        {"https://api.example.org", "https", "api.example.org", ""},
        {"https://api.example.org/", "https", "api.example.org", "/"},
        {"HTTPS://API.Example.ORG/Path", "https", "api.example.org", "/Path"},
        {"http://localhost:8787/api/v1/", "http", "localhost", "/api/v1/"},
        {"http://127.0.0.1:65535", "http", "127.0.0.1", ""},
        {"http://host:/x", "http", "host", "/x"},
        {"http://host?a=/b", "http", "host", ""},
        {"http://host#f/g?h", "http", "host", ""},
        {"http://host/a/../b/./c//d", "http", "host", "/a/../b/./c//d"},
        {"http://host/a%2Fb%20c;d=1,2/@:!$&'()*+", "http", "host", "/a%2Fb%20c;d=1,2/@:!$&'()*+"},
        {"https://host/p?X-Sig=a%2Bb/c?d&e=f#g", "https", "host", "/p"},
        {"http://[::1]:80/x", "http", "::1", "/x"},
        {"http://[2001:DB8::1]", "http", "2001:db8::1", ""},
        {"http://user:pass@host/", "http", "host", "/", true},
        {"http://@host/", "http", "host", "/", true},
        {"http://user:@127.0.0.1:1/", "http", "127.0.0.1", "/", true},
        {"http://localhost@evil.example/", "http", "evil.example", "/", true},
        {"http://localhost.evil.example/", "http", "localhost.evil.example", "/"},
        {"x-scheme+1.0://host", "x-scheme+1.0", "host", ""},
        {"http://xn--bcher-kva.example", "http", "xn--bcher-kva.example", ""},
        {"http://a_b-c.example", "http", "a_b-c.example", ""},
    };
    for (const auto& [text, scheme, host, path, hasUserInfo] : cases) {
        SCOPED_TRACE(text);
        const auto url = URL::parse(text);
        ASSERT_TRUE(url);
        EXPECT_EQ(url->text(), text);
        EXPECT_EQ(url->scheme(), scheme);
        EXPECT_EQ(url->host(), host);
        EXPECT_EQ(url->path(), path);
        EXPECT_EQ(url->hasUserInfo(), hasUserInfo);
    }
}

TEST(URL, IsNotMadeOfOtherTexts)
{
    using namespace std::string_view_literals;
    for (const auto text : {
             ""sv,
             " "sv,
             "api.example.org"sv,
             "//host/x"sv,
             "/path"sv,
             "://host"sv,
             "http"sv,
             "http:"sv,
             "http:/"sv,
             "http:/host"sv,
             "http://"sv,
             "http:///path"sv,
             "http://?q"sv,
             "http://:80/"sv,
             "http://user@/"sv,
             "1http://host"sv,
             "ht tp://host"sv,
             "http ://host"sv,
             " http://host"sv,
             "http://host "sv,
             "http://host\n"sv,
             "http://ho st/"sv,
             "http://host/a b"sv,
             "http://host/a\tb"sv,
             "http://host/a\r\nb"sv,
             "http://host/?q=a b"sv,
             "http://host/#a b"sv,
             "http://host/\0"sv,
             "http://host/\x7F"sv,
             "http://ho\x01st"sv,
             "http://host:x/"sv,
             "http://host:80x/"sv,
             "http://host:-1/"sv,
             "http://host:0/"sv,
             "http://host:65536/"sv,
             "http://host:99999999999/"sv,
             "http://host:80:80/"sv,
             "http://a@b@host/"sv,
             "http://[::1/"sv,
             "http://[::1]x/"sv,
             "http://[host]/"sv,
             "http://[127.0.0.1]/"sv,
             "http://::1/"sv,
             "http://host]/"sv,
             "http://host/%"sv,
             "http://host/%4"sv,
             "http://host/%4g"sv,
             "http://host/<a>"sv,
             "http://host/\"a\""sv,
             "http://host/{a}"sv,
             "http://host/a|b"sv,
             "http://host/a\\b"sv,
             "http://host\\@evil.example/"sv,
             "http://host/a^b"sv,
             "http://host/`"sv,
             "http://b\xC3\xBC"
             "cher.example"sv,
             "http://host/\xC3\xBC"sv,
             "http://host/\xFF"sv,
             "http://host/#a#b"sv,
             "file:///etc/passwd"sv,
             "mailto:a@example.org"sv,
             "javascript:alert(1)"sv,
         }) {
        EXPECT_EQ(URL::parse(text), std::nullopt) << text;
    }
}

TEST(URL, IsSecureOrLocal)
{
    const std::vector<std::pair<const char*, bool>> cases{
        {"https://host", true},          {"HTTPS://host", true},
        {"http://localhost:1", true},    {"http://LOCALHOST", true},
        {"http://127.0.0.1:8787", true}, {"http://host", false},
        {"http://127.0.0.2", false},     {"http://[::1]", false},
        {"http://192.168.1.2", false},   {"http://localhost.evil.example", false},
        {"http://127.1", false},         {"http://0x7f000001", false},
        {"http://loc%61lhost", false},   {"http://localhost.", false},
        {"ftp://localhost", false},      {"http://localhost@evil.example", false},
    };
    for (const auto& [text, expected] : cases) {
        const auto url = URL::parse(text);
        ASSERT_TRUE(url) << text;
        EXPECT_EQ(url->isSecureOrLocal(), expected) << text;
    }
}

struct AppendCase {
    const char* base;
    const char* component;
    const char* expected;
};

TEST(URL, TakesAPathComponent)
{
    const std::vector<AppendCase> cases{
        {"https://host", "api/v1", "https://host/api/v1"},
        {"https://host/", "api/v1", "https://host/api/v1"},
        {"https://host/api/v1", "desktop/nimbrel", "https://host/api/v1/desktop/nimbrel"},
        {"https://host/api/v1/", "desktop/nimbrel", "https://host/api/v1/desktop/nimbrel"},
        {"https://host/api", "/v1", "https://host/api/v1"},
        {"https://host?x=1", "api", "https://host/api?x=1"},
        {"https://host/a?x=/1#f", "b", "https://host/a/b?x=/1#f"},
        {"https://user@host:1", "b", "https://user@host:1/b"},
        {"https://host/a%20b", "c d", "https://host/a%20b/c%20d"},
        {"https://host", "a?b#c%d", "https://host/a%3Fb%23c%25d"},
        {"https://host", "a:b@c;d=e,f!$&'()*+~_-.", "https://host/a:b@c;d=e,f!$&'()*+~_-."},
        {"https://host", "\xC3\xA9\r\n\"", "https://host/%C3%A9%0D%0A%22"},
        {"https://host", "../a", "https://host/../a"},
    };
    for (const auto& [base, component, expected] : cases) {
        const auto url = URL::parse(base);
        ASSERT_TRUE(url) << base;
        const URL longer = url->appendingPathComponent(component);
        EXPECT_EQ(longer.text(), expected);
        const auto parsed = URL::parse(longer.text());
        ASSERT_TRUE(parsed) << longer.text();
        EXPECT_EQ(longer.path(), parsed->path());
        EXPECT_EQ(longer.host(), parsed->host());
    }
}

} // namespace
} // namespace vorn
