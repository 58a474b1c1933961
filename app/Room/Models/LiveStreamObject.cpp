#include "app/Room/Models/LiveStreamObject.h"

#include "platform/base/ClassRegistration.h"

QV_REGISTER_CLASS(LiveStreamObject,
                  QV_PROPERTY(roomStatus, base::attr::atomic),
                  QV_PROPERTY(streamID, base::attr::copy),
                  QV_PROPERTY(streamID16, base::attr::copy),
                  QV_PROPERTY(avUrl, base::attr::copy),
                  QV_PROPERTY(aUrl, base::attr::copy))
