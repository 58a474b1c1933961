#pragma once

#include <string>

#include "app/BaseUI/BaseViewController.h"

namespace basescreens {

// "状态": the state views side by side: the empty panel, the loading cover,
// the footer's three states and a ring at 0.75 around an avatar.
class StatesController : public BaseViewController {
public:
    explicit StatesController(std::string apiBase);
    void viewDidLoad() override;

private:
    std::string apiBase_;
};

}  // namespace basescreens
