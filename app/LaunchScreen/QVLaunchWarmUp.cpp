#include "app/LaunchScreen/QVLaunchWarmUp.h"

#include "app/LaunchScreen/QVLUtility.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/base/DispatchQueue.h"
#include "platform/net/HttpClient.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Compositor.h"
#include "platform/ui/Screen.h"

void QVLaunchWarmUp::start() {
    // The name reads the bundle's information and the screen: main-thread things.
    auto cover = QVLUtility::launchImageNameWithOrientation(QVLUtility::kOrientationPortrait);
    auto& queue = base::DispatchQueue::global(base::QualityOfService::UserInteractive);
    // The transfer library and the two dozen it pulls in are opened on first
    // use; the launch's first requests find them open.
    queue.async([] { net::HttpClient::prepare(); });
    if (cover) queue.async([name = *cover] { ImageResource::imageNamed(name); });
    queue.async([] {
        typeset::Font::systemFont(14);
        typeset::Font::boldSystemFont(14);
    });
    const auto& screen = ui::Screen::main();
    ui::Compositor::prepareCanvas(screen.bounds().size, screen.scale());
}
