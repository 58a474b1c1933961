#include "app/AppBox/Persistence/QVPersistenceError.h"

#include <spdlog/spdlog.h>

base::Error QVPersistenceError(QVPersistenceErrorCode code, std::string_view message) {
    spdlog::warn("store: {}", message);
    return base::Error(std::string(QVPersistenceErrorDomain), static_cast<std::int64_t>(code), message);
}

bool isQVPersistenceError(const base::Error& error, QVPersistenceErrorCode code) {
    return error.domain == QVPersistenceErrorDomain && error.code == static_cast<std::int64_t>(code);
}
