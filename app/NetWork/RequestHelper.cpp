#include "app/NetWork/RequestHelper.h"

RequestHelper& RequestHelper::shareInstance() {
    static RequestHelper helper;
    return helper;
}
