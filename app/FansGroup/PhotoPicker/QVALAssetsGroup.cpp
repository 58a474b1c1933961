#include "app/FansGroup/PhotoPicker/QVALAssetsGroup.h"

std::shared_ptr<QVALAssetsGroup> QVALAssetsGroup::initWithGroup(std::shared_ptr<media::PhotoAlbum> group) {
    auto wrapper = std::make_shared<QVALAssetsGroup>();
    wrapper->group_ = std::move(group);
    return wrapper;
}
