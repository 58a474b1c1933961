// The older room screen's information page as the socket feeds it: only a
// list of guardians changes the seats; the list after the user's purchase
// plays the arrival.

#include <gtest/gtest.h>

#include "app/LiveHouse/QVRoomViewController.h"
#include "app/LiveHouse/Views/QVInformationPatronusCell.h"
#include "app/LiveHouse/Views/QVInformationView.h"
#include "app/NetWork/Socket/SocketIO/SocketIONotifications.h"
#include "app/Room/Guardian/QVPatronusDetailObj.h"
#include "platform/base/Array.h"
#include "platform/base/MutableArray.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/String.h"
#include "tests/anchorpanels/AnchorPanelsTesting.h"

namespace {

void postList(base::ObjectPtr object) {
    base::NotificationCenter::defaultCenter().post(std::string(kSocketIOPatronListUpdateNotification), object);
}

std::shared_ptr<base::Array> arrayOf(const std::vector<base::ObjectPtr>& items) {
    auto array = base::MutableArray::withCapacity(items.size());
    for (const auto& item : items) array->addObject(item);
    return array;
}

} // namespace

class RoomInformationFeed : public anchor_testing::WindowTest {};

TEST_F(RoomInformationFeed, OnlyAListOfGuardiansChangesTheSeats) {
    anchor_testing::SignedIn me("20003");
    auto room = QVRoomViewController::initWithRoomID("20001", false, QVRoomTabContainerView::Information);
    ASSERT_TRUE(room);
    room->loadViewIfNeeded();
    auto page = room->informationView();
    ASSERT_TRUE(page);
    const auto guardians = anchor_testing::guardians(3);
    postList(arrayOf({guardians.begin(), guardians.end()}));
    ASSERT_TRUE(page->patronusArray());
    EXPECT_EQ(page->patronusArray()->size(), 3u);
    // Not a list, or a list holding something else: nothing changes.
    postList(base::String::make("list"));
    postList(nullptr);
    postList(arrayOf({guardians[0], base::String::make("x")}));
    EXPECT_EQ(page->patronusArray()->size(), 3u);
    // A list with the user in it is taken like any other.
    const auto withMe = anchor_testing::guardians(4, "20003", 3);
    postList(arrayOf({withMe.begin(), withMe.end()}));
    EXPECT_EQ(page->patronusArray()->size(), 4u);
    room->closeController();
}
