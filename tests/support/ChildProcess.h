#pragma once

// A program the test runs beside itself (a demo in a window, Xvfb, xdotool),
// started in a folder with its output in a file there.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace testing_support {

class ChildProcess {
public:
    // `argv[0]` is looked up on the PATH. `extraEnvironment` ("NAME=value")
    // replaces those variables; WAYLAND_DISPLAY is dropped so that a window
    // goes to the X display the test names.
    ChildProcess(const std::vector<std::string>& argv, const std::filesystem::path& folder, const std::string& log,
                 const std::vector<std::string>& extraEnvironment = {});
    // Asks the child to end, then makes it.
    ~ChildProcess() { stop(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    // Still running (a server that found its display taken has quit).
    bool running();
    // The child has exited (not reaped yet) or was never started.
    bool ended() const;
    // Waits for the child to end; its exit code, or -1 (also when it still
    // ran after childRunLimit(): its stacks then go to its log).
    int wait();
    void stop();
    std::string output() const;
    // Polls the output (the child runs on its own clock, in real time) until
    // a line matches. The match points into the output read then, kept until
    // the next call.
    std::optional<std::smatch> waitForLine(const std::string& pattern, std::chrono::seconds limit);

private:
    pid_t pid_ = 0;
    std::filesystem::path logPath_;
    std::string searched_;
};

// Runs xdotool with `arguments` on `display`; true when it succeeded. Never
// waits for ever: a window that does not show would hang a search.
bool runXdotool(const std::vector<std::string>& arguments, const std::string& display,
                const std::filesystem::path& folder, std::string* output = nullptr);

// Starts an Xvfb display of the test's own, trying numbers picked from the
// process id (`stride` and `offset` keep two tests of one process apart);
// null when none would start. `display` gets its name (":N").
std::unique_ptr<ChildProcess> startXvfb(const std::filesystem::path& folder, int stride, int offset,
                                        std::string& display);

} // namespace testing_support
