#include "app/Me/Screens/QVMeUserLists.h"

#include "app/Me/MeAttentionModel.h"
#include "app/Me/QVMeRequestManager.h"
#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"

QVMeListController::Page meListPageOf(const MeAttentionModel& reply) {
    QVMeListController::Page page;
    page.hasRows = reply.sourceArray != nullptr;
    if (reply.sourceArray) page.rows.assign(reply.sourceArray->begin(), reply.sourceArray->end());
    page.pageNo = reply.pageNo;
    page.nextPageNo = reply.nextPageNo;
    page.lastPageNo = reply.lastPageNo;
    return page;
}

namespace {

QVMeRequestManager::PageSuccess pageSuccess(QVMeListController::PageDone done) {
    return [done = std::move(done)](const std::shared_ptr<MeAttentionModel>& reply) {
        if (!reply) {
            done(std::nullopt);
            return;
        }
        done(meListPageOf(*reply));
    };
}

} // namespace

std::shared_ptr<BaseRequest> QVMeAttentionViewController::sendPage(
    const std::shared_ptr<const base::Dictionary>& parameters, PageDone done, Failed failed) {
    return QVMeRequestManager::getAttentionListParam(parameters, pageSuccess(std::move(done)), std::move(failed));
}

std::optional<std::int64_t> QVMeAttentionViewController::failurePlaceholderType(const base::Error& error) const {
    if (codeForError(error).value_or("") == "FANS_AUTH_A") return std::nullopt;
    return 7;
}

std::shared_ptr<BaseRequest> QVMeFansViewController::sendPage(const std::shared_ptr<const base::Dictionary>& parameters,
                                                              PageDone done, Failed failed) {
    return QVMeRequestManager::getFansListParam(parameters, pageSuccess(std::move(done)), std::move(failed));
}

void QVMeFansViewController::gotoBroadcastPage() {
    if (auto navigator = QVApp::sharedApp().navigator()) navigator->navToPublisher();
}

std::optional<std::string> QVMeBrowseViewController::ownerId() const {
    const std::string own = signedInUserId();
    if (own.empty()) return std::nullopt;
    return own;
}

std::shared_ptr<BaseRequest> QVMeBrowseViewController::sendPage(
    const std::shared_ptr<const base::Dictionary>& parameters, PageDone done, Failed failed) {
    return QVMeRequestManager::getBrowsedListParam(parameters, pageSuccess(std::move(done)), std::move(failed));
}

void QVMeBrowseViewController::noOwner() { showPlaceholder(4); }
