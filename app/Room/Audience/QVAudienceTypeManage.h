#pragma once
// The audience page's type registries: section kind (as decimal text) to the
// cell class and to the model class. Filled while the program loads by the
// classes themselves (static registration objects) and never emptied; safe
// to read from any thread, read on the main thread in practice.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace base {
class Class;
}
class QVBaseAudienceCell;

class QVAudienceTypeManage {
public:
    // A registered cell class: its record and how to make one with a reuse id.
    struct CellClass {
        const base::Class* cls = nullptr;
        std::function<std::shared_ptr<QVBaseAudienceCell>(const std::string& reuseIdentifier)> make;
    };

    static std::map<std::string, CellClass> cellTypeDic();
    static std::map<std::string, const base::Class*> modelTypeDic();
    // Made like the others; nothing registers into it.
    static std::map<std::string, const base::Class*> selTypeDic();

    static void setCell(std::int64_t kind, CellClass cell);
    static void setModel(std::int64_t kind, const base::Class* cls);
    static CellClass cellForKind(std::int64_t kind);

    static std::string keyForKind(std::int64_t kind) { return std::to_string(kind); }
};

// Registers a model class for a kind when the program loads.
struct QVAudienceModelRegistration {
    QVAudienceModelRegistration(std::int64_t kind, const base::Class* cls);
};
