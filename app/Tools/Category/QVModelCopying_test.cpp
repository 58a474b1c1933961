#include <gtest/gtest.h>

#include <cmath>

#include "app/Tools/Category/QVModel.h"
#include "app/Tools/Category/testing/MapperSink.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Coding.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"
#include "platform/base/Value.h"
#include "platform/base/Values.h"
#include "platform/gfx/GeometryEncoding.h"

namespace {

using qv::testing::MapperItem;
using qv::testing::MapperSink;

// A model that takes its coding, copying, hash, equality and description
// from the mapper.
class CodedGift : public base::Object, public base::Coding {
    QV_CLASS(CodedGift, base::Object)
public:
    std::int64_t giftId = 0;
    std::uint8_t tier = 0;
    float price = 0;
    double ratio = 0;
    bool special = false;
    std::shared_ptr<base::String> name;
    std::shared_ptr<base::Date> added;
    std::shared_ptr<base::Number> rank;
    std::shared_ptr<base::Value> boxed;
    std::shared_ptr<CodedGift> parent; // codable
    std::shared_ptr<MapperItem> item;  // not codable: left out
    gfx::Point anchor;                 // an archivable struct
    base::Range range;                 // not archivable
    base::Selector action;

    void encodeWithCoder(base::KeyedArchiver& coder) const override { modelEncodeWithCoder(*this, &coder); }
    bool initWithCoder(base::KeyedUnarchiver& coder) override {
        modelInitWithCoder(*this, &coder);
        return !coder.hasFailed();
    }
    bool isEqual(const base::Object& other) const override { return modelIsEqual(*this, &other); }
    std::size_t hash() const override { return modelHash(*this); }
    base::ObjectPtr copy() const override { return modelCopy(*this); }
    std::string description() const override { return modelDescription(*this); }
};

class CodedGiftSubclass : public CodedGift {
    QV_CLASS(CodedGiftSubclass, CodedGift)
};

class CopyingDescribed : public base::Object {
    QV_CLASS(CopyingDescribed, base::Object)
public:
    std::int32_t b = 2;
    std::shared_ptr<base::String> a;
    std::shared_ptr<base::Array> list;
    std::shared_ptr<base::Dictionary> map;
    std::shared_ptr<base::Data> data;
    std::shared_ptr<CopyingDescribed> child;
};

class CopyingNoProperties : public base::Object {
    QV_CLASS(CopyingNoProperties, base::Object)
};

QV_REGISTER_CLASS(CodedGift,
                  QV_PROPERTY(giftId),
                  QV_PROPERTY(tier),
                  QV_PROPERTY(price),
                  QV_PROPERTY(ratio),
                  QV_PROPERTY(special),
                  QV_PROPERTY(name, base::attr::copy),
                  QV_PROPERTY(added),
                  QV_PROPERTY(rank),
                  QV_PROPERTY(boxed),
                  QV_PROPERTY(parent),
                  QV_PROPERTY(item),
                  QV_PROPERTY(anchor),
                  QV_PROPERTY(range),
                  QV_PROPERTY(action))
QV_REGISTER_CLASS(CodedGiftSubclass)
QV_REGISTER_CLASS(CopyingDescribed,
                  QV_PROPERTY(b),
                  QV_PROPERTY(a),
                  QV_PROPERTY(list),
                  QV_PROPERTY(map),
                  QV_PROPERTY(data),
                  QV_PROPERTY(child))
QV_REGISTER_CLASS(CopyingNoProperties)

std::shared_ptr<CodedGift> makeGift() {
    auto gift = std::make_shared<CodedGift>();
    gift->giftId = 9'007'199'254'740'993; // not exact as a double
    gift->tier = 200;
    gift->price = 1.5f;
    gift->ratio = 0.25;
    gift->special = true;
    gift->name = base::String::make("rocket");
    gift->added = base::Date::make(1'717'849'845);
    gift->rank = base::Number::make(3);
    gift->boxed = base::Value::make(gfx::Size{1, 2});
    gift->parent = std::make_shared<CodedGift>();
    gift->parent->giftId = 1;
    gift->item = std::make_shared<MapperItem>();
    gift->anchor = {3, 4};
    gift->range = {5, 6};
    gift->action = base::Selector::named("send:");
    return gift;
}

TEST(QVModelCopying, CopiesValuesAndSharesObjects) {
    auto gift = makeGift();
    auto copy = std::dynamic_pointer_cast<CodedGift>(modelCopy(*gift));
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, gift);
    EXPECT_EQ(copy->giftId, gift->giftId);
    EXPECT_EQ(copy->tier, 200);
    EXPECT_EQ(copy->price, 1.5f);
    EXPECT_TRUE(copy->special);
    EXPECT_EQ(copy->parent, gift->parent); // by reference, not deep
    EXPECT_EQ(copy->item, gift->item);
    EXPECT_EQ(copy->anchor.x, 3);
    EXPECT_EQ(copy->range.location, 5u);
    EXPECT_EQ(copy->action.name(), "send:");
    EXPECT_TRUE(modelIsEqual(*gift, copy.get()));

    // Values copy themselves; null stays itself.
    auto text = base::MutableString::make("x");
    auto textCopy = modelCopy(*text);
    EXPECT_NE(textCopy, text);
    EXPECT_TRUE(textCopy->isEqual(*text));
    EXPECT_EQ(modelCopy(*base::Null::null()), base::Null::null());
}

TEST(QVModelCopying, CodesThroughAKeyedArchive) {
    auto gift = makeGift();
    gift->ratio = std::nan(""); // not written, so it reads back as 0
    auto bytes = base::KeyedArchiver::archivedBytes(gift);
    ASSERT_TRUE(bytes.ok()) << bytes.error().localizedDescription();
    auto decoded = base::KeyedUnarchiver::unarchivedObjectOfClass<CodedGift>(bytes.value(), {"CodedGift"});
    ASSERT_TRUE(decoded.ok()) << decoded.error().localizedDescription();
    auto back = decoded.value();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->giftId, gift->giftId);
    EXPECT_EQ(back->tier, 200);
    EXPECT_EQ(back->price, 1.5f);
    EXPECT_EQ(back->ratio, 0);
    EXPECT_TRUE(back->special);
    EXPECT_EQ(back->name->utf8(), "rocket");
    EXPECT_TRUE(back->added->isEqual(*gift->added));
    EXPECT_EQ(back->rank->intValue(), 3);
    EXPECT_FALSE(back->boxed);  // a boxed value other than a number is left out
    ASSERT_TRUE(back->parent);  // a codable model travels
    EXPECT_EQ(back->parent->giftId, 1);
    EXPECT_FALSE(back->item);   // a model that cannot code itself does not
    EXPECT_EQ(back->anchor.x, 3);
    EXPECT_EQ(back->anchor.y, 4);
    EXPECT_EQ(back->range.location, 0u); // not an archivable struct
    EXPECT_EQ(back->action.name(), "send:");

