#pragma once

namespace base {

class KeyedArchiver;
class KeyedUnarchiver;

// What a class implements, beside base::Object, to travel in keyed archives.
// Decoding makes a fresh instance through the class's runtime record (so the
// class must be registered and default-constructible) and hands it the
// stored values:
//
//   class Gift : public base::Object, public base::Coding {
//       QV_CLASS(Gift, base::Object)
//   public:
//       std::int64_t giftId = 0;
//       std::shared_ptr<base::String> name;
//       void encodeWithCoder(base::KeyedArchiver& coder) const override {
//           coder.encodeInt64(giftId, "giftId");
//           coder.encodeObject(name, "name");
//       }
//       bool initWithCoder(base::KeyedUnarchiver& coder) override {
//           giftId = coder.decodeInt64("giftId");
//           name = coder.decodeObjectOfClass<base::String>("name");
//           return !coder.hasFailed();
//       }
//   };
class Coding {
public:
    virtual ~Coding();
    virtual void encodeWithCoder(KeyedArchiver& coder) const = 0;
    // Reads the stored values into this new instance; false rejects the
    // whole archive (as does coder.failWithError).
    virtual bool initWithCoder(KeyedUnarchiver& coder) = 0;
};

} // namespace base
