#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/base/Object.h"
#include "platform/base/Result.h"

// Blob columns hold keyed archives of the objects they store.
namespace QVPersistenceBlobCoder {

// The archive of `object`; a null object gives the archive of nothing.
base::Result<std::vector<std::uint8_t>> archive(const base::ObjectPtr& object);
// The archived object, allowing the plain values and the named classes;
// damaged data or a class not allowed is an error.
base::Result<base::ObjectPtr> unarchive(std::span<const std::uint8_t> bytes,
                                        const std::vector<std::string>& allowedClasses);

} // namespace QVPersistenceBlobCoder
