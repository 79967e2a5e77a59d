/*
 * Creates a randomly named directory under the system's temporary path and deletes it with its
 * contents on destruction.
 */
#include "support/temp_dir.h"

#include <random>
#include <string>

namespace vyk {

TempDir::TempDir() {
    std::random_device random;
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        path_ = base / ("vyk-test-" + std::to_string(random()));
        // False means the name already exists, so another is tried; real errors throw and end the
        // loop.
        if (std::filesystem::create_directory(path_)) break;
    }
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace vyk
