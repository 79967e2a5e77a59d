#include "platform/process.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>
#include <utility>

#include "platform/command_line.h"
#include "platform/windows/wide.h"

namespace vyk {

namespace platform {

namespace {
struct Handle {
    HANDLE value = nullptr;
    Handle() = default;
    explicit Handle(HANDLE h) : value(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
    Handle(Handle&& other) noexcept : value(std::exchange(other.value, nullptr)) {}
    Handle& operator=(Handle&& other) noexcept {
        std::swap(value, other.value);
        return *this;
    }
    ~Handle() {
        if (value) CloseHandle(value);
    }
    explicit operator bool() const { return value != nullptr; }
    HANDLE release() { return std::exchange(value, nullptr); }
};

Handle open_null_device() {
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    return Handle(CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0,
                              nullptr));
}

// The handles a child may inherit: exactly the three of its standard streams, so a child that
// another thread starts at the same time never holds this child's pipe open.
class InheritedHandles {
  public:
    explicit InheritedHandles(std::vector<HANDLE> handles) : handles_(std::move(handles)) {
        SIZE_T size = 0;
        InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        storage_.resize(size);
        list_ = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.data());
        ok_ =
            InitializeProcThreadAttributeList(list_, 1, 0, &size) &&
            UpdateProcThreadAttribute(list_, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles_.data(),
                                      handles_.size() * sizeof(HANDLE), nullptr, nullptr);
    }
    ~InheritedHandles() {
        if (list_) DeleteProcThreadAttributeList(list_);
    }
    InheritedHandles(const InheritedHandles&) = delete;
    InheritedHandles& operator=(const InheritedHandles&) = delete;
    bool ok() const { return ok_; }
    LPPROC_THREAD_ATTRIBUTE_LIST list() const { return list_; }

  private:
    std::vector<HANDLE> handles_;
    std::vector<char> storage_;
    LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
    bool ok_ = false;
};

OsError last_error() {
    return OsError{static_cast<int>(GetLastError())};
}

// A handle of each child nobody has waited for yet (its job, or the process itself when it has
// no job), for the program's end. Once closed, no child is started any more. Never destroyed:
// job threads may still start or wait for children while the program ends.
struct LiveChild {
    HANDLE handle;
    bool is_job;
};
struct LiveChildren {
    std::mutex mutex;
    std::map<std::uint64_t, LiveChild> children;
    std::uint64_t next_id = 1;
    bool closed = false;
};

LiveChildren& live_children() {
    static LiveChildren* live = new LiveChildren;
    return *live;
}

// A job whose processes all end when its last handle closes, so that not even a program that
// is killed leaves its children running.
Handle make_kill_on_close_job() {
    Handle job(CreateJobObjectW(nullptr, nullptr));
    if (!job) return job;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job.value, JobObjectExtendedLimitInformation, &limits, sizeof(limits));
    return job;
}

// Ends the job's processes, or the process alone.
bool end_child(HANDLE handle, bool is_job) {
    return (is_job ? TerminateJobObject(handle, 1) : TerminateProcess(handle, 1)) != FALSE;
}
}  // namespace

struct OutputPipe::Native {
    Handle read_end;
};

OutputPipe::OutputPipe(std::unique_ptr<Native> native) : native_(std::move(native)) {}
OutputPipe::OutputPipe(OutputPipe&&) noexcept = default;
OutputPipe& OutputPipe::operator=(OutputPipe&&) noexcept = default;
OutputPipe::~OutputPipe() = default;

std::optional<std::size_t> OutputPipe::read(std::span<char> buffer) {
    DWORD count = 0;
    DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(buffer.size(), MAXDWORD));
    if (ReadFile(native_->read_end.value, buffer.data(), wanted, &count, nullptr)) return count;
    // The writing end closed: the child has ended or closed its output.
    if (GetLastError() == ERROR_BROKEN_PIPE) return 0;
    return std::nullopt;
}

struct ChildProcess::Native {
    Handle process;
    Handle thread;
    Handle job;  // holds the child and everything it starts, when the system allowed it
    Handle output;
    std::uint64_t live_id = 0;  // its entry among the live children, 0 when it has none
};