    // No coder: nothing happens.
    CodedGift untouched;
    modelEncodeWithCoder(untouched, nullptr);
    EXPECT_EQ(&modelInitWithCoder(untouched, nullptr), &untouched);
}

TEST(QVModelCopying, HashAndEquality) {
    auto gift = makeGift();
    auto same = makeGift();
    same->parent = gift->parent;
    same->item = gift->item;
    EXPECT_EQ(modelHash(*gift), modelHash(*same));
    EXPECT_TRUE(modelIsEqual(*gift, same.get()));
    EXPECT_TRUE(modelIsEqual(*gift, gift.get()));
    EXPECT_FALSE(modelIsEqual(*gift, nullptr));

    same->name = base::String::make("other");
    EXPECT_FALSE(modelIsEqual(*gift, same.get()));
    same->name = gift->name;
    same->tier = 1;
    EXPECT_FALSE(modelIsEqual(*gift, same.get()));

    // Equal values in an instance of a subclass: not equal.
    auto subclass = std::make_shared<CodedGiftSubclass>();
    auto plain = std::make_shared<CodedGift>();
    EXPECT_FALSE(modelIsEqual(*plain, subclass.get()));
    EXPECT_TRUE(modelIsEqual(*plain, std::make_shared<CodedGift>().get()));

    // Without key-value properties the hash is the address.
    CopyingNoProperties lonely;
    EXPECT_EQ(modelHash(lonely), reinterpret_cast<std::uintptr_t>(&lonely));
    // Values use their own.
    auto text = base::String::make("x");
    EXPECT_EQ(modelHash(*text), text->hash());
    EXPECT_TRUE(modelIsEqual(*text, base::String::make("x").get()));
}

std::string withoutAddresses(std::string text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "0x") == 0) {
            out += "0x?";
            i += 2;
            while (i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i]))) ++i;
            --i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

TEST(QVModelCopying, DescriptionListsPropertiesByNameIndented) {
    auto model = std::make_shared<CopyingDescribed>();
    model->a = base::String::make("x");
    model->list = base::Array::make({base::Number::make(1), base::String::make("s")});
    model->map = base::Dictionary::make({{"k", base::Null::null()}});
    model->data = base::Data::make(std::string(60, 'z'));
    model->child = std::make_shared<CopyingDescribed>();
    model->child->list = base::Array::make();
    auto repeated = [](std::string_view part, int times) {
        std::string out;
        for (int i = 0; i < times; ++i) out += part;
        return out;
    };
    const std::string expected =
        "<CopyingDescribed: 0x?> {\n"
        "    a = \"x\";\n"
        "    b = 2;\n"
        "    child = <CopyingDescribed: 0x?> {\n"
        "        a = <nil>;\n"
        "        b = 2;\n"
        "        child = <nil>;\n"
        "        data = <nil>;\n"
        "        list = [];\n"
        "        map = <nil>\n"
        "    };\n"
        "    data = <" + repeated("7a7a7a7a ", 11) + "...;\n" // cut at 100 characters
        "    list = [\n"
        "        1;\n"
        "        \"s\"\n"
        "    ];\n"
        "    map = [\n"
        "        k = <null>\n"
        "    ]\n"
        "}";
    EXPECT_EQ(withoutAddresses(modelDescription(*model)), expected);
    EXPECT_EQ(withoutAddresses(modelDescription(CopyingNoProperties())), "<CopyingNoProperties: 0x?>");
}

} // namespace
