#pragma once

#include <functional>
#include <memory>

#include "platform/base/Object.h"

namespace typeset {

// Gives the run of the character it is set on (one U+FFFC, usually) the ascent,
// descent and width the callbacks answer. The payload is the caller's; it is
// released (and `dealloc` called with it) exactly once, when the last string or
// run holding the delegate lets it go. Callbacks may run on any thread and must
// only read the payload. Compares by identity.
class RunDelegate : public base::Object {
public:
    using Metric = std::function<double(const base::Object* payload)>;
    struct Callbacks {
        Metric ascent;
        Metric descent;
        Metric width;
        std::function<void(base::Object* payload)> dealloc;  // optional
    };

    RunDelegate(Callbacks callbacks, std::shared_ptr<base::Object> payload);
    static std::shared_ptr<RunDelegate> make(Callbacks callbacks, std::shared_ptr<base::Object> payload) {
        return std::make_shared<RunDelegate>(std::move(callbacks), std::move(payload));
    }
    // A delegate with fixed metrics and no payload.
    static std::shared_ptr<RunDelegate> fixed(double ascent, double descent, double width);
    ~RunDelegate() override;
    RunDelegate(const RunDelegate&) = delete;
    RunDelegate& operator=(const RunDelegate&) = delete;

    double ascent() const;
    double descent() const;
    double width() const;
    // The payload ("refCon").
    const std::shared_ptr<base::Object>& payload() const { return payload_; }

    base::ObjectPtr copy() const override;

private:
    Callbacks callbacks_;
    std::shared_ptr<base::Object> payload_;
};

// Ruby text settings. Only stored: the typesetter keeps line metrics sane
// when it is present but draws no ruby.
class RubyAnnotation : public base::Object {
public:
    enum Position { Before = 0, After = 1, InterCharacter = 2, Inline = 3 };
    std::uint8_t alignment = 0;
    std::uint8_t overhang = 0;
    double sizeFactor = 0.5;
    std::shared_ptr<const base::Object> texts[4];  // strings by position, or null

    static std::shared_ptr<RubyAnnotation> make() { return std::make_shared<RubyAnnotation>(); }
    bool isEqual(const base::Object& other) const override;
    std::size_t hash() const override { return alignment ^ (overhang << 8); }
    base::ObjectPtr copy() const override { return std::make_shared<RubyAnnotation>(*this); }
};

} // namespace typeset
