#pragma once

#include <string>
#include <string_view>

// Names of the object store: how class and property names become table,
// column and index names.
class QVPersistenceUtil {
public:
    // "QVPublishItem" -> "publish_item", "unReadCount" -> "un_read_count":
    // a leading "QV" is dropped, and every character that equals its own
    // upper-case form (so digits and "_" too) after the first gets a "_"
    // before it; everything is lower-cased.
    static std::string convert2DatabaseNameFrom(std::string_view name);
};
