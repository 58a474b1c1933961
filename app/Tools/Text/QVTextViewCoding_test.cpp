#include "app/Tools/Text/QVTextView.h"

#include <gtest/gtest.h>

#include <limits>

#include "app/Tools/Text/AttributedStringQVText.h"
#include "app/Tools/Text/QVTextArchiveHolders.h"
#include "app/Tools/Text/QVTextArchiver.h"
#include "app/Tools/Text/QVTextCoding.h"
#include "app/Tools/Text/QVTextContainer.h"
#include "app/Tools/Text/QVTextLayout.h"
#include "platform/base/Array.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Data.h"
#include "platform/base/KeyedArchiveFormat.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/base/Value.h"
#include "platform/gfx/GeometryEncoding.h"
#include "platform/typeset/AttributedString.h"

namespace {

// Writes the text view's keys with the values given; its name differs from
// the view's in the last letter, so its archives are patched to name the view.
class QVTextVieX : public base::Object, public base::Coding {
    QV_CLASS(QVTextVieX, base::Object)
public:
    std::vector<std::pair<std::string, base::ObjectPtr>> values;
    void encodeWithCoder(base::KeyedArchiver& coder) const override {
        for (const auto& [key, value] : values) coder.encodeObject(value, key);
    }
    bool initWithCoder(base::KeyedUnarchiver&) override { return true; }
};

} // namespace

QV_REGISTER_CLASS(QVTextVieX)

namespace {

std::shared_ptr<QVTextView> qvTextViewCodingRead(const std::shared_ptr<base::Data>& data) {
    return base::as<QVTextView>(QVTextUnarchiver::unarchiveObjectWithData(data));
}

std::shared_ptr<base::Data> qvTextViewCodingAsView(const std::shared_ptr<QVTextVieX>& stand) {
    auto bytes = base::KeyedArchiver::archivedBytes(stand, [](const base::ObjectPtr& object) {
        return QVTextArchivableObject(object, false);
    });
    if (!bytes) return nullptr;
    bytes->replace(bytes->find("QVTextVieX"), 10, "QVTextView");
    base::detail::keyed_archive::resealChecksum(*bytes);
    return base::Data::make(std::string_view(*bytes));
}

gfx::Path qvTextViewCodingTriangle() {
    gfx::Path path;
    path.moveTo({0, 0});
    path.lineTo({40, 0});
    path.lineTo({0, 40});
    path.closePath();
    return path;
}

TEST(QVTextViewCodingTest, ATextViewComesBackWithItsSevenValues) {
    struct Case {
        const char* what;
        bool vertical;
        std::optional<gfx::EdgeInsets> insets;  // none: the defaults
    };
    for (const Case& c : {Case{"horizontal with its own insets", false, gfx::EdgeInsets{1, 2, 3, 4}},
                          Case{"vertical with the default insets", true, std::nullopt},
                          Case{"vertical with its own insets", true, gfx::EdgeInsets{1, 2, 3, 4}}}) {
        auto view = QVTextView::create({5, 6, 240, 120});
        auto text = typeset::AttributedString::make("诊断报告 www.example.com 123");
        QVTextSetColor(*text, gfx::Color::blueColor(), {0, 4});
        view->setAttributedText(text);
        view->setSelectedRange({2, 3});
        view->setTextVerticalAlignment(QVTextVerticalAlignmentCenter);
        view->setDataDetectorTypes(1);
        if (c.insets) view->setTextContainerInset(*c.insets);
        view->setExclusionPaths({qvTextViewCodingTriangle()});
        view->setVerticalForm(c.vertical);

        auto data = QVTextArchiver::archivedDataWithRootObject(view);
        ASSERT_TRUE(data) << c.what;
        auto back = qvTextViewCodingRead(data);
        ASSERT_TRUE(back) << c.what;
        EXPECT_EQ(back->frame(), (gfx::Rect{5, 6, 240, 120})) << c.what;
        EXPECT_EQ(back->innerText().utf16(), text->utf16()) << c.what;
        EXPECT_EQ(QVTextColorAtIndex(back->innerText(), 1), std::optional<gfx::Color>(gfx::Color::blueColor())) << c.what;
        EXPECT_EQ(back->selectedRange(), (base::Range{2, 3})) << c.what;
        EXPECT_EQ(back->textVerticalAlignment(), QVTextVerticalAlignmentCenter) << c.what;
        EXPECT_EQ(back->dataDetectorTypes(), 1u) << c.what;
        EXPECT_EQ(back->textContainerInset(), view->textContainerInset()) << c.what;
        EXPECT_EQ(back->exclusionPaths(), std::vector<gfx::Path>{qvTextViewCodingTriangle()}) << c.what;
        EXPECT_EQ(back->isVerticalForm(), c.vertical) << c.what;
        auto layout = back->textLayout();
        ASSERT_TRUE(layout) << c.what;
        EXPECT_EQ(layout->container()->insets(), view->textLayout()->container()->insets()) << c.what;
    }
}

TEST(QVTextViewCodingTest, MissingKeysGoThroughTheSettersAsNothing) {
    auto stand = std::make_shared<QVTextVieX>();
    stand->values = {{"frame", base::Value::make(gfx::Rect{0, 0, 100, 50})}};
    auto back = qvTextViewCodingRead(qvTextViewCodingAsView(stand));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->frame(), (gfx::Rect{0, 0, 100, 50}));
    EXPECT_FALSE(back->hasText());
    EXPECT_EQ(back->selectedRange(), (base::Range{0, 0}));
    EXPECT_EQ(back->textVerticalAlignment(), QVTextVerticalAlignmentTop);
    EXPECT_EQ(back->textContainerInset(), gfx::EdgeInsets{});
    EXPECT_TRUE(back->exclusionPaths().empty());
    EXPECT_FALSE(back->isVerticalForm());
    // A live view: it takes typing.
    back->insertText("ok");
    EXPECT_EQ(back->innerText().string(), "ok");
}

