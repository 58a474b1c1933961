#include "app/Room/Screens/Overlay/RMItemsLiveFunctionDelegate.h"

#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/Room/RedPacket/Views/QVRedEnvelopesSendView.h"
#include "app/Room/Screens/Overlay/RMItemsViewController.h"

void RMItemsLiveFunctionDelegate::rmItemsShareRoom(RMItemsViewController& items) { items.presentRoomShare(); }

void RMItemsLiveFunctionDelegate::rmItemsShareRoomForRedPack(RMItemsViewController& items) {
    items.presentRoomShare(true);
}

void RMItemsLiveFunctionDelegate::rmItemsShowRedPackComposer(RMItemsViewController& items,
                                                             const std::shared_ptr<QVRedEnvelopesSendView>& composer) {
    if (composer) composer->showInView(items.view());
}

void RMItemsLiveFunctionDelegate::rmItemsDismissRedPackComposer(RMItemsViewController&,
                                                                const std::shared_ptr<QVRedEnvelopesSendView>& composer) {
    if (composer) composer->dismiss();
}

void RMItemsLiveFunctionDelegate::rmItemsOpenUserPage(RMItemsViewController& items, const std::string& userId) {
    (void)items;
    if (auto navigator = QVApp::sharedApp().navigator()) navigator->navToUserPage(userId);
}

void RMItemsLiveFunctionDelegate::rmItemsReportUser(RMItemsViewController& items, const std::string& userId,
                                                    const std::string& name, const std::string& text) {
    items.showReportForUser(userId, name, text);
}
