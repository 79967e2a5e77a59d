/*
 * Supplies the sample texts of the OCR tests, checks recognised words against printed ones and
 * runs outside programs for their output. match_words pairs words by text alone and then asks over
 * about the position, so both kinds of boxes must use the same scale. run_tool does its work on
 * POSIX systems; on Windows it returns the untouched defaults, exit code -1 and no output.
 */
#include "ocr_pages.h"

#include <cmath>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace vyk {

const std::vector<LanguagePage>& language_pages() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<LanguagePage> pages = {
        {"de-DE",
         {"Sehr geehrte Damen und Herren", "wir bedanken uns für Ihre Bestellung vom zwölften März",
          "Die Lieferung der Bücher erfolgt in der nächsten Woche",
          "Bitte überweisen Sie den Betrag innerhalb von vierzehn Tagen",
          "Mit freundlichen Grüßen aus Köln"}},
        {"en-US",
         {"Dear customer", "thank you for your order of the twelfth of March",
          "The books will be delivered during the next week",
          "Please transfer the amount within fourteen days", "Kind regards from London"}},
        {"fr-FR",
         {"Madame Monsieur", "nous vous remercions de votre commande du douze mars",
          "La livraison des livres aura lieu la semaine prochaine",
          "Veuillez régler le montant dans un délai de quatorze jours",
          "Salutations très distinguées depuis Genève"}},
    };
    return pages;
}

TextPage print_a4_page(const std::vector<std::string>& lines, bool colour) {
    // A4 is 210 by 297 mm; at 150 dpi that is 210 / 25.4 * 150, about 1240 pixels, by 1754.
    return print_text_page(1240, 1754, lines, 24, colour);
}

namespace {
// The recognised box's centre lies over the printed word, allowing a quarter of the printed
// size around it, and the heights agree within the printed height.
bool over(const OcrWord& word, const PrintedWord& printed) {
    // For a word printed at x = 0.2 with width 0.1, a centre from 0.175 to 0.325 passes. The
    // height test is strict: a box of no height, or of twice the printed one, fails.
    float cx = word.x + word.w / 2, cy = word.y + word.h / 2;
    float slack_y = printed.h / 4;
    float slack_x = printed.w / 4;
    return cx >= printed.x - slack_x && cx <= printed.x + printed.w + slack_x &&
           cy >= printed.y - slack_y && cy <= printed.y + printed.h + slack_y &&
           std::abs(word.h - printed.h) < printed.h;
}
}  // namespace

WordMatch match_words(const std::vector<PrintedWord>& printed,
                      const std::vector<OcrWord>& recognised) {
    WordMatch match;
    match.printed = printed.size();
    // A recognised word can be paired once. If "the" is printed twice but recognised once, found
    // goes up by one, not two.
    std::vector<bool> used(recognised.size(), false);
    for (const PrintedWord& word : printed) {
        for (std::size_t i = 0; i < recognised.size(); ++i) {
            // The first unused word with the same text is taken wherever it lies, so with repeated
            // words in_place depends on both lists having the same order.
            if (used[i] || recognised[i].text != word.text) continue;
            used[i] = true;
            ++match.found;
            if (over(recognised[i], word)) ++match.in_place;
            break;
        }
    }
    return match;
}

ToolResult run_tool(std::vector<std::string> argv) {
    ToolResult result;
#ifndef _WIN32
    int fds[2];
    if (pipe(fds) != 0) return result;
    pid_t pid = fork();
    if (pid == 0) {
        // The child's standard output becomes the pipe. Both original ends can then be closed, as
        // descriptor 1 keeps the pipe open.
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> args;
        for (std::string& arg : argv)
            args.push_back(arg.data());
        // execvp needs a null pointer after the last argument. The other entries point into argv,
        // which is this function's own copy and stays alive.
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only if the program could not be started. _exit skips the exit handlers and
        // buffered output copied from the test process; 127 is what shells report for a command
        // not found.
        _exit(127);
    }
    // The parent must give up its write end, or read would wait on after the child has finished.
    close(fds[1]);
    char buffer[4096];
    // The output is drained before waitpid: a child that fills the pipe blocks until someone
    // reads, and waiting first would then hang both.
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        result.output.append(buffer, n);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit status and gives -1.
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#else
    static_cast<void>(argv);
#endif
    return result;
}

}  // namespace vyk
