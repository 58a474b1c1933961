#pragma once

// Rich text and typed image data on the general pasteboard. Rich text goes on
// in three forms at once: the plain text, the kit's archive and one item per
// image attachment.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace base {
class Data;
}
namespace typeset {
class AttributedString;
}
namespace ui {
class Pasteboard;
}

inline constexpr const char* QVPasteboardTypePNG = "public.png";
inline constexpr const char* QVPasteboardTypeJPEG = "public.jpeg";
inline constexpr const char* QVPasteboardTypeGIF = "com.compuserve.gif";
inline constexpr const char* QVPasteboardTypeWEBP = "com.google.webp";
inline constexpr const char* QVPasteboardTypeImage = "public.image";
inline constexpr const char* QVPasteboardTypeAttributedString = "com.quenvar.NSAttributedString";
inline constexpr const char* QVPasteboardTypeUIKitImage = "com.apple.uikit.image";

// Typed image data: the first item holding the type, null when none does.
std::shared_ptr<base::Data> QVPasteboardDataForType(ui::Pasteboard& pasteboard, const char* type);
void QVPasteboardSetDataForType(ui::Pasteboard& pasteboard, const std::shared_ptr<base::Data>& data, const char* type);

inline std::shared_ptr<base::Data> QVPasteboardPNGData(ui::Pasteboard& p) { return QVPasteboardDataForType(p, QVPasteboardTypePNG); }
inline std::shared_ptr<base::Data> QVPasteboardJPEGData(ui::Pasteboard& p) { return QVPasteboardDataForType(p, QVPasteboardTypeJPEG); }
inline std::shared_ptr<base::Data> QVPasteboardGIFData(ui::Pasteboard& p) { return QVPasteboardDataForType(p, QVPasteboardTypeGIF); }
inline std::shared_ptr<base::Data> QVPasteboardWEBPData(ui::Pasteboard& p) { return QVPasteboardDataForType(p, QVPasteboardTypeWEBP); }
inline std::shared_ptr<base::Data> QVPasteboardImageData(ui::Pasteboard& p) { return QVPasteboardDataForType(p, QVPasteboardTypeImage); }
inline void QVPasteboardSetPNGData(ui::Pasteboard& p, const std::shared_ptr<base::Data>& d) { QVPasteboardSetDataForType(p, d, QVPasteboardTypePNG); }
inline void QVPasteboardSetJPEGData(ui::Pasteboard& p, const std::shared_ptr<base::Data>& d) { QVPasteboardSetDataForType(p, d, QVPasteboardTypeJPEG); }
inline void QVPasteboardSetGIFData(ui::Pasteboard& p, const std::shared_ptr<base::Data>& d) { QVPasteboardSetDataForType(p, d, QVPasteboardTypeGIF); }
inline void QVPasteboardSetWEBPData(ui::Pasteboard& p, const std::shared_ptr<base::Data>& d) { QVPasteboardSetDataForType(p, d, QVPasteboardTypeWEBP); }
inline void QVPasteboardSetImageData(ui::Pasteboard& p, const std::shared_ptr<base::Data>& d) { QVPasteboardSetDataForType(p, d, QVPasteboardTypeImage); }

// Replaces the pasteboard's items: the plain text (backed strings restored),
// the archive when the text can be archived, one PNG per image attachment.
void QVPasteboardSetAttributedString(ui::Pasteboard& pasteboard, const typeset::AttributedString& text);
// The archive of the first item holding one, read as text only (values of
// text, never layouts or views); null when there is none, it cannot be read
// or it is larger than the cap below (the plain text is pasted then).
std::shared_ptr<typeset::AttributedString> QVPasteboardAttributedString(ui::Pasteboard& pasteboard);

// The largest rich-text archive read from the pasteboard, for the process.
inline constexpr std::size_t kQVPasteboardDefaultMaxAttributedStringBytes = 4u << 20;
std::size_t QVPasteboardMaxAttributedStringBytes();
void QVPasteboardSetMaxAttributedStringBytes(std::size_t bytes);

// Limits for image data read from the pasteboard before it is decoded.
struct QVPasteboardImageLimits {
    std::size_t maxBytes = 20 * 1024 * 1024;
    int maxWidth = 4096;
    int maxHeight = 4096;
    int maxFrames = 300;
};
// Whether the bytes are an image within the limits: size, header dimensions
// and frame count are read without decoding pixels.
bool QVPasteboardImageDataIsAcceptable(std::span<const std::uint8_t> bytes,
                                       const QVPasteboardImageLimits& limits = {});
