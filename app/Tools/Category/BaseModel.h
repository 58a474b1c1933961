#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Coding.h"
#include "platform/base/Object.h"

// The root of the Me tab's models. It takes part in keyed archiving but has
// nothing of its own to store; subclasses add their fields.
//
// Saving and recovering by key keeps one archive per key directly inside
// Documents. Recovering names the classes it accepts, so a damaged file or a
// file holding something else gives nothing (and a logged reason).
class BaseModel : public base::Object, public base::Coding {
    QV_CLASS(BaseModel, base::Object)

    using AllowedClasses = std::vector<std::string>;

    static bool supportsSecureCoding() { return true; }

    void encodeWithCoder(base::KeyedArchiver& coder) const override;
    bool initWithCoder(base::KeyedUnarchiver& coder) override;

    // Archives this model to Documents/<key>, replacing an earlier file.
    // False when the key is no plain file name ("", ".", "..", or with a
    // "/") or the archive could not be written.
    bool saveStateWithKey(std::string_view key) const;

    // The model archived under `key` when the archive holds a Model (runtime
    // name Model exactly, or one of `alsoAllowed`, which also names the
    // classes the model holds); null when the file is missing, damaged or
    // holds anything else.
    template <class Model = BaseModel>
    static std::shared_ptr<Model> recoverFromStateWithKey(std::string_view key, AllowedClasses alsoAllowed = {}) {
        alsoAllowed.emplace_back(Model::kQvClassName);
        return std::dynamic_pointer_cast<Model>(recoverArchivedObject(key, alsoAllowed));
    }

private:
    static base::ObjectPtr recoverArchivedObject(std::string_view key, const AllowedClasses& allowed);
};
