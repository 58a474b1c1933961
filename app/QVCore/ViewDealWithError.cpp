#include "app/QVCore/ViewDealWithError.h"

#include "app/NetWork/ErrorQVAppError.h"
#include "app/QVCore/QVApp.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "platform/base/Error.h"

void dealWithError(const std::shared_ptr<ui::View>& view, const base::Error* error) {
    if (!error) return;
    if (codeForError(*error) == "VERSION_UPGRAD") {
        QVApp::sharedApp().requestForceUpdate();
        return;
    }
    showTimedHUD(view, true, titleForError(*error), kTimedHUDSeconds);
}
