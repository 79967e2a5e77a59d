#pragma once
// A child process whose standard output the parent reads through a pipe. The child's standard
// input and standard error are the null device. Ending a child ends everything it has started
// too (on POSIX its whole process group, on Windows its job), so a script takes its helper
// programs with it. No child outlives the program: its end ends every child still running.

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/os_error.h"

namespace vyk {

namespace platform {

// The read end of a child's standard output; closed when the object goes.
class OutputPipe {
  public:
    struct Native;
    explicit OutputPipe(std::unique_ptr<Native> native);
    OutputPipe(OutputPipe&&) noexcept;
    OutputPipe& operator=(OutputPipe&&) noexcept;
    ~OutputPipe();

    // Waits for output and reads at most buffer.size() bytes of it: the count read, 0 at the
    // end of the output, none on a read error.
    std::optional<std::size_t> read(std::span<char> buffer);

  private:
    std::unique_ptr<Native> native_;
};

// A started child. Dropping it closes its handles; it neither waits for nor ends the process
// (the program's end does, see end_child_processes).
class ChildProcess {
  public:
    struct Native;
    explicit ChildProcess(std::unique_ptr<Native> native);
    ChildProcess(ChildProcess&&) noexcept;
    ChildProcess& operator=(ChildProcess&&) noexcept;
    ~ChildProcess();

    // The standard-output pipe, once; none after it has been taken.
    std::optional<OutputPipe> take_output();
    // Waits until the child has ended; false when waiting failed.
    bool wait();
    // Ends the child and the processes it started, with exit code 1 where the system lets the
    // parent choose it; false when that failed.
    bool terminate();

  private:
    std::unique_ptr<Native> native_;
};

// Starts `program` with these arguments, all UTF-8 texts, in the environment and current folder
// of this process. Returns as soon as the process exists. POSIX searches the program path for a
// bare name; Windows never searches: there `program` is the file itself (a relative name is taken
// from the current folder), since its search would try the program's own folder and the current
// folder first.
std::variant<ChildProcess, OsError> start_process(const std::string& program,
                                                  const std::vector<std::string>& arguments);

// For the program's end: ends every child not yet waited for, with everything it has started,
// and refuses to start any more. Where the system can ask a process to end, the children are
// asked first, so that a script removes what it has made and a scanner program stops its scan;
// whatever is still running after `grace` is ended outright. Returns once that is done.
void end_child_processes(std::chrono::milliseconds grace);

}  // namespace platform

}  // namespace vyk
