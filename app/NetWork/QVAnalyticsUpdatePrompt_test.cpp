#include "app/NetWork/QVAnalyticsUpdatePrompt.h"

#include <gtest/gtest.h>

#include "app/NetWork/QVUpdateLink.h"

namespace {

TEST(QVAnalyticsUpdatePromptTest, NewerVersionComparesNumericParts) {
    struct Case {
        const char* offered;
        const char* current;
        bool newer;
    };
    for (const Case& c : {Case{"3.2.0", "3.1.9", true}, Case{"3.10", "3.9.9", true}, Case{"3.1", "3.1.0", false},
                          Case{"3.1.0", "3.1", false}, Case{"3.1.0.1", "3.1", true}, Case{"2.9", "3.0", false},
                          Case{"4.0-beta", "3.9", true}, Case{"", "1.0", false}, Case{"abc", "", false},
                          Case{"1.0", "", true}, Case{"99999999999999999999", "1", true}})
        EXPECT_EQ(QVAnalyticsUpdatePrompt::isNewerVersion(c.offered, c.current), c.newer)
            << c.offered << " vs " << c.current;
}

TEST(QVUpdateLinkTest, OnlyWebAndStoreLinksMayOpen) {
    struct Case {
        const char* link;
        bool openable;
    };
    for (const Case& c : {Case{"https://example.invalid/app", true}, Case{"HTTP://example.invalid", true},
                          Case{"itms-apps://itunes.apple.com/app/id1", true},
                          Case{"itms-services://?action=download-manifest", true}, Case{"javascript:alert(1)", false},
                          Case{"file:///etc/passwd", false}, Case{"qv://room/1", false}, Case{"no scheme", false},
                          Case{"", false}})
        EXPECT_EQ(QVUpdateLinkIsOpenable(c.link), c.openable) << c.link;
}

} // namespace
