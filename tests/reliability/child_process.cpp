/*
 * Starts helper programs for the reliability tests with fork and execv and keeps track of whether
 * each child has been reaped. Wait, Running and the destructor each set reaped_ and store the exit
 * status, so a child is waited for once and Kill is skipped after that. WriterProgram finds the
 * writer binary next to the running test program.
 */
#include "tests/reliability/child_process.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace reliability {

std::string WriterProgram() {
    std::error_code error;
    // Reads the link /proc/self/exe, which Linux provides, to find the running program's own path.
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return (self.parent_path() / "reliability_writer").string();
}

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const std::map<std::string, std::string>& environment) {
    // argv for execv needs mutable char pointers, so the program and its arguments are copied into
    // one vector first.
    std::vector<std::string> texts{program};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    pid_ = ::fork();
    if (pid_ < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid_ == 0) {
        // setenv runs only in the child, so the overrides reach the new program without touching
        // the test process.
        for (const auto& [name, value] : environment) {
            ::setenv(name.c_str(), value.c_str(), 1);
        }
        std::vector<char*> argv;
        for (std::string& text : texts) {
            argv.push_back(text.data());
        }
        // execv needs argv to end in a null pointer. _exit(127) ends the child if execv fails,
        // without running the parent's cleanup code.
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
}

ChildProcess::~ChildProcess() {
    if (!reaped_) {
        Kill();
        Wait();
    }
}

void ChildProcess::Kill() {
    if (!reaped_) {
        ::kill(pid_, SIGKILL);
    }
}

int ChildProcess::Wait() {
    if (!reaped_) {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        reaped_ = true;
        // A child stopped by a signal such as SIGKILL has no exit code, so -1 is stored.
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return status_;
}

bool ChildProcess::Running() {
    if (reaped_) {
        return false;
    }
    int status = 0;
    // WNOHANG makes this a check that does not block. When the child has ended, it is reaped here,
    // so a later Wait returns the stored status.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        reaped_ = true;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return false;
    }
    return true;
}

int RunToEnd(const std::string& program, const std::vector<std::string>& arguments,
             const std::map<std::string, std::string>& environment) {
    ChildProcess child(program, arguments, environment);
    return child.Wait();
}

} // namespace reliability
