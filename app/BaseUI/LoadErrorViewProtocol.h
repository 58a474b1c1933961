#pragma once

// What the network-error panel tells its owner: its refresh button was tapped.
class LoadErrorViewProtocol {
public:
    virtual ~LoadErrorViewProtocol() = default;
    virtual void requestToReLoadData() = 0;
};
