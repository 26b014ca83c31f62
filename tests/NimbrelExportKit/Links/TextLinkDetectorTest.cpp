#include "NimbrelExportKit/Links/TextLinkDetector.h"

#include <gmock/gmock.h>

namespace vorn {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

std::vector<std::string> found(std::string_view text)
{
    std::vector<std::string> urls;
    TextLinkDetector().find(text, urls);
    return urls;
}

struct Case {
    std::string_view text;
    std::vector<std::string> urls;
};

void expectLinks(const std::vector<Case>& cases)
{
    for (const auto& [text, urls] : cases) {
        SCOPED_TRACE(text);
        EXPECT_THAT(found(text), ElementsAreArray(urls));
    }
}

void expectNoLinks(std::initializer_list<std::string_view> texts)
{
    for (const std::string_view text : texts) {
        SCOPED_TRACE(text);
        EXPECT_THAT(found(text), IsEmpty());
    }
}

TEST(TextLinkDetector, FindsAddressesWithAScheme)
{
    expectLinks({
        {"https://example.com", {"https://example.com"}},
        {"look: http://example.com/a?b=c#d !", {"http://example.com/a?b=c#d"}},
        {"http://localhost:3000/login", {"http://localhost:3000/login"}},
        {"http://nas", {"http://nas"}},
        {"http://build.corp.internal/42", {"http://build.corp.internal/42"}},
        {"http://10.0.0.7:8080/", {"http://10.0.0.7:8080/"}},
        {"https://[2001:db8::1]:8443/x", {"https://[2001:db8::1]:8443/x"}},
        {"https://anna:secret@example.com/", {"https://anna:secret@example.com/"}},
        {"https://anna@example.com", {"https://anna@example.com"}},
        {"http://a:,;!@example.com/", {"http://a:,;!@example.com/"}},
        {"https://example.com./x", {"https://example.com./x"}},
        {"https://example.com?x=1", {"https://example.com?x=1"}},
        {"http://x.y/z", {"http://x.y/z"}},
        {"linkhttps://example.com", {"https://example.com"}},
        {"url:https://example.com", {"https://example.com"}},
        {"1.https://example.com", {"https://example.com"}},
        {"http://http://example.com", {"http://example.com"}},
        {"anna@https://example.com", {"https://example.com"}},
        {"ftp://https://example.com", {"https://example.com"}},
        {"https://josé:señal@example.com/", {"https://jos%C3%A9:se%C3%B1al@example.com/"}},
    });
}

TEST(TextLinkDetector, GivesASchemeAsWritten)
{
    EXPECT_THAT(found("HTTP://Example.COM/Path"), ElementsAre("HTTP://Example.COM/Path"));
    EXPECT_THAT(found("hTTps://example.com"), ElementsAre("hTTps://example.com"));
}

TEST(TextLinkDetector, FindsBareDomains)
{
    expectLinks({
        {"example.com", {"http://example.com"}},
        {"Try example.org, or example.net.", {"http://example.org", "http://example.net"}},
        {"www.example.com", {"http://www.example.com"}},
        {"WWW.EXAMPLE.COM/A", {"http://WWW.EXAMPLE.COM/A"}},
        {"shop.example.co.uk:8080/a", {"http://shop.example.co.uk:8080/a"}},
        {"example.com?x=1", {"http://example.com?x=1"}},
        {"example.com/@anna", {"http://example.com/@anna"}},
        {"(example.com)", {"http://example.com"}},
        {"<example.com>", {"http://example.com"}},
        {"*example.com*", {"http://example.com"}},
        {"//example.com/x", {"http://example.com/x"}},
        {"http:// example.com/x", {"http://example.com/x"}},
        {"wait...example.com", {"http://example.com"}},
        {"192.168.1.20/admin", {"http://192.168.1.20/admin"}},
        {"ping 192.168.1.20", {"http://192.168.1.20"}},
        {"example.xn--p1ai", {"http://example.xn--p1ai"}},
        {"we met on example.com.Then he left", {"http://example.com"}},
        {"at https://example.org/.Then he left", {"https://example.org/.Then"}},
        {"at https://example.org.Then he left", {"https://example.org"}},
    });
}

TEST(TextLinkDetector, FindsTheLocalMachineByItsPort)
{
    expectLinks({
        {"localhost:3000", {"http://localhost:3000"}},
        {"(Localhost:8080/admin?x=1)", {"http://Localhost:8080/admin?x=1"}},
        {"it runs on localhost:5173, look", {"http://localhost:5173"}},
        {"http://localhost:3000 or localhost:3001", {"http://localhost:3000", "http://localhost:3001"}},
        {"打开localhost:3000看", {"http://localhost:3000"}},
    });
    expectNoLinks({"localhost", "localhost/", "localhost:", "localhost:99999", "localhost:80a", "mylocalhost:80",
                   "my-localhost:80", "a.localhost:80", "root@localhost:22", "localhost:25@example",
                   "ssh://localhost:22"});
}

TEST(TextLinkDetector, LeavesOutThePunctuationAround)
{
    expectLinks({
        {"\"https://example.com/a\"", {"https://example.com/a"}},
        {"'https://example.com/a'", {"https://example.com/a"}},
        {"“https://example.com/a”", {"https://example.com/a"}},
        {"(https://example.com/a_(b))", {"https://example.com/a_(b)"}},
        {"[text](https://example.com/a)", {"https://example.com/a"}},
        {"(https://example.com)(https://example.org/)", {"https://example.com", "https://example.org/"}},
        {"https://example.com/a, https://example.com/b.", {"https://example.com/a", "https://example.com/b"}},
        {"https://example.com-", {"https://example.com"}},
        {"https://example.com!", {"https://example.com"}},
        {"https://example.com: here", {"https://example.com"}},
        {"{\"url\":\"https://example.com/a\",\"n\":1}", {"https://example.com/a"}},
        {"<a href=\"https://example.com/a\">", {"https://example.com/a"}},
        {"&lt;https://example.com/a&gt;", {"https://example.com/a"}},
    });
}

TEST(TextLinkDetector, LeavesOutTheUnderscoresOfEmphasis)
{
    expectLinks({
        {"_example.com_", {"http://example.com"}},
        {"see __my.example.org__!", {"http://my.example.org"}},
        {"_example.com/a_b_ and", {"http://example.com/a_b"}},
        {"_https://example.com_", {"https://example.com"}},
        {"_https://example.com/a_b_", {"https://example.com/a_b"}},
    });
    expectNoLinks({"_example.com/a", "a._example.com_", "anna@_example.com_", "_https://example.com/a b_", "_.com_"});
}

TEST(TextLinkDetector, LeavesOutTextOfOtherScripts)
{
    expectLinks({
        {"これはhttps://example.com/aです", {"https://example.com/a"}},
        {"詳細はexample.comまで", {"http://example.com"}},
        {"看example.com/a中文example.net/b。", {"http://example.com/a", "http://example.net/b"}},
        {"（https://example.com）", {"https://example.com"}},
        {"「example.com」", {"http://example.com"}},
        {"שלוםexample.comשלום", {"http://example.com"}},
        {"مرحبا https://example.com/a، شكرا", {"https://example.com/a"}},
        {"\u2066https://example.com/\u2069", {"https://example.com/"}},
        {"👉example.com👈", {"http://example.com"}},
        {"👉https://example.com/a👈", {"https://example.com/a"}},
        {"здесь:example.com", {"http://example.com"}},
    });
}

TEST(TextLinkDetector, FindsInternationalAddresses)
{
    expectLinks({
        {"https://bücher.de/ä", {"https://xn--bcher-kva.de/%C3%A4"}},
        {"HTTPS://BÜCHER.DE:443/?q=ü#ß", {"HTTPS://xn--bcher-kva.de:443/?q=%C3%BC#%C3%9F"}},
        {"https://zoë:pw@bücher.de./x[1]", {"https://zo%C3%AB:pw@xn--bcher-kva.de./x%5B1%5D"}},
        {"http://пример.рф", {"http://xn--e1afmkfd.xn--p1ai"}},
        {"пример.рф", {"http://xn--e1afmkfd.xn--p1ai"}},
        {"http://☕.ws/", {"http://xn--53h.ws/"}},
        {"☕.ws/menu", {"http://xn--53h.ws/menu"}},
        {"☕.ws", {"http://xn--53h.ws"}},
        {"tea🍵.com", {"http://xn--tea-fd13b.com"}},
        {"👉tea🍵.com", {"http://xn--tea-fd13b.com"}},
        {"https://ja.example.org/wiki/東京", {"https://ja.example.org/wiki/%E6%9D%B1%E4%BA%AC"}},
    });
}

TEST(TextLinkDetector, FindsNoLinksToHostsThatNoResolverTakes)
{
    expectNoLinks({"https://xn--0.bücher.de/x", "http://℀.de/x", "https://a\u200Db.de"});
    expectLinks({{"https://xn--0.bücher.de/x https://example.com", {"https://example.com"}}});
}

TEST(TextLinkDetector, FindsNoLinksInMailAddresses)
{
    expectNoLinks({"anna@example.com", "anna.smith@example.com", "anna.me@example.com", "anna.com+tag@example.com",
                   "mailto:anna@example.com", "mailto:example.com", "<anna@mail.example.com>",
                   "example.com@example.org", "@example.com", "192.168.0.1@example.com"});
    expectLinks({{"anna@example.com or example.org", {"http://example.org"}},
                 {"example.com,anna@example.org", {"http://example.com"}}});
}

TEST(TextLinkDetector, FindsNoLinksOfOtherSchemes)
{
    expectNoLinks({"ftp://example.com/a", "file:///home/anna/example.com", "ssh://anna@example.com",
                   "chrome://example.com/x.org", "://example.com", "x-1://example.com"});
    expectLinks({{"ftp://example.com https://example.org", {"https://example.org"}}});
}

TEST(TextLinkDetector, FindsNoLinksInFileNames)
{
    expectNoLinks({"readme.md", "script.py", "main.rs", "deploy.sh", "Foo.mm", "archive.zip", "clip.mov",
                   "a/b/build.pl", "src/main.rs:42", "image.jpg", "report.final.md", "libssl.so", "node.js",
                   "setup.cfg", "lib/example.com", "C:\\example.com"});
    expectLinks({{"www.example.md", {"http://www.example.md"}},
                 {"example.com.py", {"http://example.com.py"}},
                 {"example.sh/install", {"http://example.sh/install"}}});
}

TEST(TextLinkDetector, FindsNoLinksInNumbersAndAbbreviations)
{
    expectNoLinks({"3.14", "v1.2.3", "1.2.3", "version 10.0.19.41", "Version: 1.2.3.4", "0.9.12.1", "1.2.3.4.5",
                   "300.1.1.1", "9.30.am", "at 10.pm", "e.g. this", "i.e.", "a.k.a", "U.S.A", "p.m.", "Ph.D",
                   "30.11.2026", "1.000.000,00"});
}

TEST(TextLinkDetector, FindsNoLinksWhereASpaceIsMissing)
{
    expectNoLinks({"Done.It works", "I know.So what", "ok.Let's go", "Yes.No.Maybe", "wait..what", "hello...world",
                   "Right.In the end", "nice👍.so what", "😀.it was", "haha 😂.no way"});
}

TEST(TextLinkDetector, FindsNoLinksInProgramText)
{
    expectNoLinks({"com.example.app", "time.now()", "this.name()", "#example.com", "$example.com", "_example.com",
                   "-example.com", "example.com_", "%example.com", "user_example.com", "std::chrono", "a->b.c"});
}

TEST(TextLinkDetector, FindsNoLinksWithoutARealHost)
{
    expectNoLinks({"http://",
                   "http:// ",
                   "https://.",
                   "http://..",
                   "http://?",
                   "http://#x",
                   "http:///a",
                   "http:/example",
                   "http://-a.com",
                   "http://a-.com",
                   "http://a_b.com",
                   "http://x.y",
                   "http://a.b.c.1",
                   "http://256.1.1.1",
                   "http://this!that.com",
                   "http://a%20b.com",
                   "http://[::g]/",
                   "http://some[.]where.com",
                   "https://exam…",
                   "https://exa.…",
                   "https://a@b@c.com",
                   "#https://example.com",
                   "@https://example.com",
                   "$https://example.com",
                   "_https://example.com",
                   "example.invalid",
                   "example.comm",
                   "www.example",
                   "www...example",
                   "example..com",
                   ".com",
                   "localhost",
                   "example.com:99999"});
}

TEST(TextLinkDetector, KeepsAPortOnlyWhereItIsOne)
{
    expectLinks({
        {"https://example.com:8080", {"https://example.com:8080"}},
        {"https://example.com:abc", {"https://example.com"}},
        {"example.com:443", {"http://example.com:443"}},
        {"example.com:", {"http://example.com"}},
    });
}

TEST(TextLinkDetector, ReadsPastNULs)
{
    EXPECT_THAT(found(std::string_view("\0a\0https://example.com/x\0y example.org\0", 38)),
                ElementsAre("https://example.com/x", "http://example.org"));
}

TEST(TextLinkDetector, TakesIllFormedBytesForText)
{
    EXPECT_THAT(found("\xC3https://example.com/\xFF\x80 example.org\xE6"),
                ElementsAre("https://example.com/", "http://example.org"));
}

TEST(TextLinkDetector, FindsNothingInEmptyText)
{
    expectNoLinks({"", " ", ".", "://", "a.", ".a"});
}

// A detector that rereads such text from each position exceeds the test's time limit.
TEST(TextLinkDetector, ComesToAnEndOnHostileText)
{
    const auto repeated = [](std::string_view piece) {
        std::string text;
        while (text.size() < (1U << 20U)) text += piece;
        return text;
    };
    EXPECT_THAT(found(repeated("(")), IsEmpty());
    EXPECT_THAT(found(repeated("a.")), IsEmpty());
    EXPECT_THAT(found(repeated("http://")), IsEmpty());
    EXPECT_THAT(found(repeated("http://a_:,")), IsEmpty());
    EXPECT_THAT(found("http://example.com/" + repeated("(")), ElementsAre("http://example.com/"));
    EXPECT_THAT(found("http://example.com/a" + repeated(".")), ElementsAre("http://example.com/a"));
    EXPECT_THAT(found("http://example.com/a" + repeated("😀")), ElementsAre("http://example.com/a"));
    const std::string brackets = "example.com/(";
    EXPECT_EQ(found(repeated(brackets)).size(), ((1U << 20U) + brackets.size() - 1) / brackets.size());
}

} // namespace
} // namespace vorn
