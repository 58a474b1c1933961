#pragma once

// One banner of Discover's index: its picture, its link and its title.

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Object.h"

class DCBannerObject : public base::Object {
public:
    std::string image;
    std::string link;
    std::string title;

    // The entries of a "banners" list that are dictionaries with a picture;
    // anything else gives none.
    static std::vector<std::shared_ptr<DCBannerObject>> listWithJson(const base::ObjectPtr& list);
};
