// The cost of one translation as the frame pays it: a label looked up anew every frame.

#include <benchmark/benchmark.h>

#include <string>

#include "i18n/language.h"
#include "i18n/translate.h"
#include "i18n/translations.h"
#include "i18n/ui_language.h"

namespace vyk {

namespace {

void translate_with(benchmark::State& state, Language language, std::string_view key) {
    UI_LANGUAGE.store(static_cast<std::uint8_t>(language));
    // A copy, so the lookup compares bytes and not only addresses.
    const std::string label(key);
    for (auto _ : state) {
        benchmark::DoNotOptimize(translate(label));
    }
    UI_LANGUAGE.store(0);
}

// The last row: the longest scan a key of the table can take.
void BM_TranslateLastRowEnglish(benchmark::State& state) {
    translate_with(state, Language::English, TRANSLATIONS.back().german);
}
BENCHMARK(BM_TranslateLastRowEnglish);

void BM_TranslateFirstRowEnglish(benchmark::State& state) {
    translate_with(state, Language::English, TRANSLATIONS.front().german);
}
BENCHMARK(BM_TranslateFirstRowEnglish);

// A text that is no key scans the whole table too.
void BM_TranslateMissingKeyFrench(benchmark::State& state) {
    translate_with(state, Language::French, "Deutsch");
}
BENCHMARK(BM_TranslateMissingKeyFrench);

void BM_TranslateGerman(benchmark::State& state) {
    translate_with(state, Language::German, TRANSLATIONS.back().german);
}
BENCHMARK(BM_TranslateGerman);

void BM_TranslateFormatTwoArguments(benchmark::State& state) {
    UI_LANGUAGE.store(static_cast<std::uint8_t>(Language::French));
    for (auto _ : state) {
        benchmark::DoNotOptimize(translate_format("Seite {} von {}", {"12", "345"}));
    }
    UI_LANGUAGE.store(0);
}
BENCHMARK(BM_TranslateFormatTwoArguments);

}  // namespace

}  // namespace vyk
