#pragma once

// The message-box tab's root (its sessions come with the message centre).
// Its tab item: "消息".

#include "app/BaseUI/BaseViewController.h"

class QVMsgBoxViewController : public BaseViewController {
public:
    QVMsgBoxViewController();
    ~QVMsgBoxViewController() override;

    void viewDidLoad() override;
};
