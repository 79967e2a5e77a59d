#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <thread>
#include <utility>

extern char** environ;

namespace vyk {

namespace platform {

namespace {
void close_quietly(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// posix_spawn reports its own failures as a result; this keeps each call readable.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

// The process groups of the children nobody has reaped yet, for the program's end; a group's id
// is its child's process id, which stays the child's until the child is reaped. Once closed, no
// child is started any more. Never destroyed: job threads may still start or reap children
// while the program ends.
struct LiveChildren {
    std::mutex mutex;
    std::vector<pid_t> groups;
    bool closed = false;
};

LiveChildren& live_children() {
    static LiveChildren* live = new LiveChildren;
    return *live;
}

// Whether any process of the group is left (a child not yet reaped counts).
bool group_left(pid_t group) {
    return ::kill(-group, 0) == 0;
}
}  // namespace

struct OutputPipe::Native {
    int fd = -1;
    ~Native() { close_quietly(fd); }
};

OutputPipe::OutputPipe(std::unique_ptr<Native> native) : native_(std::move(native)) {}
OutputPipe::OutputPipe(OutputPipe&&) noexcept = default;
OutputPipe& OutputPipe::operator=(OutputPipe&&) noexcept = default;
OutputPipe::~OutputPipe() = default;

std::optional<std::size_t> OutputPipe::read(std::span<char> buffer) {
    for (;;) {
        ssize_t count = ::read(native_->fd, buffer.data(), buffer.size());
        if (count >= 0) return std::size_t(count);
        if (errno != EINTR) return std::nullopt;
    }
}

struct ChildProcess::Native {
    pid_t pid = -1;  // also the id of the child's process group
    int output_fd = -1;
    bool reaped = false;
    ~Native() { close_quietly(output_fd); }
};

ChildProcess::ChildProcess(std::unique_ptr<Native> native) : native_(std::move(native)) {}
ChildProcess::ChildProcess(ChildProcess&&) noexcept = default;
ChildProcess& ChildProcess::operator=(ChildProcess&&) noexcept = default;
ChildProcess::~ChildProcess() = default;

std::optional<OutputPipe> ChildProcess::take_output() {
    if (native_->output_fd < 0) return std::nullopt;
    auto pipe = std::make_unique<OutputPipe::Native>();
    pipe->fd = std::exchange(native_->output_fd, -1);
    return OutputPipe(std::move(pipe));
}

bool ChildProcess::wait() {
    if (native_->reaped) return true;
    // Waits without reaping, so that the group's id cannot be given to another process while
    // the list of live children still holds it.
    for (;;) {
        siginfo_t info{};
        if (::waitid(P_PID, id_t(native_->pid), &info, WEXITED | WNOWAIT) == 0) break;
        if (errno != EINTR) return false;
    }
    LiveChildren& live = live_children();
    std::lock_guard lock(live.mutex);
    std::erase(live.groups, native_->pid);
    int status = 0;
    while (::waitpid(native_->pid, &status, 0) != native_->pid) {
        if (errno != EINTR) return false;
    }
    native_->reaped = true;
    return true;
}

// A signal cannot carry an exit code; SIGKILL ends the group at once, like TerminateProcess.
// Only an unreaped child is signalled, so the group id still belongs to it.
bool ChildProcess::terminate() {
    if (native_->reaped) return false;
    return ::kill(-native_->pid, SIGKILL) == 0;
}

std::variant<ChildProcess, OsError> start_process(const std::string& program,
                                                  const std::vector<std::string>& arguments) {
    int ends[2];
    // Close-on-exec, so children that other threads start meanwhile do not keep the pipe open.
    if (::pipe2(ends, O_CLOEXEC) != 0) return OsError{errno};
    int read_end = ends[0];
    int write_end = ends[1];

    std::vector<std::string> texts;
    texts.reserve(arguments.size() + 1);
    texts.push_back(program);
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    SpawnSetup setup;
    posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&setup.actions, write_end, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&setup.actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // Its own process group, so ending the child can end the whole group at once.
    posix_spawnattr_setpgroup(&setup.attributes, 0);
    // The child starts with default signal handling, whatever this process has set.
    sigset_t all_signals;
    sigfillset(&all_signals);
    sigset_t no_signals;
    sigemptyset(&no_signals);
    posix_spawnattr_setsigdefault(&setup.attributes, &all_signals);
    posix_spawnattr_setsigmask(&setup.attributes, &no_signals);
    posix_spawnattr_setflags(
        &setup.attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    pid_t pid = -1;
    LiveChildren& live = live_children();
    std::unique_lock lock(live.mutex);
    int error = live.closed ? ECANCELED
                            : ::posix_spawnp(&pid, program.c_str(), &setup.actions,
                                             &setup.attributes, argv.data(), environ);
    if (error == 0) live.groups.push_back(pid);
    lock.unlock();
    ::close(write_end);
    if (error != 0) {
        ::close(read_end);
        return OsError{error};
    }
    auto native = std::make_unique<ChildProcess::Native>();
    native->pid = pid;
    native->output_fd = read_end;
    return ChildProcess(std::move(native));
}

void end_child_processes(std::chrono::milliseconds grace) {
    LiveChildren& live = live_children();
    std::vector<pid_t> groups;
    {
        std::lock_guard lock(live.mutex);
        live.closed = true;
        groups = live.groups;
    }
    for (pid_t group : groups)
        ::kill(-group, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + grace;
    while (std::ranges::any_of(groups, group_left) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    for (pid_t group : groups)
        ::kill(-group, SIGKILL);
}

}  // namespace platform

}  // namespace vyk
