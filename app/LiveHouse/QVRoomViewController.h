#pragma once

// The older standalone room screen, opened from a post's detail: the live
// house's room (or, for a show room, the same screen with the chat,
// audience, community and information tabs) made directly, outside the
// room registry: the registry's list, its sign-out and its other rooms'
// destruction do not reach it. It sends no visit report; a signed-in
// viewer's show room tells the platform of the entry ("v1/room/enter") once.
// The push manager closes it (closeController) before it opens a link.
// Main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "app/Room/Controllers/RMLivehouseViewController.h"

class QVImpressionObject;

class QVRoomViewController : public RMLivehouseViewController {
public:
    // Null for an empty room id.
    static std::shared_ptr<QVRoomViewController> initWithRoomID(const std::string& roomId, bool isLiveHouse,
                                                                 std::uint64_t enterTab = 0);
    QVRoomViewController();
    ~QVRoomViewController() override;

    bool isLiveHouse() const override { return isLiveHouse_; }
    std::uint64_t enterTabType() const { return enterTabType_; }
    bool isSentEnterRoomNotice() const { return isSentEnterRoomNotice_; }
    void viewDidLoad() override;
    void appDidReceiveSocketEnterRoom() override;

    // ---- the impression prompt (a show room only): five minutes after the
    // room opens, a viewer still watching is asked for the anchor's impression.
    static constexpr double kImpressionSeconds = 300;
    void startImpressionTimer();
    void requestToGetImpression();
    const std::shared_ptr<base::Timer>& impressionTimer() const { return impressionTimer_; }

protected:
    bool sendsVisitReport() const override { return false; }
    void appWillEnterForeground() override;
    void onOpenRoom() override;
    void onCloseRoom() override;

private:
    bool isLiveHouse_ = true;
    std::uint64_t enterTabType_ = 0;
    bool isSentEnterRoomNotice_ = false;
    std::shared_ptr<base::Timer> impressionTimer_;

    void showImpression(const std::shared_ptr<QVImpressionObject>& impression);
};
