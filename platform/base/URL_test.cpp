#include "platform/base/URL.h"

#include <gtest/gtest.h>

namespace {

using base::URL;

TEST(URLTest, ParsesTheParts) {
    auto url = URL::URLWithString("HTTPS://user:pw@example.com:8080/a/b%20c.png?x=1&y=2#top");
    ASSERT_NE(url, nullptr);
    EXPECT_EQ(url->scheme(), "https");
    EXPECT_EQ(url->user(), "user");
    EXPECT_EQ(url->password(), "pw");
    EXPECT_EQ(url->host(), "example.com");
    EXPECT_EQ(url->port(), 8080);
    EXPECT_EQ(url->path(), "/a/b%20c.png");
    EXPECT_EQ(url->decodedPath(), "/a/b c.png");
    EXPECT_EQ(url->lastPathComponent(), "b c.png");
    EXPECT_EQ(url->query(), "x=1&y=2");
    EXPECT_EQ(url->fragment(), "top");
    EXPECT_EQ(url->absoluteString(), "HTTPS://user:pw@example.com:8080/a/b%20c.png?x=1&y=2#top");

    auto plain = URL::URLWithString("http://[::1]/");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->host(), "[::1]");
    EXPECT_FALSE(plain->port().has_value());
    EXPECT_FALSE(plain->query().has_value());
    auto relative = URL::URLWithString("images/a.png");
    ASSERT_NE(relative, nullptr);
    EXPECT_TRUE(relative->scheme().empty());
    EXPECT_EQ(relative->path(), "images/a.png");
    EXPECT_NE(URL::URLWithString("mailto:someone@example.com"), nullptr);
}

TEST(URLTest, RefusesTextThatIsNoURL) {
    for (const char* text : {"", "http://exa mple.com/", "http://a.com/\xe4\xb8\xad", "http://a.com/%zz",
                             "http://a.com/%2", "http://a.com:99999/", "http://a.com:8o/", "http://a.com/#a#b",
                             "a:b/c d", "http://a.com/<tag>", "http://[::1/", "1http:x y"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(URL::URLWithString(text), nullptr);
    }
}

TEST(URLTest, ResolvesAgainstABase) {
    auto base = URL::URLWithString("http://a/b/c/d;p?q");
    ASSERT_NE(base, nullptr);
    // Examples of RFC 3986 section 5.4.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"g", "http://a/b/c/g"},        {"./g", "http://a/b/c/g"},     {"g/", "http://a/b/c/g/"},
        {"/g", "http://a/g"},           {"//g", "http://g"},            {"?y", "http://a/b/c/d;p?y"},
        {"g?y", "http://a/b/c/g?y"},    {"#s", "http://a/b/c/d;p?q#s"}, {"", "http://a/b/c/d;p?q"},
        {".", "http://a/b/c/"},         {"..", "http://a/b/"},          {"../g", "http://a/b/g"},
        {"../..", "http://a/"},         {"../../../g", "http://a/g"},   {"g;x=1/../y", "http://a/b/c/y"},
        {"https://other/x", "https://other/x"},
    };
    for (const auto& [reference, expected] : cases) {
        SCOPED_TRACE(reference);
        auto resolved = URL::URLWithStringRelativeTo(reference, *base);
        ASSERT_NE(resolved, nullptr);
        EXPECT_EQ(resolved->absoluteString(), expected);
    }
    EXPECT_EQ(URL::URLWithStringRelativeTo("a b", *base), nullptr);
}

TEST(URLTest, FileURLsEscapeTheirPath) {
    auto file = URL::fileURLWithPath("/tmp/my file#1.txt");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->absoluteString(), "file:///tmp/my%20file%231.txt");
    EXPECT_TRUE(file->isFileURL());
    EXPECT_EQ(file->decodedPath(), "/tmp/my file#1.txt");
}

TEST(URLTest, EqualByText) {
    EXPECT_TRUE(URL::URLWithString("http://a/b")->isEqual(*URL::URLWithString("http://a/b")));
    EXPECT_FALSE(URL::URLWithString("http://a/b")->isEqual(*URL::URLWithString("http://a/c")));
    EXPECT_EQ(URL::URLWithString("http://a/b")->hash(), URL::URLWithString("http://a/b")->hash());
}

} // namespace
