#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/base/Object.h"
#include "platform/base/Selector.h"

// Sending a selector to collection elements through the object runtime, for
// the selector forms of the collection helpers (sorting by "compare:",
// making every element perform a method).

// A strict "less" that sends `comparator` to the left element with the right
// one as its argument and reads the answer as an ordering (below 0:
// ascending). Nothing, after one logged line, when some element of `items`
// does not answer the selector. A call that fails (an argument of a class the
// method does not take) counts as the same order and is logged once per sort
// by `reportFailures`.
class SelectorOrdering {
public:
    SelectorOrdering(base::Selector comparator, std::string_view caller);
    // False (logged) when an element does not answer the comparator.
    bool acceptsAll(const std::vector<base::ObjectPtr>& items) const;
    bool operator()(const base::ObjectPtr& left, const base::ObjectPtr& right) const;
    void reportFailures() const;

private:
    base::Selector comparator_;
    std::string_view caller_;
    mutable std::size_t failures_ = 0;
};

// Sends `selector` to each of `items` in order, with `argument` when given
// (a selector of one argument), through the object runtime. Elements that do
// not answer it are skipped with one logged line; false then.
bool performSelectorOnEach(const std::vector<base::ObjectPtr>& items, base::Selector selector,
                           const base::ObjectPtr* argument, std::string_view caller);
