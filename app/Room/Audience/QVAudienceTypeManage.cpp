#include "app/Room/Audience/QVAudienceTypeManage.h"

#include <mutex>

namespace {

struct Registries {
    std::mutex mutex;
    std::map<std::string, QVAudienceTypeManage::CellClass> cells;
    std::map<std::string, const base::Class*> models;
    std::map<std::string, const base::Class*> sels;
};

// Made on first use: registrations run from static objects in any order.
Registries& registries() {
    static Registries instance;
    return instance;
}

} // namespace

std::map<std::string, QVAudienceTypeManage::CellClass> QVAudienceTypeManage::cellTypeDic() {
    std::lock_guard lock(registries().mutex);
    return registries().cells;
}

std::map<std::string, const base::Class*> QVAudienceTypeManage::modelTypeDic() {
    std::lock_guard lock(registries().mutex);
    return registries().models;
}

std::map<std::string, const base::Class*> QVAudienceTypeManage::selTypeDic() {
    std::lock_guard lock(registries().mutex);
    return registries().sels;
}

void QVAudienceTypeManage::setCell(std::int64_t kind, CellClass cell) {
    std::lock_guard lock(registries().mutex);
    registries().cells[keyForKind(kind)] = std::move(cell);
}

void QVAudienceTypeManage::setModel(std::int64_t kind, const base::Class* cls) {
    std::lock_guard lock(registries().mutex);
    registries().models[keyForKind(kind)] = cls;
}

QVAudienceTypeManage::CellClass QVAudienceTypeManage::cellForKind(std::int64_t kind) {
    std::lock_guard lock(registries().mutex);
    auto found = registries().cells.find(keyForKind(kind));
    return found == registries().cells.end() ? CellClass{} : found->second;
}

QVAudienceModelRegistration::QVAudienceModelRegistration(std::int64_t kind, const base::Class* cls) {
    QVAudienceTypeManage::setModel(kind, cls);
}
