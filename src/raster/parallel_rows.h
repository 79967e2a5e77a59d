#pragma once
// Splits a full-resolution pass over the rows of an image across the machine's cores. Each
// chunk of rows is independent, so the result does not depend on how the rows were split.

#include <algorithm>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace vyk {

// Runs work(begin, end) over consecutive ranges that together cover 0 … count. Ranges get at
// least min_rows rows, so small images stay on the calling thread. When a helper thread cannot
// be started its rows are done on the calling thread instead: the pass is only slower.
template <typename Work>
void parallel_rows(std::size_t count, std::size_t min_rows, const Work& work) {
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t chunks =
        std::clamp<std::size_t>(count / std::max<std::size_t>(min_rows, 1), 1, cores);
    if (chunks == 1) {
        if (count > 0) work(std::size_t{0}, count);
        return;
    }
    std::vector<std::thread> helpers;
    helpers.reserve(chunks - 1);
    const auto chunk_begin = [&](std::size_t chunk) { return count * chunk / chunks; };
    for (std::size_t chunk = 1; chunk < chunks; ++chunk) {
        const std::size_t begin = chunk_begin(chunk), end = chunk_begin(chunk + 1);
        try {
            helpers.emplace_back([&work, begin, end] { work(begin, end); });
        } catch (const std::system_error&) {
            work(begin, end);
        }
    }
    work(std::size_t{0}, chunk_begin(1));
    for (auto& helper : helpers)
        helper.join();
}

}  // namespace vyk
