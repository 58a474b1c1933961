#pragma once

// The go-live preview: the anchor's camera (the broadcast's camera view, at
// the back), camera flip and beauty, the show's theme, the share targets
// (one at most, the platform of the sign-in chosen at first) and "开始直播".
// With "editPhoto" it first asks for a new picture through the picture
// picker. "开始直播" asks the platform for the show's stream (preview with
// "notify" "1", "hd" "0", "rt" "800"): a stream is shared to the chosen
// target (never reported to the room) and handed to the completion, after
// which the preview takes itself away (the room has taken the camera view
// in the completion); a refusal or failure shows its text, records the
// broadcast error 201 and is handed to the completion too, the preview
// staying for another try. The close button runs the close block. The room
// adds it as a child controller over its view. Main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/BaseUI/BaseViewController.h"
#include "platform/base/Error.h"

namespace ui {
class Button;
class TextField;
}
class BaseRequest;
class QVLiveStream;
class RMLiveBroadcast;

class RMLivePreviewViewController : public BaseViewController {
public:
    static constexpr const char* kStartTitle = "开始直播";
    static constexpr const char* kNotify = "1";
    static constexpr const char* kHd = "0";
    static constexpr const char* kVideoRate = "800";
    // The broadcast error record of a refused or failed preview.
    static constexpr std::uint64_t kPreviewErrorCode = 201;

    // Exactly one of the two is set.
    using Completion = std::function<void(const std::shared_ptr<QVLiveStream>& stream,
                                          const std::optional<base::Error>& error)>;

    static std::shared_ptr<RMLivePreviewViewController> create(std::shared_ptr<RMLiveBroadcast> broadcast,
                                                               bool editPhoto, std::uint64_t roomType);
    RMLivePreviewViewController(std::shared_ptr<RMLiveBroadcast> broadcast, bool editPhoto, std::uint64_t roomType);
    ~RMLivePreviewViewController() override;

    void setCompletion(Completion completion) { completion_ = std::move(completion); }
    void setCloseBlock(std::function<void()> block) { closeBlock_ = std::move(block); }

    const std::shared_ptr<RMLiveBroadcast>& broadcast() const { return broadcast_; }
    bool editPhoto() const { return editPhoto_; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    // ---- share targets: the share manager's platform names, in their order
    static const std::vector<std::string>& shareTargets();
    // The target of the platform the user signed in with ("" for none).
    static std::string preselectedShareTarget();
    const std::string& selectedShareTarget() const { return selectedShareTarget_; }
    // Selects a target, or clears the choice when it is the chosen one.
    void toggleShareTarget(const std::string& target);

    // ---- actions
    void startLive();
    void flipClicked();
    void beautyClicked();
    void closeClicked();
    // Asks for a new picture (the picker presented over the room).
    void askForPicture();
    std::string theme() const;
    bool isRequesting() const { return previewRequest_ != nullptr; }
    // The text shown for the last refusal or failure ("" when none).
    const std::string& lastFailureText() const { return lastFailureText_; }

    // ---- parts
    const std::shared_ptr<ui::Button>& startButton() const { return startButton_; }
    const std::shared_ptr<ui::Button>& flipButton() const { return flipButton_; }
    const std::shared_ptr<ui::Button>& beautyButton() const { return beautyButton_; }
    const std::shared_ptr<ui::Button>& closeButton() const { return closeButton_; }
    const std::shared_ptr<ui::TextField>& themeField() const { return themeField_; }
    // One per share target, in the order of shareTargets().
    const std::vector<std::shared_ptr<ui::Button>>& shareButtons() const { return shareButtons_; }

private:
    void buildViews();
    void layoutViews();
    void refreshShareButtons();
    void refreshBeautyButton();
    void previewSucceeded(const std::shared_ptr<QVLiveStream>& stream);
    void previewFailed(const std::string& text, const std::optional<base::Error>& error);
    void shareGoLive(const std::shared_ptr<QVLiveStream>& stream);

    std::shared_ptr<RMLiveBroadcast> broadcast_;
    bool editPhoto_ = false;
    bool askedForPicture_ = false;
    std::uint64_t roomType_ = 8;
    Completion completion_;
    std::function<void()> closeBlock_;
    std::string selectedShareTarget_;
    std::string lastFailureText_;
    std::shared_ptr<BaseRequest> previewRequest_;

    std::shared_ptr<ui::Button> startButton_;
    std::shared_ptr<ui::Button> flipButton_;
    std::shared_ptr<ui::Button> beautyButton_;
    std::shared_ptr<ui::Button> closeButton_;
    std::shared_ptr<ui::TextField> themeField_;
    std::vector<std::shared_ptr<ui::Button>> shareButtons_;
};
