#pragma once

#include <string>
#include <vector>

namespace base {

// Sets a variable that a library of this process reads from the environment
// (GTK, the page processes it starts), for this process and not for the
// programs it starts. A variable already set is left as it is. setenv may move
// the environment's table while a getenv on another thread walks it, so call
// this only while no other thread runs: from a static initialiser.
void setEnvironmentForLibraries(const char* name, const char* value);

// The environment for a program this process starts ("NAME=value" entries):
// the process's own without the variables set above.
std::vector<std::string> environmentForPrograms();

} // namespace base
