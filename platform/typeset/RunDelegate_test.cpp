#include "platform/typeset/RunDelegate.h"

#include <gtest/gtest.h>

#include "platform/base/Number.h"
#include "platform/typeset/AttributeNames.h"
#include "platform/typeset/AttributedString.h"

namespace typeset {
namespace {

TEST(RunDelegateTest, PayloadIsReleasedOnceWhenTheLastHolderGoes) {
    int deallocs = 0;
    std::weak_ptr<base::Object> payloadWatch;
    {
        auto payload = base::Number::make(17.5);
        payloadWatch = payload;
        RunDelegate::Callbacks callbacks;
        callbacks.ascent = [](const base::Object* p) { return static_cast<const base::Number*>(p)->doubleValue(); };
        callbacks.descent = [](const base::Object*) { return 4.0; };
        callbacks.width = [](const base::Object*) { return 20.0; };
        callbacks.dealloc = [&deallocs](base::Object* p) {
            EXPECT_TRUE(p);
            ++deallocs;
        };
        auto delegate = RunDelegate::make(std::move(callbacks), payload);
        EXPECT_EQ(delegate->ascent(), 17.5);
        EXPECT_EQ(delegate->width(), 20);

        auto text = AttributedString::make(std::u16string_view(u"a\uFFFCb"));
        text->addAttribute(attr::kRunDelegate, delegate, {1, 1});
        auto copy = std::dynamic_pointer_cast<AttributedString>(text->copy());
        EXPECT_EQ(delegate->copy(), delegate);  // shared, never duplicated
        delegate.reset();
        payload.reset();
        text.reset();
        EXPECT_EQ(deallocs, 0);  // the copy still holds it
        EXPECT_FALSE(payloadWatch.expired());
    }
    EXPECT_EQ(deallocs, 1);
    EXPECT_TRUE(payloadWatch.expired());
}

} // namespace
} // namespace typeset
