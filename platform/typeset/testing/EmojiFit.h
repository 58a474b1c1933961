#pragma once

// The check every emoji image must pass: the whole glyph inside its square,
// centred, as large as fits and in the glyph's own proportions (a side cut
// off would change them).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/testing/InkBox.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/TextLine.h"

namespace typeset::testing {

// The emoji's own proportions: drawn large on a roomy canvas, nothing cut.
inline double emojiFreeAspect(std::string_view text) {
    gfx::Bitmap bitmap(600, 400);
    {
        gfx::Context context(bitmap);
        TextLine(text, Font::create("Noto Color Emoji", 100)).draw(context, {100, 250}, gfx::Color::blackColor());
    }
    auto box = gfx::testing::inkBox(bitmap, 0);  // every pixel that shows at all
    return box ? double(box->width()) / box->height() : 0;
}

// `bitmap` is the square image drawn for `text`.
inline void expectEmojiFitsSquare(const gfx::Bitmap& bitmap, std::string_view text) {
    auto box = gfx::testing::inkBox(bitmap, 0);
    ASSERT_TRUE(box);
    const int left = box->left, right = box->marginRight(bitmap.width());
    const int top = box->top, bottom = box->marginBottom(bitmap.height());
    SCOPED_TRACE(::testing::Message() << "margins l" << left << " t" << top << " r" << right << " b" << bottom);
    EXPECT_LE(std::abs(left - right), 1);
    EXPECT_LE(std::abs(top - bottom), 1);
    // The longer side of the ink spans the square (less a pixel of rounding).
    EXPECT_GE(std::max(box->width(), box->height()), bitmap.width() - 3);
    EXPECT_NEAR(double(box->width()) / box->height(), emojiFreeAspect(text), 0.08);
}

} // namespace typeset::testing
