#include "app/Room/Screens/Overlay/RMItemsRedPackHost.h"

RMItemsRedPackHost::RMItemsRedPackHost() = default;
RMItemsRedPackHost::~RMItemsRedPackHost() = default;
