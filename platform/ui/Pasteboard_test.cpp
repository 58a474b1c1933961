#include "platform/ui/Pasteboard.h"

#include <gtest/gtest.h>

#include "platform/base/NotificationCenter.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"

namespace ui {
namespace {

class PasteboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        token = base::NotificationCenter::defaultCenter().addObserver(
            kPasteboardChangedNotification, nullptr, [this](const base::Notification&) { ++posted; });
    }
    void TearDown() override { Pasteboard::general().setSystemClipboard(std::nullopt); }

    base::ObserverToken token;
    int posted = 0;
};

TEST_F(PasteboardTest, TextImagesAndTypedItemsEachCountAChange) {
    auto& board = Pasteboard::general();
    auto before = board.changeCount();
    board.setString("你好");
    EXPECT_EQ(board.string(), "你好");
    gfx::Bitmap bitmap(4, 3);
    bitmap.fill(gfx::Color::redColor());
    board.setImage(gfx::Image::withBitmap(std::move(bitmap)));
    ASSERT_TRUE(board.image());
    EXPECT_EQ(board.image()->size(), (gfx::Size{4, 3}));
    EXPECT_FALSE(board.string());
    board.setItems({{{"public.text", {'a'}}, {"com.example.id", {1, 2, 3}}}, {{Pasteboard::kTypeText, {'b'}}}});
    board.addItems({{{Pasteboard::kTypeText, {'c'}}}});
    EXPECT_EQ(board.numberOfItems(), 3);
    EXPECT_EQ(board.dataForType("com.example.id"), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(board.strings(), (std::vector<std::string>{"b", "c"}));
    EXPECT_FALSE(board.containsType("public.png"));
    EXPECT_EQ(board.changeCount() - before, 4);
    EXPECT_EQ(posted, 4);
}

TEST_F(PasteboardTest, PlainTextMirrorsTheDesktopClipboard) {
    auto& board = Pasteboard::general();
    board.setString("ours");
    std::optional<std::string> desktop;
    board.setSystemClipboard(Pasteboard::SystemClipboard{[&] { return desktop; },
                                                         [&](const std::string& text) { desktop = text; }});
    EXPECT_EQ(desktop, "ours");  // what we held goes out at once
    board.setString("copied here");
    EXPECT_EQ(desktop, "copied here");
    auto count = board.changeCount();
    desktop = "copied elsewhere";
    EXPECT_EQ(board.string(), "copied elsewhere");
    EXPECT_EQ(board.changeCount(), count + 1);
    EXPECT_EQ(board.string(), "copied elsewhere");
    EXPECT_EQ(board.changeCount(), count + 1);  // read twice, changed once
    board.setSystemClipboard(std::nullopt);
    desktop = "not seen";
    EXPECT_EQ(board.string(), "copied elsewhere");
}

} // namespace
} // namespace ui
