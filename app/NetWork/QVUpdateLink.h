#pragma once

#include <string_view>

// Whether an update link a server handed out may go to the opener: only
// http, https, itms-apps and itms-services links (schemes in any case).
bool QVUpdateLinkIsOpenable(std::string_view link);
