#include "app/Tools/Text/QVTextArchiver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <cmath>
#include <iterator>
#include <limits>

#include "app/Tools/Text/AttributedStringQVText.h"
#include "app/Tools/Text/QVTextAttribute.h"
#include "app/Tools/Text/QVTextCoding.h"
#include "app/Tools/Text/QVTextContainer.h"
#include "app/Tools/Text/QVTextLayout.h"
#include "app/Tools/Text/QVTextLine.h"
#include "app/Tools/Text/QVTextRubyAnnotation.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Array.h"
#include "platform/base/Data.h"
#include "platform/base/Dictionary.h"
#include "platform/base/KeyedArchiveFormat.h"
#include "platform/base/Number.h"
#include "platform/base/SourceDirectory.h"
#include "platform/base/String.h"
#include "platform/base/Value.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/typeset/AttributeNames.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/ParagraphStyle.h"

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

// The paragraph style holder's plain form with the numbers given; patched
// into the real holder's name like the one above.
class _QVTextParagraphStylX : public base::Object, public base::Coding {
    QV_CLASS(_QVTextParagraphStylX, base::Object)
public:
    std::vector<double> plain;
    std::vector<double> settings;
    void encodeWithCoder(base::KeyedArchiver& coder) const override {
        auto numbers = [](const std::vector<double>& values) {
            std::vector<base::ObjectPtr> out;
            for (double v : values) out.push_back(base::Number::make(v));
            return base::Array::make(std::move(out));
        };
        if (!plain.empty()) coder.encodeObject(numbers(plain), "plain");
        if (!settings.empty()) coder.encodeObject(numbers(settings), "settings");
    }
    bool initWithCoder(base::KeyedUnarchiver&) override { return true; }
};

// An archive of `object` read as if written by the class whose name differs
// from the stand-in's in the last letter.
base::ObjectPtr qvTextArchiverReadAs(const base::ObjectPtr& object, char lastLetter) {
    auto bytes = base::KeyedArchiver::archivedBytes(object);
    if (!bytes) return nullptr;
    const std::string name(object->className());
    bytes->replace(bytes->find(name), name.size(), name.substr(0, name.size() - 1) + lastLetter);
    base::detail::keyed_archive::resealChecksum(*bytes);
    return QVTextUnarchiver::unarchiveObjectWithData(base::Data::make(std::string_view(*bytes)),
                                                     QVTextUnarchiver::textClasses());
}

} // namespace

QV_REGISTER_CLASS(QVTextArchiverStranger)
QV_REGISTER_CLASS(_QVTextAttributedStrinX)
QV_REGISTER_CLASS(_QVTextParagraphStylX)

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
        if (back) {
            EXPECT_EQ(back->string(), "hello") << c.what;
        }
    }
}

