#include "app/Tools/Text/QVTextArchiver.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/Tools/Text/AttributedStringQVText.h"
#include "app/Tools/Text/QVTextAttribute.h"
#include "app/Tools/Text/QVTextContainer.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Array.h"
#include "platform/base/Data.h"
#include "platform/base/Dictionary.h"
#include "platform/base/KeyedArchiveFormat.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/typeset/AttributedString.h"

namespace {

// A class the rich-text reader has never heard of.
class QVTextArchiverStranger : public base::Object, public base::Coding {
    QV_CLASS(QVTextArchiverStranger, base::Object)
public:
    void encodeWithCoder(base::KeyedArchiver& coder) const override { coder.encodeInt32(1, "x"); }
    bool initWithCoder(base::KeyedUnarchiver&) override { return true; }
};

// Writes rich text's archived form with runs as given; its name differs from
// the real holder's in the last letter only, so an archive of it is patched.
class _QVTextAttributedStrinX : public base::Object, public base::Coding {
    QV_CLASS(_QVTextAttributedStrinX, base::Object)
public:
    std::string text;
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    void encodeWithCoder(base::KeyedArchiver& coder) const override {
        coder.encodeObject(base::String::make(text), "string");
        std::vector<base::ObjectPtr> written;
        for (auto [location, length] : runs)
            written.push_back(base::Array::make({base::Number::make(static_cast<unsigned long long>(location)),
                                                 base::Number::make(static_cast<unsigned long long>(length)),
                                                 base::Dictionary::make({{"k", base::Number::make(1)}})}));
        coder.encodeObject(base::Array::make(std::move(written)), "runs");
    }
    bool initWithCoder(base::KeyedUnarchiver&) override { return true; }
};

} // namespace

QV_REGISTER_CLASS(QVTextArchiverStranger)
QV_REGISTER_CLASS(_QVTextAttributedStrinX)

namespace {

TEST(QVTextArchiverTest, NothingInNothingOut) {
    EXPECT_EQ(QVTextArchiver::archivedDataWithRootObject(nullptr), nullptr);
    EXPECT_EQ(QVTextUnarchiver::unarchiveObjectWithData(nullptr), nullptr);
    EXPECT_EQ(QVTextUnarchiver::unarchiveObjectWithData(base::Data::make(std::string_view())), nullptr);
}

TEST(QVTextArchiverTest, OnlyTheKitsClassesAreRead) {
    auto stranger = QVTextArchiver::archivedDataWithRootObject(std::make_shared<QVTextArchiverStranger>());
    ASSERT_TRUE(stranger);
    EXPECT_EQ(QVTextUnarchiver::unarchiveObjectWithData(stranger), nullptr);
}

TEST(QVTextArchiverTest, DamagedArchivesGiveNothing) {
    auto border = QVTextBorder::borderWithFillColor(gfx::Color::redColor(), 4);
    border->shadow = QVTextShadow::shadowWithColor(gfx::Color::blackColor(), {0, 1}, 2);
    auto data = QVTextArchiver::archivedDataWithRootObject(border);
    ASSERT_TRUE(data);
    std::string bytes(reinterpret_cast<const char*>(data->bytes()), data->length());
    for (std::size_t cut : {std::size_t{0}, bytes.size() / 3, bytes.size() - 1}) {
        EXPECT_EQ(QVTextUnarchiver::unarchiveObjectWithData(base::Data::make(std::string_view(bytes).substr(0, cut))), nullptr)
            << cut;
    }
    std::string flipped = bytes;
    flipped[flipped.size() / 2] ^= 0x5A;
    EXPECT_EQ(QVTextUnarchiver::unarchiveObjectWithData(base::Data::make(flipped)), nullptr);
}

// Highlights whose attributes hold the next one: each level is an archive
// inside the one before.
std::shared_ptr<QVTextHighlight> qvTextArchiverHighlightChain(int levels) {
    std::shared_ptr<QVTextHighlight> next;
    for (int i = 0; i < levels; ++i) {
        auto highlight = QVTextHighlight::highlightWithAttributes(nullptr);
        highlight->setColor(gfx::Color::redColor());
        if (next) highlight->setTextAttribute("next", next);
        next = highlight;
    }
    return next;
}

int qvTextArchiverChainLength(std::shared_ptr<const QVTextHighlight> highlight) {
    int levels = 0;
    while (highlight && highlight->attributes()) {
        ++levels;
        highlight = std::dynamic_pointer_cast<const QVTextHighlight>(highlight->attributes()->objectForKey("next"));
    }
    return levels;
}

// Every level reads its bytes again: 10,000 levels (800 KB) overflowed the stack.
TEST(QVTextArchiverTest, ArchivesInsideArchivesAreReadOnlyToALimitedDepth) {
    // The root archive is the first level; each highlight's attributes one more.
    const int deepest = QVTextUnarchiver::kMaxNesting - 1;
    struct Case {
        int levels, readBack;
    };
    for (const Case& c : {Case{3, 3}, Case{deepest, deepest}, Case{deepest + 1, deepest}, Case{deepest + 20, deepest}}) {
        auto data = QVTextArchiver::archivedDataWithRootObject(qvTextArchiverHighlightChain(c.levels));
        ASSERT_TRUE(data);
        auto back = base::as<QVTextHighlight>(QVTextUnarchiver::unarchiveObjectWithData(data));
        ASSERT_TRUE(back) << c.levels;
        EXPECT_EQ(qvTextArchiverChainLength(back), c.readBack) << c.levels;
    }
}

TEST(QVTextArchiverTest, TextIsReadWithoutLayoutsContainersOrViews) {
    const auto& text = QVTextUnarchiver::textClasses();
    auto all = QVTextUnarchiver::allowedClasses();
    for (const char* name : {"QVTextLayout", "QVTextContainer", "QVLabel", "QVTextView"})
        EXPECT_EQ(std::count(text.begin(), text.end(), name), 0) << name;
    for (const auto& name : text) EXPECT_EQ(std::count(all.begin(), all.end(), name), 1) << name;
    auto container = QVTextArchiver::archivedDataWithRootObject(QVTextContainer::containerWithSize({10, 10}));
    ASSERT_TRUE(container);
    EXPECT_TRUE(QVTextUnarchiver::unarchiveObjectWithData(container));
    EXPECT_EQ(QVTextUnarchiver::unarchiveObjectWithData(container, text), nullptr);
}

TEST(QVTextArchiverTest, ManyRunsComeBackInTheirPlaces) {
    auto text = typeset::AttributedString::make(std::string(301, 'a'));
    for (std::size_t i = 0; i < 300; i += 2) QVTextSetColor(*text, gfx::Color(i / 300.0, 0, 0, 1), {i, 1});
    QVTextSetTextBackedString(*text, QVTextBackedString::stringWithString("[x]"), {100, 50});
    auto back = QVTextUnarchiveFromData(QVTextArchiveToData(*text));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->runs().size(), text->runs().size());
    for (std::size_t i = 0; i < text->length(); ++i) {
        EXPECT_EQ(QVTextColorAtIndex(*back, i), QVTextColorAtIndex(*text, i)) << i;
        base::Range was, is;
        text->attributesAt(i, &was);
        back->attributesAt(i, &is);
        EXPECT_EQ(is, was) << i;
    }
}

