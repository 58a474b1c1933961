#include "app/Tools/Text/PasteboardQVText.h"

#include <gtest/gtest.h>

#include "app/Tools/Text/AttributedStringQVText.h"
#include "app/Tools/Text/QVTextAttribute.h"
#include "app/Tools/Text/QVTextArchiver.h"
#include "app/Tools/Text/QVTextAttributeNames.h"
#include "app/Tools/Text/QVTextLayout.h"
#include "app/Tools/Text/QVTextView.h"
#include "app/Tools/testing/TestGif.h"
#include "platform/base/Data.h"
#include "platform/base/MutableDictionary.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageDecoding.h"
#include "platform/typeset/AttributedString.h"
#include "platform/ui/Pasteboard.h"

namespace {

std::shared_ptr<gfx::Image> pasteboardQVTextSolidImage(int width, int height) {
    return gfx::Image::withBitmap(gfx::Bitmap(width, height));
}

std::vector<std::uint8_t> pasteboardQVTextPng(int width, int height) {
    return gfx::encodePng(gfx::Bitmap(width, height)).valueOr({});
}

// Text "a[smile]b" + image attachment + "c" + image attachment: the first
// attachment backs the emoticon code.
std::shared_ptr<typeset::AttributedString> pasteboardQVTextRich() {
    auto text = typeset::AttributedString::make("a");
    auto smile = QVTextAttachmentStringWithContent(pasteboardQVTextSolidImage(4, 4), 0, 10, 8, 2);
    QVTextSetTextBackedString(*smile, QVTextBackedString::stringWithString("[smile]"), QVTextRangeOfAll(*smile));
    text->append(*smile);
    text->append("bc");
    QVTextSetColor(*text, gfx::Color(1, 0, 0, 1), base::Range{2, 1});
    text->append(*QVTextAttachmentStringWithContent(pasteboardQVTextSolidImage(2, 2), 0, 10, 8, 2));
    return text;
}

TEST(PasteboardQVTextTest, RichTextGoesOnInThreeFormsAndComesBackWhole) {
    auto& pasteboard = ui::Pasteboard::general();
    auto text = pasteboardQVTextRich();
    QVPasteboardSetAttributedString(pasteboard, *text);

    auto items = pasteboard.items();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_TRUE(items[0].count(ui::Pasteboard::kTypeText));
    EXPECT_TRUE(items[1].count(QVPasteboardTypeAttributedString));
    EXPECT_TRUE(items[2].count(QVPasteboardTypeUIKitImage));
    EXPECT_TRUE(items[3].count(QVPasteboardTypeUIKitImage));
    EXPECT_EQ(pasteboard.string().value_or(""), "a[smile]bc\xEF\xBF\xBC");
    EXPECT_TRUE(gfx::Image::fromData(items[2][QVPasteboardTypeUIKitImage]).ok());

    auto back = QVPasteboardAttributedString(pasteboard);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->utf16(), text->utf16());
    EXPECT_EQ(QVTextColorAtIndex(*back, 2), std::optional<gfx::Color>(gfx::Color(1, 0, 0, 1)));
    auto attachment = std::dynamic_pointer_cast<const QVTextAttachment>(
        back->attribute(QVTextAttachmentAttributeName, 1));
    ASSERT_TRUE(attachment);
    EXPECT_TRUE(std::dynamic_pointer_cast<const gfx::Image>(attachment->content));
    EXPECT_EQ(QVTextPlainTextForRange(*back, QVTextRangeOfAll(*back)).value_or(""), "a[smile]bc\xEF\xBF\xBC");
}

TEST(PasteboardQVTextTest, PlainTextOrDamagedArchivesGiveNoRichText) {
    auto& pasteboard = ui::Pasteboard::general();
    pasteboard.setString("only text");
    EXPECT_EQ(QVPasteboardAttributedString(pasteboard), nullptr);

    for (std::string junk : {std::string(), std::string("not an archive"), std::string("bplist00\x01\x02", 10)}) {
        pasteboard.setItems({{{ui::Pasteboard::kTypeText, {'x'}}},
                             {{QVPasteboardTypeAttributedString, std::vector<std::uint8_t>(junk.begin(), junk.end())}}});
        EXPECT_EQ(QVPasteboardAttributedString(pasteboard), nullptr) << junk;
    }
}

void pasteboardQVTextPutArchive(ui::Pasteboard& pasteboard, const std::shared_ptr<base::Data>& archive) {
    pasteboard.setItems({{{ui::Pasteboard::kTypeText, {'p', 'l', 'a', 'i', 'n'}}},
                         {{QVPasteboardTypeAttributedString,
                           std::vector<std::uint8_t>(archive->span().begin(), archive->span().end())}}});
}

// Whether a layout hides anywhere in the text: as a value or in a highlight's attributes.
bool pasteboardQVTextHoldsLayout(const typeset::AttributedString& text) {
    bool found = false;
    text.enumerateAttributes(QVTextRangeOfAll(text), false, [&](const typeset::TextAttributes& attributes, base::Range, bool&) {
        for (const auto& [name, value] : attributes.entries()) {
            if (base::is<QVTextLayout>(value)) found = true;
            if (auto highlight = std::dynamic_pointer_cast<const QVTextHighlight>(value); highlight && highlight->attributes())
                highlight->attributes()->enumerateKeysAndObjects([&](const base::ObjectPtr&, const base::ObjectPtr& inner, bool&) {
                    if (base::is<QVTextLayout>(inner)) found = true;
                });
        }
    });
    return found;
}

