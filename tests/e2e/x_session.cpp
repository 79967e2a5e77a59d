/*
 * Starts an Xvfb server for the tests and runs processes against it: the program itself, and shell
 * commands whose output is read back. The constructor learns the display number through a pipe,
 * and environment() turns it and the session's home folder into the variables both kinds of
 * process receive. The server runs until the destructor stops it. A pid from start_app is left to
 * the caller, who can collect it with wait_for_exit.
 */
#include "x_session.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <thread>

extern char** environ;

namespace vyk {

namespace {

// The pointers lead into the strings' own buffers, so `texts` must outlive them unchanged. The
// closing null marks the end of the list for posix_spawnp.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> result;
    for (std::string& text : texts)
        result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

pid_t spawn(std::vector<std::string> argv, std::vector<std::string> env,
            posix_spawn_file_actions_t* actions) {
    auto arg_pointers = pointers(argv);
    auto env_pointers = pointers(env);
    pid_t pid = 0;
    if (posix_spawnp(&pid, arg_pointers[0], actions, nullptr, arg_pointers.data(),
                     env_pointers.data()) != 0)
        return 0;
    return pid;
}

}  // namespace

XSession::XSession(const std::string& screen) {
    // Xvfb picks a free display itself and writes its number to the pipe.
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The server's end of the pipe becomes descriptor 3, the one -displayfd names.
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 3);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    // -noreset: the server keeps its resources between the program's runs.
    server_ =
        spawn({"Xvfb", "-displayfd", "3", "-noreset", "-nolisten", "tcp", "-screen", "0", screen},
              env, &actions);
    posix_spawn_file_actions_destroy(&actions);
    // With this copy still open, the read below would never end if the server died without
    // writing.
    close(pipe_fds[1]);
    std::string number;
    char c;
    // "99" and a newline give display ":99"; end of file without a number leaves display_ as it
    // was.
    while (server_ > 0 && read(pipe_fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(pipe_fds[0]);
    if (!number.empty()) display_ = ":" + number;
}

XSession::~XSession() {
    if (server_ > 0) {
        kill(server_, SIGTERM);
        waitpid(server_, nullptr, 0);
    }
}

// Built from nothing rather than copied, so of the test run's own variables a child sees just the
// names listed in the loop.
std::vector<std::string> XSession::environment() const {
    std::vector<std::string> env;
    const auto home = home_.path().string();
    env.push_back("DISPLAY=" + display_);
    env.push_back("HOME=" + home);
    env.push_back("XDG_CACHE_HOME=" + home + "/.cache");
    env.push_back("XDG_CONFIG_HOME=" + home + "/.config");
    env.push_back("GSETTINGS_BACKEND=memory");
    for (const char* name : {"PATH", "LANG", "ASAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS"}) {
        if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
    }
    return env;
}

pid_t XSession::start_app(const std::vector<std::string>& arguments,
                          const std::vector<std::string>& environment) const {
    std::vector<std::string> argv{VYK_APP_BINARY};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> env = this->environment();
    for (const std::string& entry : environment) {
        // getenv finds the first entry of a name: the caller's replaces the session's.
        const std::string name = entry.substr(0, entry.find('=') + 1);
        // The name keeps its "=", so an entry for LANG does not also erase LANGUAGE=de.
        std::erase_if(env, [&](const std::string& e) { return e.starts_with(name); });
        env.push_back(entry);
    }
    return spawn(argv, env, nullptr);
}

std::optional<std::string> XSession::command_output(const std::string& command) const {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const pid_t pid = spawn({"/bin/sh", "-c", command}, environment(), &actions);
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_fds[1]);
    std::string output;
    char buffer[4096];
    // Reads to the end before waiting for the exit: a child facing a full pipe would block and
    // never finish.
    for (ssize_t n; pid > 0 && (n = read(pipe_fds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, n);
    close(pipe_fds[0]);
    int status = 0;
    // Output counts only with exit status 0; a successful command that prints nothing gives an
    // empty string, not none.
    if (pid <= 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return std::nullopt;
    return output;
}

std::optional<int> wait_for_exit(pid_t pid, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            // A death by signal follows the shell's convention: signal 11 gives 139.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The limit has passed. The blocking wait after the kill collects the process, so no zombie is
    // left.
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return std::nullopt;
}

}  // namespace vyk
