// Decodes one image file, as a page would be added, and prints its size: a whole process that
// can be timed against `djpeg -outfile /dev/null FILE`.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "raster/codecs.h"

namespace vyk {

int run_program(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: decode_image_file FILE\n");
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
    const auto result = decode_image(bytes, argv[1]);
    if (!result) {
        std::fprintf(stderr, "%s\n", result.error().c_str());
        return 1;
    }
    const PageImage& image = *result;
    std::printf("%u x %u\n", image.width, image.height);
    return 0;
}

}  // namespace vyk

int main(int argc, char** argv) {
    return vyk::run_program(argc, argv);
}
