#pragma once

// The web screen's one road to the share panel and the share dispatch. Until
// the share screens install their own, the default records what it is asked
// and shows nothing; tests pick a panel item through the recorded callback.

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QVShareObject;
class WebViewController;

class QVWebSharePresenter {
public:
    virtual ~QVWebSharePresenter() = default;

    // The panel's items: 0 "sina", 1 "qq", 2 "qzone", 3 "wxtimeline",
    // 4 "wxsession", 5 copy the link, 6 cancel.
    using ShareTypeBlock = std::function<void(int type)>;

    static std::shared_ptr<QVWebSharePresenter> shared();
    // nullptr puts the recording default back.
    static void install(std::shared_ptr<QVWebSharePresenter> presenter);

    // Shows the share panel over the screen; the panel reports the chosen item.
    virtual void showSharePanel(const std::shared_ptr<WebViewController>& controller, ShareTypeBlock typeBlock) = 0;
    // Hides the panel: after `seconds` of animation, or with its own animation.
    virtual void dismissSharePanel(double seconds) = 0;
    virtual void dismissSharePanelAnimated() = 0;
    // Hands a share to the share manager.
    virtual void share(const std::shared_ptr<WebViewController>& controller, const QVShareObject& object,
                       const std::string& snsName, const std::string& url, bool isStartLive) = 0;
};

class RecordingWebSharePresenter : public QVWebSharePresenter {
public:
    struct Share {
        std::string title;
        std::string content;
        bool hasImage = false;
        std::string snsName;
        std::string url;
        bool isStartLive = false;
    };

    void showSharePanel(const std::shared_ptr<WebViewController>& controller, ShareTypeBlock typeBlock) override;
    void dismissSharePanel(double seconds) override;
    void dismissSharePanelAnimated() override;
    void share(const std::shared_ptr<WebViewController>& controller, const QVShareObject& object,
               const std::string& snsName, const std::string& url, bool isStartLive) override;

    int panelsShown() const { return panelsShown_; }
    bool panelVisible() const { return panelVisible_; }
    // The dismissal durations asked for (-1: the panel's own animation).
    const std::vector<double>& dismissals() const { return dismissals_; }
    const std::vector<Share>& shares() const { return shares_; }
    // Picks an item of the last panel shown, as the user would.
    void choose(int type);

private:
    int panelsShown_ = 0;
    bool panelVisible_ = false;
    ShareTypeBlock typeBlock_;
    std::vector<double> dismissals_;
    std::vector<Share> shares_;
};
