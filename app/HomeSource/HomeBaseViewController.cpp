#include "app/HomeSource/HomeBaseViewController.h"

HomeBaseViewController::HomeBaseViewController() = default;
HomeBaseViewController::~HomeBaseViewController() = default;

void HomeBaseViewController::endSearch() { searching_ = false; }

void HomeBaseViewController::headerBeginRefreshing() {}
