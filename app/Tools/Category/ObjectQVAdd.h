#pragma once

// Runtime helpers every object gets: performing a method by selector with a
// list of arguments (now, later, on the main thread, on a queue, in the
// background), exchanging method implementations, attached values and class
// names. Arguments are converted to the method's own parameter types by the
// runtime; a selector the receiver does not answer is reported and nothing runs.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Argument.h"
#include "platform/base/Object.h"

namespace base {
class Class;
class DispatchQueue;
} // namespace base

class ObjectQVAdd {
public:
    ObjectQVAdd() = delete;

    using Arguments = std::vector<base::Argument>;

    // Now, on the calling thread: the boxed result (null for void methods and failures).
    static base::ObjectPtr performSelectorWithArgs(const base::ObjectPtr& target, std::string_view selector,
                                                   Arguments arguments = {});
    // After `delay` seconds on the calling thread's run loop; target and arguments are kept until then.
    static void performSelectorWithArgsAfterDelay(const base::ObjectPtr& target, std::string_view selector,
                                                  double delay, Arguments arguments = {});
    // On the main thread; with `wait` the caller blocks and gets the boxed result, else null.
    static base::ObjectPtr performSelectorWithArgsOnMainThread(const base::ObjectPtr& target, std::string_view selector,
                                                               bool wait, Arguments arguments = {});
    // On the given serial queue (our stand-in for a thread), likewise.
    static base::ObjectPtr performSelectorWithArgsOnThread(const base::ObjectPtr& target, std::string_view selector,
                                                           base::DispatchQueue& thread, bool wait,
                                                           Arguments arguments = {});
    // On a background thread, not waiting.
    static void performSelectorWithArgsInBackground(const base::ObjectPtr& target, std::string_view selector,
                                                    Arguments arguments = {});
    // The method without arguments, after `delay` seconds.
    static void performSelectorAfterDelay(const base::ObjectPtr& target, std::string_view selector, double delay);
    // Drops every pending delayed perform of `target`.
    static void cancelPreviousPerformRequests(const base::Object& target);

    // Exchanges two instance methods of `cls`; inherited ones first get
    // entries of their own, so the superclass keeps its methods. False, and
    // nothing changes, when either is missing.
    static bool swizzleInstanceMethod(const base::Class& cls, std::string_view first, std::string_view second);
    static bool swizzleClassMethod(const base::Class& cls, std::string_view first, std::string_view second);

    // Keys are addresses (of a static variable, usually), compared by address.
    static void setAssociateValue(const base::Object& object, base::ObjectPtr value, const void* key);
    // Not kept alive by the object; reads back as null once the value is gone.
    static void setAssociateWeakValue(const base::Object& object, base::ObjectPtr value, const void* key);
    static base::ObjectPtr getAssociatedValueForKey(const base::Object& object, const void* key);
    // Every value attached under any key, by any part of the app.
    static void removeAssociatedValues(const base::Object& object);

    static std::string className(const base::Object& object);
    static std::string className(const base::Class& cls);
};
