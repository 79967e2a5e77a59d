#pragma once
// Job threads. Every job of the program (scan, its output reader, straighten, save, scanner
// discovery) runs on a thread of its own, started by `spawn_job_thread`.

#include <exception>
#include <future>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

namespace vyk {

// Ends the program: a job thread that cannot be started breaks the application's invariants
// (its caller has already marked the job as running).
[[noreturn]] void job_thread_spawn_failed(const std::system_error& error);

// Runs a job's work and, should it throw, hands the exception's text to the job's reporter,
// which sends the job's own failure message. A reporter that throws in turn is given up: its
// message cannot be made, but the process goes on.
template <typename Work, typename ReportFailure>
void run_job_guarded(Work& work, ReportFailure& report_failure) noexcept {
    std::string text = "unexpected error";
    try {
        work();
        return;
    } catch (const std::exception& error) {
        try {
            text = error.what();
        } catch (...) {
        }
    } catch (...) {
    }
    try {
        report_failure(std::move(text));
    } catch (...) {
    }
}

// Moves the job into a new thread with the platform's default options and lets it go at once:
// nobody joins or stops a job thread; it ends when its work is done or with the process. No
// exception leaves a job thread: a failure that throws ends the job through `report_failure`
// (given the exception's text), never the program.
//
// The thread starts the work only once it has been detached, so it never ends before. On
// Windows, MinGW's thread library gives the record of a thread that ended before it was detached
// to the next new thread while the ended thread is still finishing, and that thread's last step
// then clears the record: the new thread ends at once, without running its job or its reporter.
template <typename Work, typename ReportFailure>
void spawn_job_thread(Work&& work, ReportFailure&& report_failure) {
    std::promise<void> detached;
    try {
        std::thread([work = std::forward<Work>(work),
                     report = std::forward<ReportFailure>(report_failure),
                     until_detached = detached.get_future()]() mutable {
            until_detached.wait();
            run_job_guarded(work, report);
        }).detach();
    } catch (const std::system_error& error) {
        job_thread_spawn_failed(error);
    }
    detached.set_value();
}

}  // namespace vyk
