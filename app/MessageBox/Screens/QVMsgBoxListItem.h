#pragma once
// One stored notice as the list of one type shows it: the texts, picture and
// link read out of the notice's JSON, the links checked, the time text made
// and every height measured once, so the list answers row heights without
// laying anything out. Main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/Object.h"

class QVMessgePersistenceObject;

class QVMsgBoxListItem : public base::Object {
    QV_CLASS(QVMsgBoxListItem, base::Object)
public:
    // Row looks by the notice's "template".
    static constexpr std::uint64_t kDisplayIconText = 1;
    static constexpr std::uint64_t kDisplayCard = 2;
    static constexpr double kUnsupportedHeight = 81;
    // The last millisecond of 2009 in UTC+8: anything up to it reads "很久以前".
    static constexpr std::int64_t kLongAgoMs = 1262275199999;

    // None when the object is not a stored notice.
    static std::shared_ptr<QVMsgBoxListItem> itemWithObject(const base::ObjectPtr& object);
    void setObject(std::shared_ptr<QVMessgePersistenceObject> object);
    void doLayout();

    std::shared_ptr<QVMessgePersistenceObject> object;
    std::int64_t messageId = 0;
    std::uint64_t displayType = 0;  // "template"
    std::uint64_t timestamp = 0;    // "ct", ms since 1970
    std::string msgTitle;           // "tt"
    std::string msgContent;         // "c" of the nested "content" only
    std::string picURL;             // "pu", http(s) only
    std::string linkText;           // "ht"
    std::string linkURL;            // "hu": http(s), "qv://" or "quenvar://" only
    bool isEditing = false;
    bool isEditSelected = false;

    const std::string& timeDesc() const { return timeDesc_; }
    double titleTextHeight() const { return titleTextHeight_; }
    double contentTextHeight() const { return contentTextHeight_; }
    double height() const { return height_; }
    // round((w - 40) * 9 / 16) for a card's picture.
    static double pictureHeight(double screenWidth);

private:
    std::string timeDesc_;
    double titleTextHeight_ = 0;
    double contentTextHeight_ = 0;
    double height_ = 0;
};
