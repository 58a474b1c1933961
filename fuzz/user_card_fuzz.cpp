// Fuzzes the user card readers: the bytes are a card body (JSON) read as
// the HTTP card, the socket card and the artists card, and their derived
// texts are asked for. Whatever the body, reading must not crash.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/UserCards/QVLHArtistsCards.h"
#include "app/UserCards/QVLHArtistsCardsViewModel.h"
#include "app/UserCards/QVUserCards.h"
#include "platform/base/Json.h"
#include "platform/base/Log.h"

namespace {

void userCardFuzzAsk(const QVUserCards& card) {
    (void)card.intro();
    (void)card.intro2();
    (void)card.formatUID();
    (void)card.remainingTimeText();
    (void)card.canBeManaged();
    (void)card.avatarURL();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    base::LogOptions quiet;
    quiet.level = base::LogLevel::off;
    quiet.console = false;
    quiet.systemLog = false;
    base::setupLogging(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto parsed = base::Json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed) return 0;
    const base::ObjectPtr body = *parsed;
    if (auto card = QVUserCards::initWithDictionary(body)) userCardFuzzAsk(*card);
    if (auto card = QVUserCards::initWithSocketDictionary(body)) userCardFuzzAsk(*card);
    if (auto artist = QVLHArtistsCards::userCardInfoWithDictionary(body)) {
        userCardFuzzAsk(*artist);
        auto viewModel = QVLHArtistsCardsViewModel::viewModelWithModel(artist);
        (void)viewModel->harvestText();
        (void)viewModel->fansViewModels();
    }
    return 0;
}
