// Fuzzes the two readers of the honor roll's outside input: the guardian
// list a "psUpdate" carries and a board reply. Whatever the bytes, the list
// ends clean (counted as delivered) and a board either parses, sorted with
// unranked entries last, or is refused.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/Room/Guardian/HRHonorsViewModel.h"
#include "app/Room/Guardian/HRPatronusListViewModel.h"
#include "app/Room/Guardian/HRUserInfoObject.h"
#include "app/Room/Guardian/QVPatronusDetailObj.h"
#include "app/Tools/Category/QVModel.h"
#include "platform/base/Array.h"
#include "platform/base/MutableArray.h"
#include "platform/base/Json.h"
#include "platform/base/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    base::LogOptions quiet;
    quiet.level = base::LogLevel::off;
    quiet.console = false;
    quiet.systemLog = false;
    base::setupLogging(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    base::JsonReadingOptions options;
    options.allowFragments = true;
    auto parsed = base::Json::parse(text, options);
    if (!parsed) return 0;

    auto list = modelArrayWithClassJson(&QVPatronusDetailObj::classObject(), *parsed);
    auto model = std::make_shared<HRPatronusListViewModel>();
    model->updatePatronusWithObject(list);
    const auto expected = list ? static_cast<std::int64_t>(list->count()) : 0;
    if (model->totalCount() != expected || model->onlineCount() > model->totalCount()) std::abort();

    HRHonorsViewModel::List entries;
    if (HRHonorsViewModel::entriesOfReply(*parsed, entries)) {
        bool unranked = false;
        double last = -1e308;
        for (const auto& entry : entries) {
            if (!entry) std::abort();
            if (!entry->rank) {
                unranked = true;
                continue;
            }
            if (unranked || *entry->rank < last) std::abort();
            last = *entry->rank;
        }
        if (HRHonorsViewModel::subDisplayListWithArray(entries).size() > HRHonorsViewModel::kMaxEntries) std::abort();
    }
    return 0;
}
