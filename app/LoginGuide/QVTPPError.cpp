#include "app/LoginGuide/QVTPPError.h"

#include <string>

base::Error QVTPPError::errorWithMessage(std::string_view message) {
    return base::Error(std::string(kQVTPPErrorDomain), -1, message);
}
