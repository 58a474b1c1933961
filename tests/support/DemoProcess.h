#pragma once

// A demo (or the app) run by script as a child in a folder of its own while
// the test moves the stand-in between the script's steps.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

class DemoProcess {
public:
    // How long a file the script writes and the whole run may take.
    struct Limits {
        std::chrono::seconds file;
        std::chrono::seconds run;
    };

    // Starts `program` with `arguments` in `folder`, its output in folder/demo.log.
    DemoProcess(const std::string& program, const std::vector<std::string>& arguments,
                const std::filesystem::path& folder, Limits limits);
    // A child still running (its test failed early) is killed, not left behind.
    ~DemoProcess();
    DemoProcess(const DemoProcess&) = delete;
    DemoProcess& operator=(const DemoProcess&) = delete;

    bool running();
    // Waits for a file the script writes in the folder; false when the child
    // ended first or the time ran out.
    bool waitForFile(const std::string& name);
    // Waits for the child to end: its exit code, or -1.
    int wait();
    std::string log() const;

private:
    std::filesystem::path folder_;
    Limits limits_;
    pid_t pid_ = -1;
    bool exited_ = false;
    int code_ = -1;
};

} // namespace testing_support
