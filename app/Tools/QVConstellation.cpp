#include "app/Tools/QVConstellation.h"

#include "platform/base/Calendar.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Date.h"

QV_REGISTER_CLASS(QVConstellation, QV_PROPERTY(date, base::attr::copy),
                  QV_METHOD(toString))

namespace {

struct SignBoundary {
    int lastDay;
    const char* upTo;
    const char* after;
};

constexpr SignBoundary kBoundaries[12] = {
    {19, "摩羯座", "水瓶座"}, {18, "水瓶座", "双鱼座"}, {20, "双鱼座", "白羊座"}, {19, "白羊座", "金牛座"},
    {20, "金牛座", "双子座"}, {21, "双子座", "巨蟹座"}, {22, "巨蟹座", "狮子座"}, {22, "狮子座", "处女座"},
    {22, "处女座", "天秤座"}, {23, "天秤座", "天蝎座"}, {22, "天蝎座", "射手座"}, {21, "射手座", "摩羯座"},
};

} // namespace

QVConstellation::QVConstellation(const std::shared_ptr<base::Date>& date)
    : date(date ? base::Date::make(date->timeIntervalSince1970()) : nullptr) {}

std::shared_ptr<QVConstellation> QVConstellation::constellationWithDate(const std::shared_ptr<base::Date>& date) {
    return std::make_shared<QVConstellation>(date);
}

std::string QVConstellation::toString() const {
    if (!date) return signForMonthDay(0, 0);
    auto components = base::Calendar::current()->components(*date);
    return signForMonthDay(static_cast<int>(components.month), static_cast<int>(components.day));
}

std::string QVConstellation::signForMonthDay(int month, int day) {
    if (month < 1 || month > 12) return "太阳系";
    const SignBoundary& boundary = kBoundaries[month - 1];
    return day <= boundary.lastDay ? boundary.upTo : boundary.after;
}
