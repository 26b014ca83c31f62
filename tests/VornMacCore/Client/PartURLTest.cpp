#include "Platform/HTTP/URLError.h"
#include "tests/VornMacCore/Client/TrapServer.h"
#include "tests/VornMacCore/Client/UploadFixture.h"

#include <gmock/gmock.h>

namespace vorn {
namespace {

using namespace testing;
using ::testing::ElementsAre;
using PartRefused = UploadError::PartRefused;

struct Case {
    const char* name;
    std::string url;
};

/// URLs to which no part of an archive may go. If they lead anywhere, it is to the trap.
std::vector<Case> hostileURLs(const std::string& port)
{
    const auto at = [&port](const std::string& host) { return "http://" + host + ":" + port + "/x?signature=canary"; };
    return {
        {"nothing", ""},
        {"no URL", "not a url"},
        {"only a path", "/parts/1"},
        {"no scheme", "127.0.0.1:" + port + "/x"},
        {"no scheme before the slashes", "//127.0.0.1:" + port + "/x"},
        {"a file", "file:///etc/passwd"},
        {"a file with a host", "file://localhost/etc/passwd"},
        {"FTP", "ftp://127.0.0.1:" + port + "/x"},
        {"gopher", "gopher://127.0.0.1:" + port + "/x"},
        {"a dictionary server", "dict://127.0.0.1:" + port + "/x"},
        {"a socket", "unix:///var/run/x"},
        {"a script", "javascript:alert(1)"},
        {"data", "data:text/plain,x"},
        {"a scheme that only begins like http", "httpx://127.0.0.1:" + port + "/x"},
        {"no host", "https:///x"},
        {"no host but a port", "https://:" + port + "/x"},
        {"one slash", "http:/127.0.0.1:" + port + "/x"},
        {"no slash", "http:127.0.0.1:" + port + "/x"},
        {"another machine of the loopback net", at("127.0.0.2")},
        {"the short form of an address", at("127.1")},
        {"an address as one number", at("2130706433")},
        {"an address in hexadecimal", at("0x7f000001")},
        {"an address in octal", at("0177.0.0.1")},
        {"an address with a dot at its end", at("127.0.0.1.")},
        {"this machine by IPv6", at("[::1]")},
        {"this machine by mapped IPv6", at("[::ffff:127.0.0.1]")},
        {"any address", at("0.0.0.0")},
        {"a private network", "http://192.168.0.1/x"},
        {"a name under localhost", at("a.localhost")},
        {"localhost with a dot at its end", at("localhost.")},
        {"a name that begins with localhost", at("localhost.evil.example")},
        {"a name that begins with the address", at("127.0.0.1.evil.example")},
        {"a name that ends with localhost", at("notlocalhost")},
        {"another host without encryption", "http://storage.example/x"},
        {"a user", "http://user@127.0.0.1:" + port + "/x"},
        {"a user and a password", "http://user:secret@127.0.0.1:" + port + "/x"},
        {"an empty user", "http://@127.0.0.1:" + port + "/x"},
        {"an encrypted one with a user", "https://user:secret@127.0.0.1:" + port + "/x"},
        {"the address as a user", "http://127.0.0.1:80@127.0.0.2:" + port + "/x"},
        {"a line break in the path", "http://127.0.0.1:" + port + "/x\r\nHost: evil.example"},
        {"a line feed in the query", "http://127.0.0.1:" + port + "/x?a\nb"},
        {"a line break at the end", "http://127.0.0.1:" + port + "/x\n"},
        {"a space in the path", "http://127.0.0.1:" + port + "/a b"},
        {"a space before it", " http://127.0.0.1:" + port + "/x"},
        {"a space after it", "http://127.0.0.1:" + port + "/x "},
        {"a tab", "http://127.0.0.1:" + port + "/a\tb"},
        {"a control character", "http://127.0.0.1:" + port + "/a\x01"},
        {"a NUL", std::string("http://127.0.0.1:" + port + "/a") + '\0' + "b"},
        {"a delete character", "http://127.0.0.1:" + port + "/a\x7F"},
        {"a space in the host", "http://127.0.0.1 :" + port + "/x"},
        {"an escape in the host", "http://127.0.0.%31:" + port + "/x"},
        {"a backslash after the host", "http://127.0.0.1:" + port + "\\@127.0.0.2/x"},
        {"a port that is none", "http://127.0.0.1:99999/x"},
        {"a port in letters", "http://127.0.0.1:http/x"},
        {"two ports", "http://127.0.0.1:" + port + ":80/x"},
    };
}

TEST(PartURL, ThatMayNotBeSentAPartCountsAsMissing)
{
    const TrapServer trap;
    for (const Case& each : hostileURLs(trap.port())) {
        SCOPED_TRACE(each.name);
        UploadFixture fix("abc");
        fix.opens({each.url});
        fix.givesURLs(1, {each.url});
        fix.aborts();
        EXPECT_EQ(fix.uploadFails<UploadError>(), UploadError(PartRefused{1, 0}));
        EXPECT_THAT(fix.requests(), ElementsAre(opening, askingForURLs, aborting));
        EXPECT_EQ(trap.connections(), 0U);
    }
}

TEST(PartURL, ThatMayNotBeSentAPartIsReplacedByAFreshOne)
{
    const TrapServer trap;
    for (const Case& each : hostileURLs(trap.port())) {
        SCOPED_TRACE(each.name);
        UploadFixture fix("abc");
        fix.opens({each.url});
        fix.givesURLs(1, fix.urlsOf(1, 1));
        fix.takesPart();
        fix.completes();
        fix.upload();
        EXPECT_THAT(fix.requests(), ElementsAre(opening, askingForURLs, putting(1), completing));
        EXPECT_EQ(trap.connections(), 0U);
    }
}

TEST(PartURL, MayBeOfThisMachineWithoutEncryption)
{
    for (const std::string start :
         {"http://127.0.0.1:", "HTTP://127.0.0.1:", "hTtP://127.0.0.1:", "http://localhost:", "http://LocalHost:"}) {
        SCOPED_TRACE(start);
        UploadFixture fix("abc");
        fix.opens({start + std::to_string(fix.server.port()) + "/x?signature=canary"});
        fix.takesPart();
        fix.completes();
        fix.upload();
        EXPECT_THAT(fix.requests(), ElementsAre(opening, "PUT /x?signature=canary", completing));
    }
}

TEST(PartURL, ThatIsEncryptedIsConnectedToWithEncryption)
{
    for (const char* const start : {"https://127.0.0.1:", "HTTPS://localhost:"}) {
        SCOPED_TRACE(start);
        UploadFixture fix("abc");
        LoopbackServer encrypted;
        encrypted.greet([](Exchange& exchange) { exchange.close(); });
        fix.opens({start + std::to_string(encrypted.port()) + "/x"});
        fix.aborts();
        EXPECT_THROW(fix.upload(), URLError);
        EXPECT_EQ(encrypted.connectionCount(), 1U);
        EXPECT_THAT(fix.requests(), ElementsAre(opening, aborting));
    }
}

TEST(PartURL, IsNotLeftForWhereTheAnswerPoints)
{
    const TrapServer trap;
    for (const int status : {301, 302, 303, 307, 308}) {
        SCOPED_TRACE(status);
        UploadFixture fix("abc");
        fix.opens(fix.urlsOf(1, 1));
        fix.answersPart(status, {{"Location", "http://127.0.0.1:" + trap.port() + "/x"}, {"ETag", "\"tag\""}});
        fix.aborts();
        EXPECT_EQ(fix.uploadFails<UploadError>(), UploadError(PartRefused{1, status}));
        EXPECT_THAT(fix.requests(), ElementsAre(opening, putting(1), aborting));
        EXPECT_EQ(trap.connections(), 0U);
    }
}

TEST(TrapServer, CountsConnections)
{
    const TrapServer trap;
    EXPECT_EQ(trap.connections(), 0U);
    UploadFixture fix("abc");
    fix.api.emplace(APIConfiguration{URL::parse("http://127.0.0.1:" + trap.port()).value()}, fix.session, fix.store);
    fix.start();
    while (trap.connections() == 0) fix.context.runUntilIdle();
    fix.cancel();
    fix.finish();
}

} // namespace
} // namespace vorn
