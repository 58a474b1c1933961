#include "app/Tools/Text/QVTextContainer.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "app/Tools/Text/QVTextArchiver.h"
#include "app/Tools/Text/QVTextLine.h"
#include "platform/base/Data.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Coding.h"
#include "platform/base/KeyedArchiveFormat.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"
#include "platform/base/Value.h"
#include "platform/gfx/GeometryEncoding.h"
#include "platform/typeset/AttributedString.h"

namespace {

// Writes a container's size and insets as given; its name differs from the
// real container's in the last letter only, so an archive of it is patched.
class QVTextContainex : public base::Object, public base::Coding {
    QV_CLASS(QVTextContainex, base::Object)
public:
    gfx::Size size;
    gfx::EdgeInsets insets;
    void encodeWithCoder(base::KeyedArchiver& coder) const override {
        coder.encodeObject(base::Value::make(size), "size");
        coder.encodeObject(base::Value::make(insets), "insets");
    }
    bool initWithCoder(base::KeyedUnarchiver&) override { return true; }
};

} // namespace

QV_REGISTER_CLASS(QVTextContainex)

namespace {

TEST(QVTextContainerTest, SizesAreCappedAndInsetsClamped) {
    auto container = QVTextContainer::containerWithSize({2000000, 50});
    EXPECT_EQ(container->size(), (gfx::Size{1048576, 50}));
    container->setSize({10, std::numeric_limits<double>::max()});
    EXPECT_EQ(container->size(), (gfx::Size{10, 1048576}));
    container->setInsets({-5, 3, 0, -1});
    EXPECT_EQ(container->insets(), (gfx::EdgeInsets{0, 3, 0, 0}));
    EXPECT_TRUE(container->isPathFillEvenOdd());
    EXPECT_EQ(container->maximumNumberOfRows(), 0u);
}

// A NaN size or inset (set, or read from an archive) is refused: the
// container keeps what it had, and its text still has room for lines.
TEST(QVTextContainerTest, ANaNSizeOrInsetIsRefusedAlsoFromAnArchive) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto container = QVTextContainer::containerWithSize({300, 400}, {1, 2, 3, 4});
    EXPECT_FALSE(container->setSize({nan, 10}));
    EXPECT_FALSE(container->setInsets({0, nan, 0, 0}));
    EXPECT_EQ(container->size(), (gfx::Size{300, 400}));
    EXPECT_EQ(container->insets(), (gfx::EdgeInsets{1, 2, 3, 4}));
    EXPECT_EQ(QVTextContainer::containerWithSize({nan, nan})->size(), (gfx::Size{}));

