/*
 * Runs external programs through the shell, moves whole files in and out of memory, and turns
 * rendered PDF pages into pixels. Both page renderers have a tool write a PPM file beside the PDF
 * and then parse that file. A tool that fails makes them throw with its output as the message,
 * while running a command directly reports failure only through the exit code. The rendered files
 * have fixed names, so a later rendering in the same folder reuses them.
 */
#include "pdf_tools.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace vyk {

// Within single quotes the shell takes everything literally except the quote itself, so each one
// closes the word, adds an escaped quote and reopens it: it's becomes 'it'\''s'. An empty argument
// becomes '' and still counts as a word.
std::string shell_quote(const std::string& argument) {
    std::string quoted = "'";
    for (char c : argument)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

CommandResult run_command(const std::vector<std::string>& argv) {
    std::string line;
    for (const std::string& argument : argv)
        line += shell_quote(argument) + " ";
    // Left unquoted so that the shell acts on it; popen's pipe would otherwise carry standard
    // output only.
    line += "2>&1";
    CommandResult result;
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer;
    // Reads to the end of the output first, because pclose would close the pipe under a program
    // that is still writing.
    for (std::size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
        result.output.append(buffer.data(), n);
    }
    int status = pclose(pipe);
    // The exit status has a meaning only after a normal exit. A program the shell cannot find
    // gives 127.
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::vector<std::uint8_t> read_file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file_bytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

namespace {
Rendering read_ppm(const std::filesystem::path& path) {
    std::vector<std::uint8_t> ppm = read_file_bytes(path);
    std::string header(ppm.begin(), ppm.begin() + std::min<std::size_t>(ppm.size(), 64));
    std::istringstream in(header);
    std::string magic;
    int max = 0;
    Rendering r;
    in >> magic >> r.width >> r.height >> max;
    if (magic != "P6" || max != 255) throw std::runtime_error("unexpected rendering " + magic);
    // The stream stops right after the maximum value, and exactly one whitespace byte separates it
    // from the samples. With "P6\n20 10\n255\n" it stands at 12, so the samples start at 13.
    std::size_t start = std::size_t(in.tellg()) + 1;
    r.rgb.assign(ppm.begin() + std::ptrdiff_t(start), ppm.end());
    return r;
}
}  // namespace

Rendering render_page(const std::filesystem::path& pdf, int page, const std::string& password) {
    std::filesystem::path prefix = pdf.parent_path() / "rendered";
    // First and last page are the same, and -singlefile keeps the page number out of the file
    // name, so the result is the prefix plus ".ppm".
    std::vector<std::string> argv = {
        "pdftoppm",           "-r",         "72", "-f", std::to_string(page), "-l",
        std::to_string(page), "-singlefile"};
    if (!password.empty()) argv.insert(argv.end(), {"-upw", password});
    argv.insert(argv.end(), {pdf.string(), prefix.string()});
    CommandResult run = run_command(argv);
    if (run.exit_code != 0) throw std::runtime_error("pdftoppm failed: " + run.output);
    return read_ppm(prefix.string() + ".ppm");
}

Rendering render_page_with_mupdf(const std::filesystem::path& pdf, int page) {
    std::filesystem::path out = pdf.parent_path() / "rendered-mupdf.ppm";
    CommandResult run = run_command({"mutool", "draw", "-q", "-r", "72", "-o", out.string(),
                                     pdf.string(), std::to_string(page)});
    if (run.exit_code != 0) throw std::runtime_error("mutool draw failed: " + run.output);
    return read_ppm(out);
}

}  // namespace vyk
