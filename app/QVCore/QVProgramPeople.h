#pragma once

#include <memory>

#include "platform/base/Coding.h"
#include "platform/base/Object.h"

namespace base {
class String;
class URL;
} // namespace base

// A person of a show.
class QVProgramPeople : public base::Object, public base::Coding {
    QV_CLASS(QVProgramPeople, base::Object)
public:
    QVProgramPeople() = default;
    template <class T = QVProgramPeople>
    static std::shared_ptr<T> create(std::shared_ptr<base::String> id, std::shared_ptr<base::String> name,
                                     std::shared_ptr<base::URL> avatarURL) {
        auto people = std::make_shared<T>();
        people->ID = std::move(id);
        people->name = std::move(name);
        people->avatarURL = std::move(avatarURL);
        return people;
    }

    std::shared_ptr<base::String> ID;
    std::shared_ptr<base::String> name;
    std::shared_ptr<base::URL> avatarURL;

    // A new object of the receiver's own class (a host stays a host).
    std::shared_ptr<base::Object> copy() const override;
    std::string description() const override;

    void encodeWithCoder(base::KeyedArchiver& coder) const override;
    bool initWithCoder(base::KeyedUnarchiver& coder) override;
};

// The host of a show.
class QVHost : public QVProgramPeople {
    QV_CLASS(QVHost, QVProgramPeople)
};

// A guest of a show.
class QVGuest : public QVProgramPeople {
    QV_CLASS(QVGuest, QVProgramPeople)
};