TEST(PasteboardQVTextTest, PastedRichTextNeverBuildsALayout) {
    auto layout = QVTextLayout::layoutWithContainerSize({100, 100}, typeset::AttributedString::make("laid out"));
    ASSERT_TRUE(layout);
    auto asValue = typeset::AttributedString::make("abc");
    QVTextSetAttribute(*asValue, "layout", layout, {0, 3});
    auto inHighlight = typeset::AttributedString::make("abc");
    auto highlight = QVTextHighlight::highlightWithAttributes(nullptr);
    highlight->setTextAttribute("layout", layout);
    QVTextSetTextHighlight(*inHighlight, highlight, {0, 3});

    auto& pasteboard = ui::Pasteboard::general();
    for (const auto& [what, text] : {std::pair{"as a value", asValue}, std::pair{"in a highlight", inHighlight}}) {
        auto archive = QVTextArchiveToData(*text);
        ASSERT_TRUE(archive) << what;
        // The archive really holds the layout.
        std::string_view bytes(reinterpret_cast<const char*>(archive->bytes()), archive->length());
        ASSERT_NE(bytes.find("QVTextLayout"), std::string_view::npos) << what;

        pasteboardQVTextPutArchive(pasteboard, archive);
        auto pasted = QVPasteboardAttributedString(pasteboard);
        EXPECT_TRUE(!pasted || !pasteboardQVTextHoldsLayout(*pasted)) << what;
    }
}

TEST(PasteboardQVTextTest, RichTextPastTheCapIsPastedAsPlainText) {
    EXPECT_EQ(QVPasteboardMaxAttributedStringBytes(), 4u << 20);
    auto archive = QVTextArchiveToData(*pasteboardQVTextRich());
    ASSERT_TRUE(archive);
    auto& pasteboard = ui::Pasteboard::general();
    pasteboardQVTextPutArchive(pasteboard, archive);

    QVPasteboardSetMaxAttributedStringBytes(archive->length());
    EXPECT_TRUE(QVPasteboardAttributedString(pasteboard));
    QVPasteboardSetMaxAttributedStringBytes(archive->length() - 1);
    EXPECT_EQ(QVPasteboardAttributedString(pasteboard), nullptr);

    auto view = QVTextView::create({0, 0, 200, 100});
    view->setAllowsPasteAttributedString(true);
    view->paste();
    EXPECT_EQ(view->innerText().string(), "plain");
    QVPasteboardSetMaxAttributedStringBytes(kQVPasteboardDefaultMaxAttributedStringBytes);
    view->paste();
    EXPECT_EQ(view->innerText().length(), 5 + pasteboardQVTextRich()->length());
}

TEST(PasteboardQVTextTest, TypedImageDataReadsBackItsOwnType) {
    auto& pasteboard = ui::Pasteboard::general();
    auto png = base::Data::adopt(pasteboardQVTextPng(3, 3));
    QVPasteboardSetPNGData(pasteboard, png);
    auto read = QVPasteboardPNGData(pasteboard);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isEqual(*png));
    EXPECT_EQ(QVPasteboardGIFData(pasteboard), nullptr);

    QVPasteboardSetWEBPData(pasteboard, base::Data::make(std::string_view("webp bytes")));
    EXPECT_TRUE(pasteboard.containsType("com.google.webp"));
    ASSERT_TRUE(QVPasteboardWEBPData(pasteboard));
    EXPECT_EQ(QVPasteboardWEBPData(pasteboard)->length(), 10u);
}

TEST(PasteboardQVTextTest, ImageDataIsCheckedBeforeDecoding) {
    auto frames = [](int count) {
        return std::vector<testing_gif::Frame>(std::size_t(count), testing_gif::Frame{gfx::Color(0, 0, 1, 1), 2});
    };
    auto png = pasteboardQVTextPng(8, 8);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        QVPasteboardImageLimits limits;
        bool accepted;
    };
    QVPasteboardImageLimits tinyBytes;
    tinyBytes.maxBytes = png.size() - 1;
    const std::vector<Case> cases = {
        {"small png", png, {}, true},
        {"png over the byte limit", png, tinyBytes, false},
        {"png too wide", pasteboardQVTextPng(4097, 1), {}, false},
        {"png at the size limit", pasteboardQVTextPng(4096, 1), {}, true},
        {"gif of 300 frames", testing_gif::makeGif(2, 2, frames(300)), {}, true},
        {"gif of 301 frames", testing_gif::makeGif(2, 2, frames(301)), {}, false},
        {"empty", {}, {}, false},
        {"not an image", {'h', 'e', 'l', 'l', 'o'}, {}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(QVPasteboardImageDataIsAcceptable(c.bytes, c.limits), c.accepted) << c.what;
}

} // namespace
