#include "tests/Platform/HTTP/SessionFixture.h"
#include "tests/support/ScopedEnvironment.h"

namespace vorn::testing {
namespace {

using ::testing::ElementsAre;

class Proxy : public SessionFixture {};

TEST_F(Proxy, OfTheEnvironmentIsSentTheWholeTarget)
{
    const ScopedEnvironment proxy("http_proxy", server.url(""));
    server.answer({.body = "through"});
    auto asked = request(Method::post, "http://user:secret@somewhere.invalid/a/../b?c", bodyOf("{}"));
    EXPECT_EQ(send(asked).body, "through");
    const auto received = server.requests().at(0);
    EXPECT_EQ(received.target, "http://somewhere.invalid/a/../b?c");
    EXPECT_THAT(headersOf(received), ElementsAre("Content-Length: 2", "Host: somewhere.invalid"));
}

TEST_F(Proxy, SeesNoTokenOfAnEncryptedRequest)
{
    const ScopedEnvironment proxy("https_proxy", server.url(""));
    server.answer({.status = 403});
    auto asked = request(Method::get, "https://somewhere.invalid/secret");
    asked.headers = {{"Authorization", "Bearer secret"}};
    EXPECT_NE(failureOf(asked), std::nullopt);
    const auto received = server.requests().at(0);
    EXPECT_EQ(received.method, "CONNECT");
    EXPECT_EQ(received.target, "somewhere.invalid:443");
    EXPECT_THAT(headersOf(received), ElementsAre("Host: somewhere.invalid:443"));
}

TEST_F(Proxy, IsNotAskedForThisMachine)
{
    for (const char* variable : {"http_proxy", "all_proxy", "ALL_PROXY"}) {
        SCOPED_TRACE(variable);
        LoopbackServer proxyServer;
        const ScopedEnvironment proxy(variable, proxyServer.url(""));
        server.answer({});
        send(get());
        EXPECT_EQ(proxyServer.connectionCount(), 0U);
    }
}

TEST_F(Proxy, IsNotAskedForWhatTheEnvironmentExcepts)
{
    for (const char* scheme : {"http", "https"}) {
        SCOPED_TRACE(scheme);
        const ScopedEnvironment proxy("all_proxy", server.url(""));
        const ScopedEnvironment excepted("no_proxy", "elsewhere.example,.invalid");
        EXPECT_EQ(failureOf(request(Method::get, std::string(scheme) + "://somewhere.invalid/")),
                  URLError::Code::cannotFindHost);
        EXPECT_EQ(server.connectionCount(), 0U);
    }
}

} // namespace
} // namespace vorn::testing
