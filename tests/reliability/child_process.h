#pragma once

#include <chrono>
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

namespace reliability {

// The writer program these harnesses start: built into the folder of the running program.
std::string WriterProgram();

// A child process running a program with arguments, its environment being this
// process's with some variables replaced. Killed and reaped when it goes out of scope.
class ChildProcess {
public:
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const std::map<std::string, std::string>& environment = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return pid_; }
    // SIGKILL, as a crash or a power cut of the process would stop it.
    void Kill();
    // Waits for the end and answers the exit status (-1 when it ended by a signal).
    int Wait();
    // Whether it is still running.
    bool Running();

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
    int status_ = 0;
};

// Runs the program to its end and answers its exit status.
int RunToEnd(const std::string& program, const std::vector<std::string>& arguments,
             const std::map<std::string, std::string>& environment = {});

} // namespace reliability
