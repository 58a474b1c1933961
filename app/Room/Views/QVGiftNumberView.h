#pragma once

// The custom count input bar of the landscape gift panel: the gift's image, a
// number field that takes no leading zero and nothing above `maxInputNumber`,
// and "完成", which hands the typed count to `saveActionBlock`. It rides on
// top of the keyboard while the field is first responder and drops out of
// sight, emptied, when the keyboard goes. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/Tools/Text/QVTextKeyboardManager.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
class Label;
}
class QVWebImageView;

class QVGiftNumberView : public ui::View, public ui::TextFieldDelegate, public QVTextKeyboardObserver {
public:
    static constexpr std::int64_t kDefaultMaxInputNumber = 99999;

    static std::shared_ptr<QVGiftNumberView> initWithFrame(const gfx::Rect& frame);
    explicit QVGiftNumberView(const gfx::Rect& frame);
    ~QVGiftNumberView() override;

    std::int64_t maxInputNumber() const { return maxInputNumber_; }
    void setMaxInputNumber(std::int64_t limit);
    void showImageByUrl(const std::string& url);
    std::function<void(std::int64_t count)> saveActionBlock;

    void okButtonClicked();
    bool shouldChangeCharactersInRange(ui::TextField& field, base::Range range, const std::string& replacement) override;
    void keyboardChangedWithTransition(const QVTextKeyboardTransition& transition) override;

    const std::shared_ptr<ui::Label>& countTitleLabel() const { return countTitleLabel_; }
    const std::shared_ptr<ui::Button>& okButton() const { return okButton_; }
    const std::shared_ptr<QVWebImageView>& giftImageView() const { return giftImageView_; }
    const std::shared_ptr<ui::TextField>& countTextFiled() const { return countTextFiled_; }
    std::string dumpClassName() const override { return "QVGiftNumberView"; }

private:
    void build();

    std::int64_t maxInputNumber_ = kDefaultMaxInputNumber;
    std::shared_ptr<ui::Label> countTitleLabel_;
    std::shared_ptr<ui::Button> okButton_;
    std::shared_ptr<QVWebImageView> giftImageView_;
    std::shared_ptr<ui::TextField> countTextFiled_;
};
