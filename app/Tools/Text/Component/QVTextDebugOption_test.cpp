#include "app/Tools/Text/Component/QVTextDebugOption.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class RecordingDebugTarget : public QVTextDebugTarget {
public:
    void setDebugOption(const std::shared_ptr<const QVTextDebugOption>& option) override { received.push_back(option); }
    std::vector<std::shared_ptr<const QVTextDebugOption>> received;
};

TEST(QVTextDebugOptionTest, NeedsDrawingOnlyWithAVisibleColour) {
    QVTextDebugOption option;
    EXPECT_FALSE(option.needDrawDebug());
    option.CGGlyphFillColor = gfx::Color(1, 0, 0, 0.01);
    EXPECT_TRUE(option.needDrawDebug());
    option.CGGlyphFillColor = gfx::Color(1, 0, 0, 0);
    option.baselineColor = gfx::Color(0, 0, 1, 0);
    EXPECT_FALSE(option.needDrawDebug());
    option.CTRunBorderColor = gfx::Color::redColor();
    EXPECT_TRUE(option.needDrawDebug());
    option.clear();
    EXPECT_FALSE(option.needDrawDebug());
}

TEST(QVTextDebugOptionTest, SharedOptionIsACopyHandedToLiveTargets) {
    auto target = std::make_shared<RecordingDebugTarget>();
    QVTextDebugOption::addDebugTarget(target);
    QVTextDebugOption::addDebugTarget(target);
    auto gone = std::make_shared<RecordingDebugTarget>();
    QVTextDebugOption::addDebugTarget(gone);
    gone.reset();  // never removed: held weakly, so simply skipped

    auto option = std::make_shared<QVTextDebugOption>();
    option->baselineColor = gfx::Color::redColor();
    QVTextDebugOption::setSharedDebugOption(option);
    option->baselineColor = gfx::Color::blueColor();
    ASSERT_EQ(target->received.size(), 1u);  // one entry although added twice
    EXPECT_EQ(QVTextDebugOption::sharedDebugOption()->baselineColor, gfx::Color::redColor());
    EXPECT_EQ(target->received[0], QVTextDebugOption::sharedDebugOption());

    QVTextDebugOption::setSharedDebugOption(nullptr);
    ASSERT_EQ(target->received.size(), 2u);
    EXPECT_EQ(target->received[1], nullptr);

    QVTextDebugOption::removeDebugTarget(target.get());
    QVTextDebugOption::removeDebugTarget(target.get());  // removing again does nothing
    QVTextDebugOption::setSharedDebugOption(option);
    EXPECT_EQ(target->received.size(), 2u);
    QVTextDebugOption::setSharedDebugOption(nullptr);
}

} // namespace
