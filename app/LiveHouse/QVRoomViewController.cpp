#include "app/LiveHouse/QVRoomViewController.h"

#include <spdlog/spdlog.h>

QVRoomViewController::QVRoomViewController() = default;
QVRoomViewController::~QVRoomViewController() = default;

void QVRoomViewController::closeController() { spdlog::info("live-house room: closed"); }
