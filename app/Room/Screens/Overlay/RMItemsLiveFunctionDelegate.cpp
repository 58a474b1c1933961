#include "app/Room/Screens/Overlay/RMItemsLiveFunctionDelegate.h"

#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/Room/Screens/Overlay/RMItemsViewController.h"

void RMItemsLiveFunctionDelegate::rmItemsShareRoom(RMItemsViewController& items) { items.presentRoomShare(); }

void RMItemsLiveFunctionDelegate::rmItemsOpenUserPage(RMItemsViewController& items, const std::string& userId) {
    (void)items;
    if (auto navigator = QVApp::sharedApp().navigator()) navigator->navToUserPage(userId);
}