// What the text-archive fuzz target starts from: archives of texts as the kit
// makes them (every value class, both paragraph style forms, an image).
// QV_WRITE_FUZZ_SEEDS=1 writes them again.
std::vector<std::pair<std::string, base::ObjectPtr>> qvTextArchiverSeedObjects() {
    std::vector<std::pair<std::string, base::ObjectPtr>> seeds;

    auto chat = typeset::AttributedString::make("主播：你好");
    QVTextSetFont(*chat, typeset::Font::systemFont(15), QVTextRangeOfAll(*chat));
    QVTextSetColor(*chat, gfx::Color(1, 0.5, 0, 1), {0, 3});
    QVTextSetTextShadow(*chat, QVTextShadow::shadowWithColor(gfx::Color::blackColor(), {0, 1}, 2), {0, 2});
    QVTextSetTextBackgroundBorder(*chat, QVTextBorder::borderWithFillColor(gfx::Color(0, 0, 0, 0.3), 4), {3, 2});
    auto smile = QVTextAttachmentStringWithContent(gfx::Image::withBitmap(gfx::Bitmap(2, 2)), 1, 18, 14, 4);
    QVTextSetTextBackedString(*smile, QVTextBackedString::stringWithString("[微笑]"), QVTextRangeOfAll(*smile));
    chat->append(*smile);
    seeds.emplace_back("emoticon-chat", chat);

    auto decorated = typeset::AttributedString::make("link under struck bound");
    auto highlight = QVTextHighlight::highlightWithAttributes(nullptr);
    highlight->setColor(gfx::Color::redColor());
    highlight->setBorder(QVTextBorder::borderWithLineStyle(QVTextLineStyleSingle, 1, gfx::Color::blueColor()));
    QVTextSetTextHighlight(*decorated, highlight, {0, 4});
    auto underline = QVTextDecoration::decorationWithStyle(QVTextLineStyleDouble, 1.5, gfx::Color::greenColor());
    underline->shadow = QVTextShadow::shadowWithColor(gfx::Color::grayColor(), {1, 1}, 0);
    QVTextSetTextUnderline(*decorated, underline, {5, 5});
    QVTextSetTextStrikethrough(*decorated, QVTextDecoration::decorationWithStyle(QVTextLineStyleSingle), {11, 6});
    QVTextSetTextBinding(*decorated, QVTextBinding::bindingWithDeleteConfirm(true), {18, 5});
    QVTextSetTextGlyphTransform(*decorated, gfx::AffineTransform::rotation(0.2), {18, 5});
    seeds.emplace_back("highlight-decorations", decorated);

    auto paragraphs = typeset::AttributedString::make("第一段\n第二段\nruby");
    auto style = typeset::ParagraphStyle::make();
    style->lineSpacing = 4;
    style->alignment = typeset::TextAlignment::Center;
    QVTextSetParagraphStyle(*paragraphs, style, {0, 4});
    QVTextSetParagraphStyle(*paragraphs,
                            typeset::TypesetParagraphStyle::make({{typeset::TypesetParagraphStyle::Specifier::HeadIndent, 10, {}}}),
                            {4, 4});
    auto ruby = std::make_shared<QVTextRubyAnnotation>();
    ruby->textBefore = "るび";
    QVTextSetRubyAnnotation(*paragraphs, ruby->CTRubyAnnotation(), {8, 4});
    QVTextSetUnderlineColor(*paragraphs, gfx::Color::blueColor(), {8, 4});
    seeds.emplace_back("paragraphs-ruby", paragraphs);

    return seeds;
}

TEST(QVTextArchiverTest, TheFuzzTargetStartsFromArchivesOfRealTexts) {
    const auto folder = base::sourceDirectory() / "fuzz" / "corpus" / "text_archive_fuzz";
    const auto seeds = qvTextArchiverSeedObjects();
    if (std::getenv("QV_WRITE_FUZZ_SEEDS")) {
        std::filesystem::create_directories(folder);
        for (const auto& [name, object] : seeds) {
            auto data = QVTextArchiver::archivedDataWithRootObject(object);
            ASSERT_TRUE(data) << name;
            std::ofstream(folder / name, std::ios::binary)
                .write(reinterpret_cast<const char*>(data->bytes()), static_cast<std::streamsize>(data->length()));
        }
    }
    for (const auto& [name, object] : seeds) {
        std::ifstream in(folder / name, std::ios::binary);
        ASSERT_TRUE(in) << name << " is missing: QV_WRITE_FUZZ_SEEDS=1 writes the seeds";
        std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        auto read = QVTextUnarchiver::unarchiveObjectWithData(base::Data::make(std::string_view(bytes)),
                                                              QVTextUnarchiver::textClasses());
        ASSERT_TRUE(read) << name;
        EXPECT_EQ(read->className(), object->className()) << name;
        if (auto text = base::as<typeset::AttributedString>(read)) {
            EXPECT_EQ(text->utf16(), base::as<typeset::AttributedString>(object)->utf16()) << name;
            EXPECT_GT(text->runs().size(), 1u) << name;
        }
    }
}

