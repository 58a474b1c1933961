#include "platform/ui/Pasteboard.h"

#include <spdlog/spdlog.h>

#include "platform/base/NotificationCenter.h"
#include "platform/gfx/Image.h"

namespace ui {
namespace {

Pasteboard::Item pasteboardTextItem(const std::string& text) {
    return {{Pasteboard::kTypeText, std::vector<std::uint8_t>(text.begin(), text.end())}};
}

} // namespace

Pasteboard& Pasteboard::general() {
    static Pasteboard* pasteboard = new Pasteboard;  // used until the process ends
    return *pasteboard;
}

void Pasteboard::changed(bool mirror) {
    ++changeCount_;
    if (mirror && system_ && system_->setText) {
        for (const auto& item : items_)
            if (auto found = item.find(kTypeText); found != item.end()) {
                std::string value(found->second.begin(), found->second.end());
                lastSystemText_ = value;
                system_->setText(value);
                break;
            }
    }
    base::NotificationCenter::defaultCenter().post(kPasteboardChangedNotification);
}

void Pasteboard::pullSystemText() {
    if (!system_ || !system_->text) return;
    auto text = system_->text();
    if (!text || text->empty() || text == lastSystemText_) return;
    lastSystemText_ = text;
    items_ = {pasteboardTextItem(*text)};
    changed(false);
}

std::optional<std::string> Pasteboard::string() {
    auto data = dataForType(kTypeText);
    if (!data) return std::nullopt;
    return std::string(data->begin(), data->end());
}

void Pasteboard::setString(const std::string& text) {
    items_ = {pasteboardTextItem(text)};
    changed(true);
}

std::vector<std::string> Pasteboard::strings() {
    std::vector<std::string> result;
    for (const auto& item : items())
        if (auto found = item.find(kTypeText); found != item.end())
            result.emplace_back(found->second.begin(), found->second.end());
    return result;
}

std::shared_ptr<gfx::Image> Pasteboard::image() {
    auto data = dataForType(kTypePng);
    if (!data) return nullptr;
    auto image = gfx::Image::fromData(*data);
    if (!image) return nullptr;
    return *image;
}

void Pasteboard::setImage(const std::shared_ptr<gfx::Image>& image) {
    if (!image) return setItems({});
    auto png = image->pngData();
    if (!png) {
        spdlog::warn("pasteboard: cannot encode the image: {}", png.error().localizedDescription());
        return;
    }
    setItems({{{kTypePng, std::move(*png)}}});
}

std::vector<Pasteboard::Item> Pasteboard::items() {
    pullSystemText();
    return items_;
}

void Pasteboard::setItems(std::vector<Item> items) {
    items_ = std::move(items);
    changed(true);
}

void Pasteboard::addItems(std::vector<Item> items) {
    pullSystemText();
    items_.insert(items_.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
    changed(true);
}

std::optional<std::vector<std::uint8_t>> Pasteboard::dataForType(const std::string& type) {
    pullSystemText();
    for (const auto& item : items_)
        if (auto found = item.find(type); found != item.end()) return found->second;
    return std::nullopt;
}

bool Pasteboard::containsType(const std::string& type) { return dataForType(type).has_value(); }

void Pasteboard::setSystemClipboard(std::optional<SystemClipboard> clipboard) {
    system_ = std::move(clipboard);
    lastSystemText_.reset();
    if (!system_) return;
    // What we hold already goes out; newer desktop text comes in on the next read.
    for (const auto& item : items_)
        if (auto found = item.find(kTypeText); found != item.end()) {
            lastSystemText_ = std::string(found->second.begin(), found->second.end());
            if (system_->setText) system_->setText(*lastSystemText_);
            return;
        }
}

} // namespace ui
