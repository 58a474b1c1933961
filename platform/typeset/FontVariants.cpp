#include <cmath>

#include "platform/typeset/Font.h"
#include "platform/typeset/FontFace.h"
#include "platform/typeset/FontMatcher.h"

namespace typeset {

std::shared_ptr<Font> Font::withPostScriptName(std::string_view name, double size) {
    auto face = FontMatcher::matchPostScriptName(name);
    if (!face) return nullptr;
    FontWeight weight = face->weightClass() >= 600 ? FontWeight::Bold : FontWeight::Regular;
    return create(std::move(face), size, weight);
}

std::shared_ptr<Font> Font::preferredFont(TextStyle style) {
    switch (style) {
    case TextStyle::Title1: return create(kSystemFamily, 28, FontWeight::Light);
    case TextStyle::Title2: return systemFont(22);
    case TextStyle::Title3: return systemFont(20);
    case TextStyle::Headline: return create(kSystemFamily, 17, FontWeight::Medium);
    case TextStyle::Subheadline: return systemFont(15);
    case TextStyle::Body: return systemFont(17);
    case TextStyle::Callout: return systemFont(16);
    case TextStyle::Footnote: return systemFont(13);
    case TextStyle::Caption1: return systemFont(12);
    case TextStyle::Caption2: return systemFont(11);
    }
    return systemFont(17);
}

double Font::weightTraitOfWeightClass(int weightClass) {
    // The phone's named weights, from ultra-light to black.
    struct Step {
        int weightClass;
        double trait;
    };
    static constexpr Step kFontWeightSteps[] = {{100, -0.8}, {200, -0.6}, {300, -0.4}, {400, 0},    {500, 0.23},
                                                {600, 0.3},  {700, 0.4},  {800, 0.56}, {900, 0.62}};
    if (weightClass <= kFontWeightSteps[0].weightClass) return kFontWeightSteps[0].trait;
    for (std::size_t i = 1; i < std::size(kFontWeightSteps); ++i) {
        const Step& low = kFontWeightSteps[i - 1];
        const Step& high = kFontWeightSteps[i];
        if (weightClass <= high.weightClass) {
            double t = double(weightClass - low.weightClass) / (high.weightClass - low.weightClass);
            return low.trait + t * (high.trait - low.trait);
        }
    }
    return kFontWeightSteps[std::size(kFontWeightSteps) - 1].trait;
}

const std::string& Font::postScriptName() const { return face_->postScriptName(); }

std::uint32_t Font::symbolicTraits() const {
    std::uint32_t traits = 0;
    if (face_->isItalic() || (face_->synthesis() & FontFace::SynthesizeOblique)) traits |= TraitItalic;
    if (face_->weightClass() >= 600 || (face_->synthesis() & FontFace::SynthesizeBold)) traits |= TraitBold;
    if (face_->isFixedPitch()) traits |= TraitMonoSpace;
    if (face_->isColor()) traits |= TraitColorGlyphs;
    return traits;
}

double Font::weightTrait() const {
    double trait = weightTraitOfWeightClass(face_->weightClass());
    if (face_->synthesis() & FontFace::SynthesizeBold) trait = std::max(trait, weightTraitOfWeightClass(700));
    return trait;
}

std::shared_ptr<Font> Font::withSymbolicTraits(std::uint32_t traits) const {
    bool bold = traits & TraitBold;
    bool italic = traits & TraitItalic;
    auto base = face_->baseFace();
    const std::string& family = base->familyName();
    FontWeight weight = bold ? FontWeight::Bold : FontWeight::Regular;

    if (auto exact = FontMatcher::matchStyle(family, bold, italic)) return create(std::move(exact), size_, weight);
    // Nearest real face, then synthesize what it lacks.
    std::shared_ptr<FontFace> start;
    if (bold && italic) {
        if ((start = FontMatcher::matchStyle(family, true, false)))
            return create(FontFace::synthesized(start, FontFace::SynthesizeOblique), size_, weight);
        if ((start = FontMatcher::matchStyle(family, false, true)))
            return create(FontFace::synthesized(start, FontFace::SynthesizeBold), size_, weight);
    }
    start = FontMatcher::matchStyle(family, false, false);
    if (!start) start = base;
    bool startBold = start->weightClass() >= 600;
    bool startItalic = start->isItalic();
    unsigned synthesis = FontFace::SynthesizeNone;
    if (bold && !startBold) synthesis |= FontFace::SynthesizeBold;
    if (italic && !startItalic) synthesis |= FontFace::SynthesizeOblique;
    return create(FontFace::synthesized(start, synthesis), size_, weight);
}

} // namespace typeset
