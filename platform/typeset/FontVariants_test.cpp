#include <gtest/gtest.h>

#include "platform/typeset/Font.h"
#include "platform/typeset/FontFace.h"

namespace typeset {
namespace {

TEST(FontVariantsTest, VariantsTakeTheFamilysRealFacesAndReportTheirTraits) {
    auto plain = Font::withPostScriptName("DejaVuSans", 14);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->postScriptName(), "DejaVuSans");
    EXPECT_EQ(plain->pointSize(), 14);
    struct Case {
        std::uint32_t traits;
        const char* postScriptName;
        double weightTrait;
    };
    const Case cases[] = {
        {Font::TraitBold, "DejaVuSans-Bold", 0.4},
        {Font::TraitItalic, "DejaVuSans-Oblique", 0},
        {Font::TraitBold | Font::TraitItalic, "DejaVuSans-BoldOblique", 0.4},
        {0, "DejaVuSans", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.postScriptName);
        auto variant = plain->withSymbolicTraits(c.traits);
        ASSERT_NE(variant, nullptr);
        EXPECT_EQ(variant->postScriptName(), c.postScriptName);
        EXPECT_EQ(variant->symbolicTraits() & (Font::TraitBold | Font::TraitItalic), c.traits);
        EXPECT_EQ(variant->face()->synthesis(), FontFace::SynthesizeNone);
        EXPECT_DOUBLE_EQ(variant->weightTrait(), c.weightTrait);
        EXPECT_EQ(variant->pointSize(), 14);
        // Back to plain from any variant.
        EXPECT_EQ(variant->withSymbolicTraits(0)->postScriptName(), "DejaVuSans");
    }
}

TEST(FontVariantsTest, MissingStylesAreSynthesizedWithTheTraitsAskedFor) {
    auto plain = Font::systemFont(17);
    auto italic = plain->withSymbolicTraits(Font::TraitItalic);
    EXPECT_EQ(italic->face()->synthesis(), FontFace::SynthesizeOblique);
    EXPECT_EQ(italic->postScriptName(), plain->postScriptName());
    EXPECT_EQ(italic->symbolicTraits() & Font::TraitItalic, Font::TraitItalic);
    EXPECT_NE(italic, plain);

    // The CJK family has a real bold; bold italic slants it.
    auto boldItalic = plain->withSymbolicTraits(Font::TraitBold | Font::TraitItalic);
    EXPECT_EQ(boldItalic->postScriptName(), "NotoSansCJKsc-Bold");
    EXPECT_EQ(boldItalic->face()->synthesis(), FontFace::SynthesizeOblique);
    EXPECT_EQ(boldItalic->symbolicTraits() & 3u, 3u);

    // A family with no bold at all is emboldened.
    auto emoji = Font::withPostScriptName("NotoColorEmoji", 20);
    ASSERT_NE(emoji, nullptr);
    auto boldEmoji = emoji->withSymbolicTraits(Font::TraitBold);
    EXPECT_EQ(boldEmoji->face()->synthesis(), FontFace::SynthesizeBold);
    EXPECT_TRUE(boldEmoji->symbolicTraits() & Font::TraitBold);
    EXPECT_DOUBLE_EQ(boldEmoji->weightTrait(), 0.4);
    EXPECT_EQ(boldEmoji->withSymbolicTraits(0)->face(), emoji->face());
}

TEST(FontVariantsTest, SymbolicTraitsUseThePhonesBits) {
    struct Case {
        const char* postScriptName;
        std::uint32_t traits;
    };
    const Case cases[] = {
        {"DejaVuSans", 0},
        {"DejaVuSans-Bold", 1u << 1},
        {"DejaVuSans-Oblique", 1u << 0},
        {"DejaVuSansMono", 1u << 10},
        {"NotoColorEmoji", 1u << 13 | 1u << 10},  // the emoji face declares a fixed pitch
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.postScriptName);
        auto font = Font::withPostScriptName(c.postScriptName, 12);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->symbolicTraits(), c.traits);
    }
    EXPECT_EQ(Font::withPostScriptName("NoSuchFont-Regular", 12), nullptr);
    EXPECT_EQ(Font::withPostScriptName("", 12), nullptr);
}

TEST(FontVariantsTest, WeightTraitFollowsThePhonesScale) {
    const std::pair<int, double> cases[] = {{100, -0.8}, {300, -0.4}, {400, 0}, {500, 0.23},
                                            {700, 0.4},  {900, 0.62}, {50, -0.8}, {1000, 0.62}};
    for (auto [weightClass, trait] : cases) EXPECT_DOUBLE_EQ(Font::weightTraitOfWeightClass(weightClass), trait);
    EXPECT_DOUBLE_EQ(Font::systemFont(12)->weightTrait(), 0);
    EXPECT_DOUBLE_EQ(Font::boldSystemFont(12)->weightTrait(), 0.4);
}

TEST(FontVariantsTest, BodyTextStyleIsTheSeventeenPointSystemFont) {
    EXPECT_EQ(Font::preferredFont(Font::TextStyle::Body), Font::systemFont(17));
    EXPECT_EQ(Font::preferredFont(Font::TextStyle::Caption2)->pointSize(), 11);
}

} // namespace
} // namespace typeset