// Numbers far out of an int's range (or NaN) where small integers are kept
// are read without a cast out of range: the sanitizer build stops on one.
TEST(QVTextArchiverTest, OutOfRangeNumbersReadAsSaneValuesOrAsDamage) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        double alignment, lineBreak, direction;
        typeset::TextAlignment expectAlignment;
        typeset::LineBreakMode expectLineBreak;
        typeset::WritingDirection expectDirection;
    };
    const std::vector<Case> cases = {
        {"huge", 1e300, 1e300, 1e300, typeset::TextAlignment::Natural, typeset::LineBreakMode::TruncateMiddle,
         typeset::WritingDirection::RightToLeft},
        {"very negative", -1e300, -1e300, -1e300, typeset::TextAlignment::Left, typeset::LineBreakMode::WordWrap,
         typeset::WritingDirection::Natural},
        {"not a number", nan, nan, nan, typeset::TextAlignment::Left, typeset::LineBreakMode::WordWrap,
         typeset::WritingDirection::Natural},
    };
    for (const auto& c : cases) {
        auto holder = std::make_shared<_QVTextParagraphStylX>();
        holder->plain = {0, 0, c.alignment, 0, 0, 0, c.lineBreak, 0, 0, c.direction, 0, 0, 0, 0};
        auto style = base::as<typeset::ParagraphStyle>(qvTextArchiverReadAs(holder, 'e'));
        ASSERT_TRUE(style) << c.what;
        EXPECT_EQ(style->alignment, c.expectAlignment) << c.what;
        EXPECT_EQ(style->lineBreakMode, c.expectLineBreak) << c.what;
        EXPECT_EQ(style->baseWritingDirection, c.expectDirection) << c.what;

        auto typesetForm = std::make_shared<_QVTextParagraphStylX>();
        typesetForm->settings = {c.alignment, 1};
        EXPECT_EQ(qvTextArchiverReadAs(typesetForm, 'e'), nullptr) << c.what;  // no such setting
        EXPECT_FALSE(QVTextPathFromObject(base::Array::make({base::Number::make(0), base::Number::make(1),
                                                             base::Number::make(c.alignment), base::Number::make(0),
                                                             base::Number::make(0), base::Number::make(0),
                                                             base::Number::make(0), base::Number::make(0),
                                                             base::Number::make(0)})))
            << c.what;
    }
}

// A pasted paragraph style whose indents, spacings or line heights are NaN or
// 1e300 is read with bounded values, so its text lays out on visible lines.
TEST(QVTextArchiverTest, PastedParagraphValuesAreBoundedSoTheTextStillHasLines) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    using S = typeset::TypesetParagraphStyle::Specifier;
    struct Case {
        const char* what;
        std::size_t plainIndex;
        S specifier;
    };
    const std::vector<Case> cases = {
        {"line spacing", 0, S::LineSpacing},
        {"first line head indent", 3, S::FirstLineHeadIndent},
        {"head indent", 4, S::HeadIndent},
        {"tail indent", 5, S::TailIndent},
        {"minimum line height", 7, S::MinimumLineHeight},
        {"maximum line height", 8, S::MaximumLineHeight},
        {"line height multiple", 10, S::LineHeightMultiple},
        {"spacing before", 11, S::ParagraphSpacingBefore},
    };
    auto linesOf = [](const base::ObjectPtr& style) {
        auto text = typeset::AttributedString::make(std::string_view("pasted words on a line\nand a second paragraph"));
        text->addAttribute(typeset::attr::kParagraphStyle, style, {0, text->length()});
        auto layout = QVTextLayout::layoutWithContainerSize({300, 2000}, text);
        std::size_t shown = 0;
        if (!layout) return shown;
        for (const auto& line : layout->lines()) {
            const gfx::Rect b = line->bounds();
            if (std::isfinite(b.origin.x) && std::isfinite(b.origin.y) && std::isfinite(b.size.width) &&
                std::isfinite(b.size.height) && b.maxY() <= 2000)
                ++shown;
        }
        return shown;
    };
    for (const auto& c : cases) {
        for (double bad : {nan, 1e300, -1e300}) {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(bad));
            auto holder = std::make_shared<_QVTextParagraphStylX>();
            holder->plain = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
            holder->plain[c.plainIndex] = bad;
            auto plain = qvTextArchiverReadAs(holder, 'e');
            ASSERT_TRUE(base::as<typeset::ParagraphStyle>(plain));
            EXPECT_GE(linesOf(plain), 2u);

            auto typesetForm = std::make_shared<_QVTextParagraphStylX>();
            typesetForm->settings = {static_cast<double>(c.specifier), bad};
            auto settings = qvTextArchiverReadAs(typesetForm, 'e');
            ASSERT_TRUE(base::as<typeset::TypesetParagraphStyle>(settings));
            EXPECT_GE(linesOf(settings), 2u);
        }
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
