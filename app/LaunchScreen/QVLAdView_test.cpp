#include "app/LaunchScreen/QVLAdView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/LaunchScreen/QVLAdAsset.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/base/Date.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Finger.h"
#include "platform/webimage/ImageManager.h"

namespace {

using namespace std::chrono_literals;

class QVLAdViewTest : public ::testing::Test {
protected:
    QVLAdViewTest() {
        window = ui::Window::create({0, 0, 375, 667});
        window->makeKeyAndVisible();
    }
    ~QVLAdViewTest() override { window->setHidden(true); }
    void run(std::chrono::milliseconds time) {
        for (auto t = 0ms; t < time; t += 10ms) clock.advance(10ms);
    }
    static std::shared_ptr<QVLAdAsset> adWithPicture(const std::string& url) {
        return QVLAdAsset::initWithName(base::String::make("ad"), nullptr,
                                        url.empty() ? nullptr : base::URL::URLWithString(url), nullptr,
                                        base::Date::make(0), base::Date::make(4e9));
    }
    std::shared_ptr<QVLAdView> show(const std::shared_ptr<QVLAdAsset>& asset) {
        auto view = QVLAdView::create(window->bounds(), asset);
        view->timeOutBlock = [this](QVLAdView&) { events.push_back("timeout"); };
        view->clickedCoverBlock = [this](QVLAdView&, const std::shared_ptr<QVLAdAsset>& shown) {
            events.push_back(shown ? "tap " + shown->name()->utf8() : "tap");
        };
        window->addSubview(view);
        return view;
    }

    base::ScopedVirtualClock clock;
    base::testing::ScopedDataRoot root;
    std::shared_ptr<ui::Window> window;
    std::vector<std::string> events;
};

TEST_F(QVLAdViewTest, AShownPictureStaysFiveSecondsAndATapReportsTheAd) {
    const std::string url = "http://127.0.0.1:9/ad-in-memory.png";
    gfx::Bitmap pixels(8, 8);
    pixels.fill(gfx::Color::fromRgb(0x3366FF));
    auto picture = gfx::Image::withBitmap(std::move(pixels), 1);
    webimage::ImageManager::shared().memoryCache().setImage(url, picture);

    auto view = show(adWithPicture(url));
    run(50ms);
    EXPECT_EQ(view->imageView()->image(), picture);
    EXPECT_EQ(view->subviews().size(), 1u) << "no skip button, countdown or text";
    ui::testing::Finger finger(*window, clock);
    finger.down({100, 100});
    finger.up();
    EXPECT_EQ(events, (std::vector<std::string>{"tap ad"}));
    run(4900ms);
    EXPECT_EQ(events.size(), 1u);
    run(100ms);
    EXPECT_EQ(events, (std::vector<std::string>{"tap ad", "timeout"}));
}

TEST_F(QVLAdViewTest, WithoutAPictureTheLaunchImageStaysAndTheAdEndsAfterHalfASecond) {
    auto view = show(adWithPicture(""));
    run(10ms);
    ASSERT_TRUE(view->imageView()->image()) << "the launch image as the placeholder";
    EXPECT_EQ(view->imageView()->image()->size(), (gfx::Size{375, 667}));
    run(470ms);
    EXPECT_TRUE(events.empty());
    run(40ms);
    EXPECT_EQ(events, (std::vector<std::string>{"timeout"}));
}

} // namespace
