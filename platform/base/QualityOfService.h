#pragma once

namespace base {

// How urgent background work is; higher classes are picked first when
// threads are scarce.
enum class QualityOfService { UserInteractive, UserInitiated, Default, Utility, Background };

} // namespace base
