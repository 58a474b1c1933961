#pragma once

// A feed post with its comments and the comment bar, as the feed screens use
// it: the bar waits just below the screen and rides the keyboard when asked.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ViewController.h"

class QVMessageInputView;
namespace ui {
class Label;
}

namespace livehouse_demo {

class CommentDemoPage : public ui::ViewController {
public:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    void addComment(const std::string& text);

    std::shared_ptr<QVMessageInputView> bar_;
    std::vector<std::shared_ptr<ui::Label>> comments_;
};

} // namespace livehouse_demo
