#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class ImageView;
}
class QVWebImageView;

// The current card's round avatar on a white ring, with the gender badge at
// its lower right. Main thread only.
class QVUCAvatarView : public ui::View {
public:
    static std::shared_ptr<QVUCAvatarView> create(const gfx::Rect& frame);
    explicit QVUCAvatarView(const gfx::Rect& frame);

    // Loads the address (http or https only) over the placeholder.
    void setAvatarURL(const std::string& url);
    // 1 female, anything else male.
    void setGender(std::int64_t gender);
    void layoutSubviews() override;

    std::shared_ptr<QVWebImageView> imageView() const { return imageView_.lock(); }
    std::shared_ptr<ui::ImageView> attachmentView() const { return attachmentView_.lock(); }
    std::shared_ptr<ui::View> backgroundView() const { return backgroundView_.lock(); }

protected:
    void setUp();

private:
    std::weak_ptr<QVWebImageView> imageView_;
    std::weak_ptr<ui::ImageView> attachmentView_;
    std::weak_ptr<ui::View> backgroundView_;
};

// Images load only from http and https addresses.
bool userCardsImageURLAllowed(const std::string& url);
// The badge image of a gender: "dynamic_sex_female" for 1, else "dynamic_sex_man".
const char* userCardsGenderImageName(std::int64_t gender);
