// The redaction of one long text, as a support request or the log meets a long stored text, log line
// or packet: texts of 10 KB, 100 KB and 1 MB, each figure with its time per byte, so a time that grows
// faster than the text shows at once. Two kinds of text: hyphen-joined words (a run of key characters
// with a word start every few letters, the worst case of a key pattern that backtracks), and a mix of
// what the rules remove (credentials after their keys, RF codes in every form, JSON written into JSON)
// among plain words.

#include "utils/redaction.h"

#include <benchmark/benchmark.h>

#include <QString>

namespace detail_bench_redaction {

// `size` characters of hyphen-joined words, then a separator (without one no key rule has anything
// to look for).
QString hyphenWords(qsizetype size) {
    static const char* words[] = {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel"};
    QString text;
    text.reserve(size + 16);
    for (int i = 0; text.size() < size; ++i) {
        if (i > 0) text += QLatin1Char('-');
        text += QLatin1String(words[i % 8]);
    }
    text.truncate(size - 5);
    text += QStringLiteral(": end");
    return text;
}

// `size` characters of a log-like text holding something to remove in nearly every line.
QString mixedText(qsizetype size) {
    static const char* lines[] = {
        "sent sw.set to M1 token=abcdef0123456789 rf: 0x1f2e and password=\"hunter2\"\n",
        R"(result={"params":{"rfs":[{"c":"  91000010","n":"Gate"}],"ifs":[{"t":60,"rfCode":-7345901}]}})"
        "\n",
        R"(note {\"sss\":[{\"t\":1,\"c\":\"+0x56C98D\"}],\"wp\":\"WIFIKEY\"} Authorization: Bearer eyJhbGciOi.abc.def)"
        "\n",
        "the pump stopped at 12:30, pressure ok, code=403 after retry; claim_code: CLAIM-7Q2W\n",
        "plain words about a garden controller that waters the lawn at night and reports its state\n",
    };
    QString text;
    text.reserve(size + 256);
    for (int i = 0; text.size() < size; ++i) text += QString::fromUtf8(lines[i % 5]);
    text.truncate(size);
    return text;
}

template <QString (*Make)(qsizetype), QString (*Redact)(const QString&)>
void redactLongText(benchmark::State& state) {
    const QString text = Make(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(Redact(text));
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

QString supportRules(const QString& text) { return Redaction::sanitizeSupportText(text); }
QString logRules(const QString& text) { return Redaction::sanitizeLogText(text); }

void SupportTextHyphenWords(benchmark::State& state) { redactLongText<hyphenWords, supportRules>(state); }
void SupportTextMixed(benchmark::State& state) { redactLongText<mixedText, supportRules>(state); }
void LogTextHyphenWords(benchmark::State& state) { redactLongText<hyphenWords, logRules>(state); }
void LogTextMixed(benchmark::State& state) { redactLongText<mixedText, logRules>(state); }

}  // namespace detail_bench_redaction

#define REDACTION_SIZES ->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime()->Complexity(benchmark::oN)
BENCHMARK(detail_bench_redaction::SupportTextHyphenWords) REDACTION_SIZES;
BENCHMARK(detail_bench_redaction::SupportTextMixed) REDACTION_SIZES;
BENCHMARK(detail_bench_redaction::LogTextHyphenWords) REDACTION_SIZES;
BENCHMARK(detail_bench_redaction::LogTextMixed) REDACTION_SIZES;