ChildProcess::ChildProcess(std::unique_ptr<Native> native) : native_(std::move(native)) {}
ChildProcess::ChildProcess(ChildProcess&&) noexcept = default;
ChildProcess& ChildProcess::operator=(ChildProcess&&) noexcept = default;
ChildProcess::~ChildProcess() = default;

namespace {
void forget_live_child(std::uint64_t id) {
    LiveChildren& live = live_children();
    std::lock_guard lock(live.mutex);
    if (auto entry = live.children.find(id); entry != live.children.end()) {
        CloseHandle(entry->second.handle);
        live.children.erase(entry);
    }
}
}  // namespace

std::optional<OutputPipe> ChildProcess::take_output() {
    if (!native_->output) return std::nullopt;
    auto pipe = std::make_unique<OutputPipe::Native>();
    pipe->read_end = std::move(native_->output);
    return OutputPipe(std::move(pipe));
}

bool ChildProcess::wait() {
    if (WaitForSingleObject(native_->process.value, INFINITE) != WAIT_OBJECT_0) return false;
    forget_live_child(std::exchange(native_->live_id, 0));
    return true;
}

bool ChildProcess::terminate() {
    if (native_->job) return end_child(native_->job.value, true);
    return end_child(native_->process.value, false);
}

std::variant<ChildProcess, OsError> start_process(const std::string& program,
                                                  const std::vector<std::string>& arguments) {
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    HANDLE read_raw = nullptr;
    HANDLE write_raw = nullptr;
    if (!CreatePipe(&read_raw, &write_raw, &inherit, 0)) return last_error();
    Handle read_end(read_raw);
    Handle write_end(write_raw);
    if (!SetHandleInformation(read_end.value, HANDLE_FLAG_INHERIT, 0)) return last_error();
    Handle null_device = open_null_device();
    if (!null_device) return last_error();

    InheritedHandles inherited({null_device.value, write_end.value});
    if (!inherited.ok()) return last_error();
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof(startup);
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = null_device.value;
    startup.StartupInfo.hStdOutput = write_end.value;
    startup.StartupInfo.hStdError = null_device.value;
    startup.lpAttributeList = inherited.list();

    // The program is named as the application itself, so Windows never searches for it (in
    // the program's own folder and the current folder first).
    std::wstring application = windows::widen(program);
    std::wstring line = windows::widen(windows_command_line(program, arguments));
    PROCESS_INFORMATION started{};
    // Suspended until it is in its job, so nothing it starts can escape the job.
    DWORD flags = CREATE_NO_WINDOW | CREATE_SUSPENDED | EXTENDED_STARTUPINFO_PRESENT |
                  CREATE_UNICODE_ENVIRONMENT;
    LiveChildren& live = live_children();
    std::unique_lock lock(live.mutex);
    if (live.closed) return OsError{ERROR_CANCELLED};
    if (!CreateProcessW(application.c_str(), line.data(), nullptr, nullptr, TRUE, flags, nullptr,
                        nullptr, &startup.StartupInfo, &started)) {
        return last_error();
    }
    auto native = std::make_unique<ChildProcess::Native>();
    native->process = Handle(started.hProcess);
    native->thread = Handle(started.hThread);
    native->job = make_kill_on_close_job();
    // A process that is already in a job the system lets no one nest may stay outside ours;
    // then ending it ends the child alone.
    if (native->job && !AssignProcessToJobObject(native->job.value, native->process.value)) {
        native->job = Handle();
    }
    HANDLE own = native->job ? native->job.value : native->process.value;
    HANDLE kept = nullptr;
    if (DuplicateHandle(GetCurrentProcess(), own, GetCurrentProcess(), &kept, 0, FALSE,
                        DUPLICATE_SAME_ACCESS)) {
        native->live_id = live.next_id++;
        live.children.emplace(native->live_id, LiveChild{kept, bool(native->job)});
    }
    lock.unlock();
    ResumeThread(native->thread.value);
    native->output = std::move(read_end);
    return ChildProcess(std::move(native));
}

void end_child_processes(std::chrono::milliseconds) {
    // Windows has no request to end that a script could answer: the children end at once.
    LiveChildren& live = live_children();
    std::lock_guard lock(live.mutex);
    live.closed = true;
    for (const auto& [id, child] : live.children)
        end_child(child.handle, child.is_job);
}

}  // namespace platform

}  // namespace vyk
