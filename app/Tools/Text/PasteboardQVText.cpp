#include "app/Tools/Text/PasteboardQVText.h"

#include <atomic>

#include <spdlog/spdlog.h>

#include "app/Tools/Text/AttributedStringQVText.h"
#include "app/Tools/Text/QVTextAttribute.h"
#include "app/Tools/Text/QVTextAttributeNames.h"
#include "platform/base/Data.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageDecoding.h"
#include "platform/typeset/AttributedString.h"
#include "platform/ui/Pasteboard.h"

namespace {

std::atomic<std::size_t> qvPasteboardMaxAttributedStringBytes{kQVPasteboardDefaultMaxAttributedStringBytes};

// Counts image descriptors by walking the block structure; -1 when the data
// ends before the trailer's blocks make sense.
int qvPasteboardGifFrameCount(std::span<const std::uint8_t> d) {
    if (d.size() < 13) return -1;
    std::size_t at = 13;
    if (d[10] & 0x80) at += 3u * (1u << ((d[10] & 0x07) + 1));
    auto skipSubBlocks = [&d](std::size_t& pos) {
        while (pos < d.size()) {
            std::uint8_t size = d[pos++];
            if (size == 0) return true;
            pos += size;
        }
        return false;
    };
    int frames = 0;
    while (at < d.size()) {
        std::uint8_t block = d[at++];
        if (block == 0x3B) return frames;
        if (block == 0x21) {
            if (++at > d.size() || !skipSubBlocks(at)) return frames > 0 ? frames : -1;
        } else if (block == 0x2C) {
            if (at + 9 > d.size()) return frames > 0 ? frames : -1;
            std::uint8_t flags = d[at + 8];
            at += 9;
            if (flags & 0x80) at += 3u * (1u << ((flags & 0x07) + 1));
            ++frames;
            if (++at > d.size() || !skipSubBlocks(at)) return frames;
        } else {
            return frames > 0 ? frames : -1;
        }
    }
    return frames > 0 ? frames : -1;
}

// Animation frame chunks of a RIFF WebP; a still image counts as one.
int qvPasteboardWebpFrameCount(std::span<const std::uint8_t> d) {
    if (d.size() < 12) return -1;
    int frames = 0;
    std::size_t at = 12;
    while (at + 8 <= d.size()) {
        std::uint32_t size = std::uint32_t(d[at + 4]) | std::uint32_t(d[at + 5]) << 8 |
                             std::uint32_t(d[at + 6]) << 16 | std::uint32_t(d[at + 7]) << 24;
        if (d[at] == 'A' && d[at + 1] == 'N' && d[at + 2] == 'M' && d[at + 3] == 'F') ++frames;
        at += 8 + std::size_t(size) + (size & 1);
    }
    return frames > 0 ? frames : 1;
}

} // namespace

std::shared_ptr<base::Data> QVPasteboardDataForType(ui::Pasteboard& pasteboard, const char* type) {
    auto bytes = pasteboard.dataForType(type);
    if (!bytes) return nullptr;
    return base::Data::adopt(std::move(*bytes));
}

void QVPasteboardSetDataForType(ui::Pasteboard& pasteboard, const std::shared_ptr<base::Data>& data, const char* type) {
    if (!data) return pasteboard.setItems({});
    pasteboard.setItems({{{type, std::vector<std::uint8_t>(data->span().begin(), data->span().end())}}});
}

void QVPasteboardSetAttributedString(ui::Pasteboard& pasteboard, const typeset::AttributedString& text) {
    std::vector<ui::Pasteboard::Item> items;
    auto plain = QVTextPlainTextForRange(text, QVTextRangeOfAll(text)).value_or(std::string());
    items.push_back({{ui::Pasteboard::kTypeText, std::vector<std::uint8_t>(plain.begin(), plain.end())}});
    if (auto archive = QVTextArchiveToData(text))
        items.push_back({{QVPasteboardTypeAttributedString,
                          std::vector<std::uint8_t>(archive->span().begin(), archive->span().end())}});
    text.enumerateAttribute(QVTextAttachmentAttributeName, QVTextRangeOfAll(text), false,
                            [&items](const base::ConstObjectPtr& value, base::Range, bool&) {
                                auto attachment = std::dynamic_pointer_cast<const QVTextAttachment>(value);
                                if (!attachment) return;
                                auto image = std::dynamic_pointer_cast<const gfx::Image>(attachment->content);
                                if (!image) return;
                                auto png = image->pngData();
                                if (!png) {
                                    spdlog::warn("pasteboard: an attachment image cannot be encoded");
                                    return;
                                }
                                items.push_back({{QVPasteboardTypeUIKitImage, std::move(*png)}});
                            });
    pasteboard.setItems(std::move(items));
}

std::size_t QVPasteboardMaxAttributedStringBytes() { return qvPasteboardMaxAttributedStringBytes.load(); }

void QVPasteboardSetMaxAttributedStringBytes(std::size_t bytes) { qvPasteboardMaxAttributedStringBytes.store(bytes); }

std::shared_ptr<typeset::AttributedString> QVPasteboardAttributedString(ui::Pasteboard& pasteboard) {
    for (const auto& item : pasteboard.items()) {
        auto found = item.find(QVPasteboardTypeAttributedString);
        if (found == item.end()) continue;
        // Decoding runs on the main thread: what is too large to read quickly stays plain.
        if (found->second.size() > QVPasteboardMaxAttributedStringBytes()) {
            spdlog::info("pasteboard: rich text of {} bytes is past the cap, taken as plain text", found->second.size());
            return nullptr;
        }
        return QVTextUnarchiveFromData(base::Data::make(found->second));
    }
    return nullptr;
}

bool QVPasteboardImageDataIsAcceptable(std::span<const std::uint8_t> bytes, const QVPasteboardImageLimits& limits) {
    if (bytes.empty() || bytes.size() > limits.maxBytes) return false;
    auto info = gfx::readImageInfo(bytes);
    if (!info) return false;
    if (info->width <= 0 || info->height <= 0 || info->width > limits.maxWidth || info->height > limits.maxHeight)
        return false;
    int frames = 1;
    if (info->format == gfx::ImageFormat::Gif) frames = qvPasteboardGifFrameCount(bytes);
    else if (info->format == gfx::ImageFormat::WebP) frames = qvPasteboardWebpFrameCount(bytes);
    return frames >= 1 && frames <= limits.maxFrames;
}
