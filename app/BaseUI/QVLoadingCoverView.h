#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class ActivityIndicatorView;
class Label;
}  // namespace ui

class QVLoadingCoverView;

// Supplies the cover's texts in place of its table.
class QVLoadingCoverViewDelegate {
public:
    virtual ~QVLoadingCoverViewDelegate() = default;
    // Nothing: the delegate leaves the text to the table.
    virtual std::optional<std::string> loadingCoverViewTextAtState(QVLoadingCoverView&, std::uint64_t) {
        return std::nullopt;
    }
};

inline constexpr const char* kQVLoadingCoverViewStateReady = "kQVLoadingCoverViewStateReady";
inline constexpr const char* kQVLoadingCoverViewStateLoading = "kQVLoadingCoverViewStateLoading";
inline constexpr const char* kQVLoadingCoverViewStateFinish = "kQVLoadingCoverViewStateFinish";
inline constexpr const char* kQVLoadingCoverViewStateError = "kQVLoadingCoverViewStateError";

// A spinner beside a one-line text that follows a state: 0 ready, 1 loading
// (the spinner turns), 2 finished, anything else an error. A new cover has
// the default texts installed.
class QVLoadingCoverView : public ui::View {
public:
    using TextTable = std::map<std::string, std::string>;

    static std::shared_ptr<QVLoadingCoverView> create(const gfx::Rect& frame = {});
    explicit QVLoadingCoverView(const gfx::Rect& frame = {});

    std::uint64_t state() const { return state_; }
    void setState(std::uint64_t state);
    bool isReady() const { return state_ == 0; }
    bool isLoading() const { return state_ == 1; }
    bool isFinish() const { return state_ == 2; }

    std::shared_ptr<QVLoadingCoverViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QVLoadingCoverViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // Nothing means no table: states then show no text unless the delegate gives one.
    const std::optional<TextTable>& textInStateDictionary() const { return textInStateDictionary_; }
    void setTextInStateDictionary(std::optional<TextTable> table) { textInStateDictionary_ = std::move(table); }
    static TextTable _defaultDictionary();

    // The label's text, written and read directly (the state stays).
    void setText(std::string text);
    std::string text() const;

    // Moves the cover into `view` (out of where it was); hidden stays as it is.
    void showInView(const std::shared_ptr<ui::View>& view);
    // Hides the cover when it is in a view; it stays there. (The phone's
    // `hidden` action: named apart from View::hidden(), the hidden flag's reader.)
    void hide();

    std::shared_ptr<ui::ActivityIndicatorView> indicatorView() const { return indicatorView_.lock(); }
    std::shared_ptr<ui::Label> textLabel() const { return textLabel_.lock(); }

    void layoutSubviews() override;

private:
    void _commonInit();
    std::string _textInState(std::uint64_t state);

    std::uint64_t state_ = 0;
    std::weak_ptr<QVLoadingCoverViewDelegate> delegate_;
    std::weak_ptr<ui::ActivityIndicatorView> indicatorView_;
    std::weak_ptr<ui::Label> textLabel_;
    std::optional<TextTable> textInStateDictionary_;
};