TEST(QVTextArchiverTest, RunsThatDoNotFollowOneAnotherAreDamage) {
    using Runs = std::vector<std::pair<std::size_t, std::size_t>>;
    struct Case {
        const char* what;
        Runs runs;
        bool read;
    };
    const std::vector<Case> cases = {
        {"in order", {{0, 2}, {2, 3}}, true},
        {"no runs", {}, true},
        {"a gap", {{0, 2}, {3, 2}}, false},
        {"overlapping", {{0, 3}, {2, 3}}, false},
        {"out of order", {{2, 3}, {0, 2}}, false},
        {"short of the end", {{0, 2}}, false},
        {"an empty run", {{0, 0}, {0, 5}}, false},
        {"past the end", {{0, 6}}, false},
    };
    for (const auto& c : cases) {
        auto holder = std::make_shared<_QVTextAttributedStrinX>();
        holder->text = "hello";
        holder->runs = c.runs;
        auto bytes = base::KeyedArchiver::archivedBytes(holder);
        ASSERT_TRUE(bytes) << c.what;
        bytes->replace(bytes->find("_QVTextAttributedStrinX"), 23, "_QVTextAttributedString");
        base::detail::keyed_archive::resealChecksum(*bytes);
        auto back = QVTextUnarchiveFromData(base::Data::make(std::string_view(*bytes)));
        EXPECT_EQ(back != nullptr, c.read) << c.what;
        if (back) EXPECT_EQ(back->string(), "hello") << c.what;
    }
}

TEST(QVTextArchiverTest, FilesAreWrittenWholeAndReadBack) {
    base::testing::TempFolder folder{"qv-text-archive"};
    auto path = folder / "binding.archive";
    EXPECT_TRUE(QVTextArchiver::archiveRootObjectToFile(QVTextBinding::bindingWithDeleteConfirm(true), path));
    auto binding = base::as<QVTextBinding>(QVTextUnarchiver::unarchiveObjectWithFile(path));
    ASSERT_TRUE(binding);
    EXPECT_TRUE(binding->deleteConfirm);
    EXPECT_EQ(QVTextUnarchiver::unarchiveObjectWithFile(folder / "missing"), nullptr);
}

} // namespace
