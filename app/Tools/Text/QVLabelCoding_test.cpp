#include "app/Tools/Text/QVLabel.h"

#include <gtest/gtest.h>

#include <limits>

#include "app/Tools/Text/AttributedStringQVText.h"
#include "app/Tools/Text/QVTextArchiveHolders.h"
#include "app/Tools/Text/QVTextArchiver.h"
#include "app/Tools/Text/QVTextContainer.h"
#include "app/Tools/Text/QVTextLayout.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Data.h"
#include "platform/base/KeyedArchiveFormat.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"
#include "platform/base/Number.h"
#include "platform/base/Value.h"
#include "platform/gfx/GeometryEncoding.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"

namespace {

// Writes a label's keys with the values given; its name differs from the
// label's in the last letter, so its archives are patched to name the label.
class QVLabeX : public base::Object, public base::Coding {
    QV_CLASS(QVLabeX, base::Object)
public:
    base::ObjectPtr frame, attributedText, innerContainer;
    void encodeWithCoder(base::KeyedArchiver& coder) const override {
        if (frame) coder.encodeObject(frame, "frame");
        if (attributedText) coder.encodeObject(attributedText, "attributedText");
        if (innerContainer) coder.encodeObject(innerContainer, "innerContainer");
    }
    bool initWithCoder(base::KeyedUnarchiver&) override { return true; }
};

} // namespace

QV_REGISTER_CLASS(QVLabeX)

namespace {

std::shared_ptr<QVLabel> qvLabelCodingRead(const std::shared_ptr<base::Data>& data) {
    return base::as<QVLabel>(QVTextUnarchiver::unarchiveObjectWithData(data));
}

std::shared_ptr<base::Data> qvLabelCodingAsLabel(const std::shared_ptr<QVLabeX>& stand) {
    auto bytes = base::KeyedArchiver::archivedBytes(stand, [](const base::ObjectPtr& object) {
        return QVTextArchivableObject(object, false);
    });
    if (!bytes) return nullptr;
    bytes->replace(bytes->find("QVLabeX"), 7, "QVLabel");
    base::detail::keyed_archive::resealChecksum(*bytes);
    return base::Data::make(std::string_view(*bytes));
}

std::shared_ptr<QVLabel> qvLabelCodingSample() {
    auto label = QVLabel::create({10, 20, 200, 60});
    auto text = typeset::AttributedString::make("主播：欢迎来到直播间，今晚有抽奖");
    QVTextSetFont(*text, typeset::Font::systemFont(15), QVTextRangeOfAll(*text));
    QVTextSetColor(*text, gfx::Color(1, 0.5, 0, 1), {0, 2});
    label->setAttributedText(text);
    label->setNumberOfLines(2);
    label->setTextContainerInset({2, 4, 2, 4});
    label->setTruncationToken(typeset::AttributedString::make("…更多"));
    gfx::Path corner;
    corner.moveTo({0, 0});
    corner.lineTo({20, 0});
    corner.lineTo({0, 20});
    corner.closePath();
    label->setExclusionPaths({corner});
    return label;
}

TEST(QVLabelCodingTest, ALabelComesBackWithItsFrameTextAndContainer) {
    auto label = qvLabelCodingSample();
    auto data = QVTextArchiver::archivedDataWithRootObject(label);
    ASSERT_TRUE(data);
    auto back = qvLabelCodingRead(data);
    ASSERT_TRUE(back);
    EXPECT_NE(back, label);
    EXPECT_EQ(back->frame(), (gfx::Rect{10, 20, 200, 60}));
    ASSERT_TRUE(back->attributedText());
    EXPECT_EQ(back->attributedText()->utf16(), label->attributedText()->utf16());
    EXPECT_EQ(QVTextColorAtIndex(*back->attributedText(), 1), std::optional<gfx::Color>(gfx::Color(1, 0.5, 0, 1)));
    EXPECT_EQ(back->text().value_or(""), label->text().value_or("?"));
    EXPECT_EQ(back->numberOfLines(), 2u);
    EXPECT_EQ(back->textContainerInset(), (gfx::EdgeInsets{2, 4, 2, 4}));
    EXPECT_EQ(back->exclusionPaths(), label->exclusionPaths());
    EXPECT_EQ(back->lineBreakMode(), 4);  // truncating the tail, from the container
    ASSERT_TRUE(back->truncationToken());
    EXPECT_EQ(back->truncationToken()->string(), "…更多");
    // It lays its text out as the original does.
    auto layout = back->textLayout();
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->rowCount(), label->textLayout()->rowCount());
    EXPECT_EQ(layout->visibleRange(), label->textLayout()->visibleRange());
}

TEST(QVLabelCodingTest, MissingKeysGiveAnEmptyLabelWhoseContainerTakesItsSize) {
    auto stand = std::make_shared<QVLabeX>();
    stand->frame = base::Value::make(gfx::Rect{0, 0, 120, 30});
    auto back = qvLabelCodingRead(qvLabelCodingAsLabel(stand));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->frame(), (gfx::Rect{0, 0, 120, 30}));
    EXPECT_EQ(back->attributedText()->length(), 0u);
    ASSERT_TRUE(back->textLayout());
    EXPECT_EQ(back->textLayout()->container()->size(), (gfx::Size{120, 30}));
}

TEST(QVLabelCodingTest, OnlyTheKitsAllowListReadsALabel) {
    auto data = QVTextArchiver::archivedDataWithRootObject(qvLabelCodingSample());
    ASSERT_TRUE(data);
    // Text from outside never brings a view with it.
    EXPECT_EQ(QVTextUnarchiver::unarchiveObjectWithData(data, QVTextUnarchiver::textClasses()), nullptr);
    auto withoutLabel = QVTextUnarchiver::allowedClasses();
    std::erase(withoutLabel, "QVLabel");
    EXPECT_EQ(QVTextUnarchiver::unarchiveObjectWithData(data, withoutLabel), nullptr);
    EXPECT_TRUE(QVTextUnarchiver::unarchiveObjectWithData(data, QVTextUnarchiver::allowedClasses()));
}

TEST(QVLabelCodingTest, DamagedArchivesGiveNothing) {
    auto data = QVTextArchiver::archivedDataWithRootObject(qvLabelCodingSample());
    ASSERT_TRUE(data);
    std::string bytes(reinterpret_cast<const char*>(data->bytes()), data->length());
    for (std::size_t cut : {std::size_t{10}, bytes.size() / 2, bytes.size() - 1})
        EXPECT_EQ(qvLabelCodingRead(base::Data::make(std::string_view(bytes).substr(0, cut))), nullptr) << cut;

    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        base::ObjectPtr frame, text, container;
    };
    const std::vector<Case> cases = {
        {"an endless frame", base::Value::make(gfx::Rect{0, 0, inf, 10}), nullptr, nullptr},
        {"a frame of negative width", base::Value::make(gfx::Rect{0, 0, -5, 10}), nullptr, nullptr},
        {"a frame that is not a rectangle", base::Value::make(gfx::Size{3, 4}), nullptr, nullptr},
        {"text that is a number", nullptr, base::Number::make(7), nullptr},
        {"a container that is a number", nullptr, nullptr, base::Number::make(7)},
    };
    for (const auto& c : cases) {
        auto stand = std::make_shared<QVLabeX>();
        stand->frame = c.frame;
        stand->attributedText = c.text;
        stand->innerContainer = c.container;
        EXPECT_EQ(qvLabelCodingRead(qvLabelCodingAsLabel(stand)), nullptr) << c.what;
    }
}

} // namespace
