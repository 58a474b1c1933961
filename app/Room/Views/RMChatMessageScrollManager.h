#pragma once

// The chat list's scroll state: whether the newest row came while the user
// was not dragging (then the list may follow it). Main thread.
class RMChatMessageScrollManager {
public:
    bool shouldScrollToBottomAfterInset() const { return shouldScrollToBottomAfterInset_; }
    void setShouldScrollToBottomAfterInset(bool value) { shouldScrollToBottomAfterInset_ = value; }

private:
    bool shouldScrollToBottomAfterInset_ = true;
};
