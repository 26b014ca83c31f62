#include "Platform/HTTP/ProxySearch.h"

#include "tests/Platform/HTTP/SessionFixture.h"
#include "tests/support/ScopedEnvironment.h"

#include <future>
#include <mutex>
#include <optional>
#include <vector>

namespace vorn::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(ProxySearch, TellsAScriptNothingButTheOrigin)
{
    struct Case {
        const char* url;
        const char* origin;
    };
    for (const auto& [url, origin] : {
             Case{"https://service.example/part/1?signature=secret#x", "https://service.example/"},
             Case{"https://service.example", "https://service.example/"},
             Case{"https://service.example?signature=a@b", "https://service.example/"},
             Case{"https://user:secret@service.example:8443/a", "https://service.example:8443/"},
             Case{"HTTP://[fd00::1]:80/a", "http://[fd00::1]:80/"},
         }) {
        SCOPED_TRACE(url);
        EXPECT_EQ(proxysearch::originOf(urlOf(url)), origin);
    }
}

TEST(ProxySearch, KnowsTheEnvironmentsVariables)
{
    struct Case {
        const char* variable;
        bool forHTTP, forHTTPS;
    };
    for (const auto& [variable, forHTTP, forHTTPS] : {
             Case{"http_proxy", true, false},
             Case{"HTTP_PROXY", false, false},
             Case{"https_proxy", false, true},
             Case{"HTTPS_PROXY", false, true},
             Case{"all_proxy", true, true},
             Case{"ALL_PROXY", true, true},
             Case{"no_proxy", false, false},
         }) {
        SCOPED_TRACE(variable);
        const ScopedEnvironment set(variable, "http://proxy:3128");
        EXPECT_EQ(proxysearch::isInEnvironment("http"), forHTTP);
        EXPECT_EQ(proxysearch::isInEnvironment("https"), forHTTPS);
    }
    const ScopedEnvironment empty("https_proxy", "");
    EXPECT_FALSE(proxysearch::isInEnvironment("https"));
}

/// A system with one proxy for everything, which records what it is asked.
class OneProxy final : public SystemProxy {
public:
    explicit OneProxy(std::optional<std::string> address) : address_(std::move(address)) {}

    std::optional<std::string> proxyFor(const std::string& origin) override
    {
        const std::lock_guard lock(mutex_);
        asked_.push_back(origin);
        return address_;
    }

    std::vector<std::string> asked()
    {
        const std::lock_guard lock(mutex_);
        return asked_;
    }

private:
    const std::optional<std::string> address_;
    std::mutex mutex_;
    std::vector<std::string> asked_;
};

class ProxyOfTheSystem : public SessionFixture {
protected:
    std::shared_ptr<OneProxy> use(std::optional<std::string> address)
    {
        auto proxy = std::make_shared<OneProxy>(std::move(address));
        session = HTTPSession::make({.proxies = proxy});
        return proxy;
    }
};

TEST_F(ProxyOfTheSystem, IsSentTheRequest)
{
    const auto proxy = use(server.url(""));
    server.answer({.body = "through"});
    EXPECT_EQ(send(request(Method::get, "http://somewhere.invalid/a?b")).body, "through");
    EXPECT_EQ(server.requests().at(0).target, "http://somewhere.invalid/a?b");
    EXPECT_THAT(proxy->asked(), ElementsAre("http://somewhere.invalid/"));
}

TEST_F(ProxyOfTheSystem, IsNotAskedForThisMachine)
{
    LoopbackServer other;
    const auto proxy = use(other.url(""));
    const ScopedEnvironment all("all_proxy", other.url(""));
    server.answer({.body = "direct"});
    EXPECT_EQ(send(get()).body, "direct");
    EXPECT_EQ(other.connectionCount(), 0U);
    EXPECT_THAT(proxy->asked(), IsEmpty());
}

TEST_F(ProxyOfTheSystem, GivesWayToThatOfTheEnvironment)
{
    const auto proxy = use("http://127.0.0.1:9");
    const ScopedEnvironment named("http_proxy", server.url(""));
    server.answer({.body = "through"});
    EXPECT_EQ(send(request(Method::get, "http://somewhere.invalid/")).body, "through");
    EXPECT_THAT(proxy->asked(), IsEmpty());
}

TEST_F(ProxyOfTheSystem, MayBeNone)
{
    for (const std::optional<std::string>& none : {std::optional<std::string>(""), std::optional<std::string>()}) {
        const auto proxy = use(none);
        EXPECT_EQ(failureOf(request(Method::get, "http://somewhere.invalid/")), URLError::Code::cannotFindHost);
        EXPECT_EQ(proxy->asked().size(), 1U);
    }
}

/// A system whose script from the network does not end before the test lets it.
class SlowProxy final : public SystemProxy {
public:
    std::optional<std::string> proxyFor(const std::string& /*origin*/) override
    {
        asked.set_value();
        goOn.get_future().wait();
        return std::nullopt;
    }

    std::promise<void> asked, goOn;
};

Async<> sendOnce(std::shared_ptr<HTTPSession> session, HTTPRequest request)
{
    co_await session->send(std::move(request));
}

TEST_F(ProxyOfTheSystem, HoldsUpNobodyWhoCancels)
{
    const auto proxy = std::make_shared<SlowProxy>();
    session = HTTPSession::make({.proxies = proxy});
    Task task(context, sendOnce(session, request(Method::get, "http://somewhere.invalid/")));
    context.runUntilIdle();
    proxy->asked.get_future().wait();
    task.cancel();
    context.runUntilIdle();
    EXPECT_FALSE(task.isRunning());
    server.answer({.body = "meanwhile"});
    EXPECT_EQ(send(get()).body, "meanwhile");
    proxy->goOn.set_value();
}

} // namespace
} // namespace vorn::testing
