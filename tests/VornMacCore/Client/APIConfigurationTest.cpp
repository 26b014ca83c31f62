#include "VornMacCore/Client/APIConfiguration.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace std::string_literals;

const std::string production = "https://api.vorn.example";

std::string resolved(const std::optional<std::string>& infoValue, const std::optional<std::string>& overrideValue)
{
    return APIConfiguration::resolve(infoValue, overrideValue).baseURL.text();
}

std::string rootOf(const std::string& baseURL)
{
    return APIConfiguration{URL::parse(baseURL).value()}.apiRoot().text();
}

TEST(APIConfiguration, NamesItsHostsAndKeys)
{
    EXPECT_EQ(APIConfiguration::productionBaseURL().text(), production);
    EXPECT_EQ(APIConfiguration::developmentBaseURL().text(), "https://api.dev.vorn.example");
    EXPECT_STREQ(APIConfiguration::versionPrefix, "api/v1");
    EXPECT_STREQ(APIConfiguration::infoPlistKey, "VornAPIBaseURL");
    EXPECT_STREQ(APIConfiguration::overrideDefaultsKey, "VornAPIBaseURLOverride");
}

TEST(APIConfiguration, PrefersTheOverrideThenThePropertyListThenProduction)
{
    EXPECT_EQ(resolved("https://info.example", "https://override.example"), "https://override.example");
    EXPECT_EQ(resolved("https://info.example", std::nullopt), "https://info.example");
    EXPECT_EQ(resolved(std::nullopt, "https://override.example"), "https://override.example");
    EXPECT_EQ(resolved(std::nullopt, std::nullopt), production);
}

TEST(APIConfiguration, PassesAnUnfitOverrideOver)
{
    EXPECT_EQ(resolved("https://info.example", "http://192.168.1.20:8787"), "https://info.example");
    EXPECT_EQ(resolved("http://info.example", "http://192.168.1.20:8787"), production);
    EXPECT_EQ(resolved(std::nullopt, "http://192.168.1.20:8787"), production);
    EXPECT_EQ(resolved("not a URL", ""), production);
}

TEST(APIConfiguration, TakesHTTPSAndThisVeryMachine)
{
    for (const char* url : {"https://api.example", "https://api.example:8443/base", "HTTPS://API.example",
                            "https://192.168.1.20", "https://localhost", "http://localhost", "http://localhost:8787",
                            "http://LOCALHOST:1/api/v1/", "http://127.0.0.1", "HTTP://127.0.0.1:8787/base"}) {
        EXPECT_EQ(resolved(std::nullopt, url), url);
    }
}

TEST(APIConfiguration, RefusesWhatIsInsecureOrMalformed)
{
    for (const std::string& url : {"http://api.example"s,
                                   "http://192.168.1.20"s,
                                   "http://10.0.0.1:8787"s,
                                   "http://127.0.0.2"s,
                                   "http://[::1]"s,
                                   "http://localhost.example"s,
                                   "http://127.0.0.1.example"s,
                                   "http://"s,
                                   "https://"s,
                                   "https:///path"s,
                                   "https:api.example"s,
                                   "api.example"s,
                                   "//api.example"s,
                                   "/api/v1"s,
                                   ""s,
                                   " "s,
                                   " https://api.example"s,
                                   "https://api.example/a b"s,
                                   "https://api.example:port"s,
                                   "ftp://localhost"s,
                                   "file:///tmp"s,
                                   "ws://localhost"s,
                                   "https//api.example"s}) {
        EXPECT_EQ(resolved(std::nullopt, url), production) << url;
    }
}

TEST(APIConfiguration, RefusesUserInfoQueryAndFragment)
{
    for (const char* url : {"https://api.example@stranger.example", "https://user:word@api.example",
                            "http://user@localhost", "https://api.example?key=1", "https://api.example/base?",
                            "https://api.example#top", "https://api.example/#"}) {
        EXPECT_EQ(resolved("https://info.example", url), "https://info.example") << url;
    }
}

TEST(APIConfiguration, ReadsThePropertyListByItsKey)
{
    const Bundle bundle({{"VornAPIBaseURL", "https://bundle.example"}});
    EXPECT_EQ(APIConfiguration::resolve(bundle, std::nullopt).baseURL.text(), "https://bundle.example");
    EXPECT_EQ(APIConfiguration::resolve(bundle, "https://override.example").baseURL.text(), "https://override.example");
    EXPECT_EQ(APIConfiguration::resolve(Bundle(Bundle::Values{}), std::nullopt).baseURL.text(), production);
}

TEST(APIConfiguration, AppendsTheVersionPrefixOnce)
{
    for (const auto& [baseURL, root] : std::initializer_list<std::pair<const char*, const char*>>{
             {"https://api.example", "https://api.example/api/v1"},
             {"https://api.example/", "https://api.example/api/v1"},
             {"https://api.example/base", "https://api.example/base/api/v1"},
             {"https://api.example/base/", "https://api.example/base/api/v1"},
             {"https://api.example/api/v1", "https://api.example/api/v1"},
             {"https://api.example/api/v1/", "https://api.example/api/v1/"},
             {"https://api.example/base/api/v1", "https://api.example/base/api/v1"},
             {"https://api.example/api", "https://api.example/api/api/v1"},
             {"https://api.example/api/v10", "https://api.example/api/v10/api/v1"},
             {"https://api.example/myapi/v1", "https://api.example/myapi/v1/api/v1"},
             {"https://api.example/API/v1", "https://api.example/API/v1/api/v1"},
             {"http://localhost:8787", "http://localhost:8787/api/v1"},
         }) {
        EXPECT_EQ(rootOf(baseURL), root) << baseURL;
    }
}

TEST(APIConfiguration, LeadsToOneEndpointWithAndWithoutThePrefix)
{
    for (const char* baseURL :
         {"https://api.example", "https://api.example/", "https://api.example/api/v1", "https://api.example/api/v1/"}) {
        const URL root = APIConfiguration{URL::parse(baseURL).value()}.apiRoot();
        EXPECT_EQ(root.appendingPathComponent("desktop/nimbrel").text(), "https://api.example/api/v1/desktop/nimbrel");
    }
}

TEST(APIConfiguration, IsComparedByItsBaseURL)
{
    EXPECT_EQ(APIConfiguration::resolve(std::nullopt, std::nullopt),
              APIConfiguration{APIConfiguration::productionBaseURL()});
    EXPECT_NE(APIConfiguration{APIConfiguration::developmentBaseURL()},
              APIConfiguration{APIConfiguration::productionBaseURL()});
}

} // namespace
} // namespace vorn