    struct Case {
        const char* what;
        gfx::Size size;
        gfx::EdgeInsets insets;
        gfx::Size expectSize;
        gfx::EdgeInsets expectInsets;
    };
    const std::vector<Case> cases = {
        {"NaN size", {nan, 100}, {1, 1, 1, 1}, {}, {1, 1, 1, 1}},
        {"NaN inset", {200, 100}, {nan, 0, 0, 0}, {200, 100}, {}},
        {"infinite inset", {200, 100}, {0, std::numeric_limits<double>::infinity(), 0, 0}, {200, 100},
         {0, 1048576, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto written = std::make_shared<QVTextContainex>();
        written->size = c.size;
        written->insets = c.insets;
        auto bytes = base::KeyedArchiver::archivedBytes(written);
        ASSERT_TRUE(bytes);
        const std::string name = "QVTextContainex";
        bytes->replace(bytes->find(name), name.size(), "QVTextContainer");
        base::detail::keyed_archive::resealChecksum(*bytes);
        auto decoded = base::as<QVTextContainer>(
            QVTextUnarchiver::unarchiveObjectWithData(base::Data::make(std::string_view(*bytes))));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->size(), c.expectSize);
        EXPECT_EQ(decoded->insets(), c.expectInsets);
    }
}

TEST(QVTextContainerTest, APathDecidesSizeAndInsets) {
    struct Case {
        gfx::Rect bounds;
        gfx::Size size;
        gfx::EdgeInsets insets;
    };
    for (const Case& c : {Case{{10, 20, 100, 200}, {100, 200}, {20, 10, 0, 0}},
                          Case{{-10, -20, 100, 200}, {90, 180}, {0, 0, 0, 0}}}) {
        auto container = QVTextContainer::containerWithPath(gfx::Path::withRect(c.bounds));
        ASSERT_TRUE(container);
        EXPECT_EQ(container->size(), c.size);
        EXPECT_EQ(container->insets(), c.insets);
        container->setSize({5, 5});
        container->setInsets({1, 1, 1, 1});
        EXPECT_EQ(container->size(), c.size);
        EXPECT_EQ(container->insets(), c.insets);
        container->setPath(std::nullopt);
        EXPECT_EQ(container->size(), c.size);
    }
    EXPECT_EQ(QVTextContainer::containerWithPath(std::nullopt), nullptr);
}

TEST(QVTextContainerTest, AReadOnlyCopyRefusesEveryChange) {
    auto container = QVTextContainer::containerWithSize({100, 100});
    auto locked = container->readOnlyCopy();
    EXPECT_FALSE(locked->setSize({5, 5}));
    EXPECT_FALSE(locked->setInsets({1, 1, 1, 1}));
    EXPECT_FALSE(locked->setPath(gfx::Path::withRect({0, 0, 1, 1})));
    EXPECT_FALSE(locked->setMaximumNumberOfRows(3));
    EXPECT_FALSE(locked->setTruncationType(QVTextTruncationTypeEnd));
    EXPECT_FALSE(locked->setPathFillEvenOdd(false));
    EXPECT_EQ(locked->size(), (gfx::Size{100, 100}));
    EXPECT_EQ(locked->maximumNumberOfRows(), 0u);
    EXPECT_TRUE(container->setMaximumNumberOfRows(2));
    auto writable = locked->copyContainer();
    EXPECT_TRUE(writable->setMaximumNumberOfRows(4));
    EXPECT_EQ(writable->size(), (gfx::Size{100, 100}));
}

TEST(QVTextContainerTest, ArchivesEveryPropertyButASimpleModifier) {
    auto container = QVTextContainer::containerWithSize({300, 400}, {1, 2, 3, 4});
    container->setExclusionPaths({gfx::Path::withRect({10, 10, 20, 20})});
    container->setPathLineWidth(2.5);
    container->setVerticalForm(true);
    container->setMaximumNumberOfRows(3);
    container->setTruncationType(QVTextTruncationTypeMiddle);
    container->setPathFillEvenOdd(false);
    auto modifier = std::make_shared<QVTextLinePositionSimpleModifier>();
    modifier->setFixedLineHeight(20);
    container->setLinePositionModifier(modifier);

    auto data = QVTextArchiver::archivedDataWithRootObject(container);
    ASSERT_TRUE(data);
    auto decoded = base::as<QVTextContainer>(QVTextUnarchiver::unarchiveObjectWithData(data));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->size(), (gfx::Size{300, 400}));
    EXPECT_EQ(decoded->insets(), (gfx::EdgeInsets{1, 2, 3, 4}));
    ASSERT_EQ(decoded->exclusionPaths().size(), 1u);
    EXPECT_EQ(decoded->exclusionPaths()[0].bounds(), (gfx::Rect{10, 10, 20, 20}));
    EXPECT_EQ(decoded->pathLineWidth(), 2.5);
    EXPECT_TRUE(decoded->isVerticalForm());
    EXPECT_EQ(decoded->maximumNumberOfRows(), 3u);
    EXPECT_EQ(decoded->truncationType(), QVTextTruncationTypeMiddle);
    EXPECT_FALSE(decoded->isPathFillEvenOdd());
    EXPECT_EQ(decoded->linePositionModifier(), nullptr);
    EXPECT_FALSE(decoded->isReadOnly());
}

TEST(QVTextContainerTest, AMissingFillRuleDecodesAsEvenOdd) {
    // An archive whose fill-rule key is missing (renamed in place) decodes with the default.
    auto container = QVTextContainer::containerWithSize({10, 10});
    auto data = QVTextArchiver::archivedDataWithRootObject(container);
    ASSERT_TRUE(data);
    std::string bytes(reinterpret_cast<const char*>(data->bytes()), data->length());
    auto at = bytes.find("pathFillEvenOdd");
    ASSERT_NE(at, std::string::npos);
    bytes[at] = 'q';  // the key is now another, unknown one
    base::detail::keyed_archive::resealChecksum(bytes);
    auto decoded = base::as<QVTextContainer>(QVTextUnarchiver::unarchiveObjectWithData(base::Data::make(bytes)));
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(decoded->isPathFillEvenOdd());
}

TEST(QVTextContainerTest, SimpleModifierPutsBaselinesAtAFixedPitch) {
    QVTextLinePositionSimpleModifier modifier;
    modifier.setFixedLineHeight(20);
    typeset::AttributedString text("abc");
    std::vector<std::shared_ptr<QVTextLine>> lines;
    for (std::size_t r = 0; r < 3; ++r) {
        lines.push_back(QVTextLine::lineWithMetrics({5, 0}, false, 10, 3, 50, 0));
        lines.back()->row = r;
    }
    auto horizontal = QVTextContainer::containerWithSize({300, 300}, {10, 0, 0, 0});
    modifier.modifyLines(lines, text, *horizontal);
    EXPECT_EQ(lines[0]->position(), (gfx::Point{5, 28}));
    EXPECT_EQ(lines[1]->position(), (gfx::Point{5, 48}));
    EXPECT_EQ(lines[2]->position(), (gfx::Point{5, 68}));
    EXPECT_EQ(lines[1]->bounds().origin.y, 38);

    auto vertical = QVTextContainer::containerWithSize({300, 300}, {0, 0, 0, 10});
    vertical->setVerticalForm(true);
    modifier.modifyLines(lines, text, *vertical);
    EXPECT_EQ(lines[0]->position().x, 272);
    EXPECT_EQ(lines[1]->position().x, 252);
}

} // namespace
