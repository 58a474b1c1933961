#pragma once

#include <string>
#include <vector>

#include "app/FansGroup/Community/QVCommunityCell.h"

namespace community_testing {

// A panel that counts what the community rows tell it.
struct RecordingCommunityPanel : QVCommunityCellDelegate {
    int notice = 0, rank = 0, titleTaps = 0, wealth = 0;
    std::vector<std::string> links;
    int take = 0, personal = 0, team = 0, free = 0, paid = 0;

    void cellDidClickNotice(QVCommunityCell&) override { ++notice; }
    void cellDidClickRank(QVCommunityCell&) override { ++rank; }
    void cellDidClickTitle(QVCommunityCell&) override { ++titleTaps; }
    void cellDidClickWealth(QVCommunityCell&) override { ++wealth; }
    void didSelectLinkWithURL(QVCommunityCell&, const std::string& url) override { links.push_back(url); }
    void cellDidClickGetHotCircle(QVCommunityCell&) override { ++take; }
    void cellDidClickPersonalTask(QVCommunityCell&) override { ++personal; }
    void cellDidClickTeamTask(QVCommunityCell&) override { ++team; }
    void cellDidClickFreeHotCircle(QVCommunityCell&) override { ++free; }
    void cellDidClickNonfreeHotCircle(QVCommunityCell&) override { ++paid; }
};

} // namespace community_testing
