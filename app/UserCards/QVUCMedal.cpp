#include "app/UserCards/QVUCMedal.h"

#include "app/FansGroup/QVCommunityMedalConfigObject.h"
#include "app/FansGroup/QVCommunityMedalManager.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Category/StringURLString.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"
#include "platform/gfx/Image.h"

QV_REGISTER_CLASS(QVUCMedal, QV_PROPERTY(url, base::attr::copy), QV_PROPERTY(type), QV_PROPERTY(contentMode),
                  QV_PROPERTY(isWebImage))

namespace {

// A number id reads as its decimal text; anything else but a text as none.
std::shared_ptr<base::String> ucMedalIdText(const base::ObjectPtr& medalId) {
    if (auto number = base::as<base::Number>(medalId)) return base::String::make(number->stringValue());
    return base::as<base::String>(medalId);
}

} // namespace

std::shared_ptr<QVUCMedal> QVUCMedal::initWithMedalID(const base::ObjectPtr& medalId) {
    auto medal = std::make_shared<QVUCMedal>();
    medal->isWebImage = true;
    medal->setID(medalId);
    return medal;
}

std::shared_ptr<QVUCMedal> QVUCMedal::initWithImage(const std::shared_ptr<gfx::Image>& image) {
    auto medal = std::make_shared<QVUCMedal>();
    medal->isWebImage = false;
    medal->image = image;
    if (image) medal->size = image->size();
    return medal;
}

std::shared_ptr<QVUCMedal> QVUCMedal::medalWithImage(const std::shared_ptr<gfx::Image>& image) {
    return image ? initWithImage(image) : nullptr;
}

void QVUCMedal::setID(std::string_view medalId) { setID(base::String::make(medalId)); }

void QVUCMedal::setID(const base::ObjectPtr& medalId) {
    auto text = ucMedalIdText(medalId);
    if (text && ID_ && text->utf8() == ID_->utf8()) return;
    ID_ = text;
    auto address = QVCommunityMedalManager::getMedalImageURLWithMedalID(text);
    url = address ? toURL(address->utf8()) : nullptr;
    type = typeWithID(text);
    switch (type) {
    case QVCommunityMedalConfigObject::KindPictureAlt:
        size = {60, 14};
        contentMode = kContentModeScaleToFit;
        break;
    case QVCommunityMedalConfigObject::KindActiveLevel:
        size = {44, 14};
        contentMode = kContentModeScaleToFit;
        break;
    case QVCommunityMedalConfigObject::KindPicture:
        size = {18.6, 14};
        contentMode = kContentModeScaleToFill;
        break;
    default:
        size = {14, 14};
        contentMode = kContentModeScaleToFill;
        break;
    }
}

std::vector<std::shared_ptr<QVUCMedal>> QVUCMedal::arrayWithMedalIDs(const std::vector<base::ObjectPtr>& medalIds) {
    return arrayWithMedalIDs(medalIds, false);
}

std::vector<std::shared_ptr<QVUCMedal>> QVUCMedal::arrayWithMedalIDs(const std::vector<base::ObjectPtr>& medalIds,
                                                                      bool isLiveHouse) {
    std::vector<std::shared_ptr<QVUCMedal>> medals;
    int pictureAltKept = 0;
    for (const auto& medalId : medalIds) {
        auto medal = initWithMedalID(medalId);
        if (medal->type == QVCommunityMedalConfigObject::KindPictureAlt) {
            if (pictureAltKept == 2) continue;
            ++pictureAltKept;
        } else if (isLiveHouse && (medal->type == QVCommunityMedalConfigObject::KindPicture ||
                                   medal->type == QVCommunityMedalConfigObject::KindActiveLevel)) {
            continue;
        }
        medals.push_back(std::move(medal));
    }
    return medals;
}

std::uint64_t QVUCMedal::typeWithID(const base::ObjectPtr& medalId) {
    return QVCommunityMedalManager::getMedalType(ucMedalIdText(medalId));
}

std::shared_ptr<gfx::Image> QVUCMedal::placeholder() { return ImageResource::QVImageNamed("oms_default"); }
