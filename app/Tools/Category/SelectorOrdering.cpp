#include "app/Tools/Category/SelectorOrdering.h"

#include <span>

#include <spdlog/spdlog.h>

#include "platform/base/Argument.h"
#include "platform/base/Class.h"
#include "platform/base/Method.h"
#include "platform/base/Number.h"

namespace {

const base::Method* methodFor(const base::Object& object, base::Selector selector) {
    return object.objectClass().instanceMethod(selector);
}

} // namespace

SelectorOrdering::SelectorOrdering(base::Selector comparator, std::string_view caller)
    : comparator_(comparator), caller_(caller) {}

bool SelectorOrdering::acceptsAll(const std::vector<base::ObjectPtr>& items) const {
    if (comparator_.isNull() || comparator_.argumentCount() != 1) {
        spdlog::warn("{}: \"{}\" is no comparison selector of one argument", caller_, comparator_.name());
        return false;
    }
    const base::Class* checked = nullptr;
    for (const base::ObjectPtr& item : items) {
        const base::Class* cls = &item->objectClass();
        if (cls == checked) continue;
        if (!methodFor(*item, comparator_)) {
            spdlog::warn("{}: {} does not answer {}", caller_, cls->name(), comparator_.name());
            return false;
        }
        checked = cls;
    }
    return true;
}

bool SelectorOrdering::operator()(const base::ObjectPtr& left, const base::ObjectPtr& right) const {
    const base::Method* method = methodFor(*left, comparator_);
    if (!method) {
        ++failures_;
        return false;
    }
    const base::Argument argument = right;
    base::Result<base::ObjectPtr> answer = method->invoke(*left, std::span<const base::Argument>(&argument, 1));
    auto order = answer.ok() ? base::as<base::Number>(*answer) : nullptr;
    if (!order) {
        ++failures_;
        return false;
    }
    return order->longLongValue() < 0;
}

void SelectorOrdering::reportFailures() const {
    if (failures_ > 0)
        spdlog::warn("{}: {} comparisons by {} failed and counted as equal", caller_, failures_, comparator_.name());
}

bool performSelectorOnEach(const std::vector<base::ObjectPtr>& items, base::Selector selector,
                           const base::ObjectPtr* argument, std::string_view caller) {
    const std::size_t wanted = argument ? 1 : 0;
    if (selector.isNull() || selector.argumentCount() != wanted) {
        spdlog::warn("{}: \"{}\" does not take {} argument(s)", caller, selector.name(), wanted);
        return false;
    }
    std::vector<base::Argument> arguments;
    if (argument) arguments.emplace_back(*argument);
    std::size_t skipped = 0;
    for (const base::ObjectPtr& item : items) {
        const base::Method* method = methodFor(*item, selector);
        if (!method || !method->invoke(*item, arguments).ok()) ++skipped;
    }
    if (skipped > 0) spdlog::warn("{}: {} elements did not perform {}", caller, skipped, selector.name());
    return skipped == 0;
}