TEST(QVTextViewCodingTest, OnlyTheKitsAllowListReadsATextView) {
    auto view = QVTextView::create({0, 0, 100, 50});
    view->setText("x");
    auto data = QVTextArchiver::archivedDataWithRootObject(view);
    ASSERT_TRUE(data);
    EXPECT_EQ(QVTextUnarchiver::unarchiveObjectWithData(data, QVTextUnarchiver::textClasses()), nullptr);
    auto withoutView = QVTextUnarchiver::allowedClasses();
    std::erase(withoutView, "QVTextView");
    EXPECT_EQ(QVTextUnarchiver::unarchiveObjectWithData(data, withoutView), nullptr);
    EXPECT_TRUE(qvTextViewCodingRead(data));
}

TEST(QVTextViewCodingTest, DamagedArchivesGiveNothing) {
    auto view = QVTextView::create({0, 0, 100, 50});
    view->setText("damaged");
    auto data = QVTextArchiver::archivedDataWithRootObject(view);
    ASSERT_TRUE(data);
    std::string bytes(reinterpret_cast<const char*>(data->bytes()), data->length());
    for (std::size_t cut : {std::size_t{10}, bytes.size() / 2, bytes.size() - 1})
        EXPECT_EQ(qvTextViewCodingRead(base::Data::make(std::string_view(bytes).substr(0, cut))), nullptr) << cut;

    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::string key;
        base::ObjectPtr value;
    };
    const std::vector<Case> cases = {
        {"a frame of NaN", "frame", base::Value::make(gfx::Rect{nan, 0, 10, 10})},
        {"a selection that is a rectangle", "selectedRange", base::Value::make(gfx::Rect{0, 0, 1, 1})},
        {"insets of NaN", "textContainerInset", base::Value::make(gfx::EdgeInsets{nan, 0, 0, 0})},
        {"text that is a string", "attributedText", base::String::make("plain")},
        {"a path that is a word", "exclusionPaths", base::Array::make({base::String::make("path")})},
        {"a path with an unknown element", "exclusionPaths",
         base::Array::make({base::Array::make({base::Number::make(0), base::Number::make(1), base::Number::make(9),
                                               base::Number::make(0), base::Number::make(0), base::Number::make(0),
                                               base::Number::make(0), base::Number::make(0), base::Number::make(0)})})},
        {"an alignment that is a word", "textVerticalAlignment", base::String::make("top")},
    };
    for (const auto& c : cases) {
        auto stand = std::make_shared<QVTextVieX>();
        stand->values = {{c.key, c.value}};
        EXPECT_EQ(qvTextViewCodingRead(qvTextViewCodingAsView(stand)), nullptr) << c.what;
    }
}

} // namespace
