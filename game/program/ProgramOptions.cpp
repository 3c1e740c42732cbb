/*
 * Turns the command line into a ProgramOptions and writes the --help text, both from the rows of
 * the option table. For each argument the row found says how many words follow; they are read and
 * range-checked into a ReadValue, which the row's `set` stores in a local ProgramOptions. Rules
 * between options wait until the last argument, so the order on the command line does not matter
 * to them. The first failure stops the parsing with a message and leaves the caller's options as
 * they were.
 */
#include "game/program/ProgramOptions.h"

#include "game/program/OptionTable.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace game {

namespace {

// "9007199254740993" would be rounded to the even neighbour 2^53 + ..., which lies above this
// limit, so a number a double cannot hold is refused, not changed.
constexpr double kLargestWholeNumber = 9007199254740991.0; // 2^53 - 1, exact in a double
constexpr size_t kHelpColumn = 25;

bool readNumber(const std::string& text, double low, double high, double& out) {
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    double value = std::strtod(text.c_str(), &end);
    // `*end` refuses trailing text ("12s") and words without a number; errno catches overflow,
    // isfinite "inf" and "nan". Both limits are allowed values, and `out` is written only on
    // success.
    if (errno != 0 || !end || *end != '\0' || !std::isfinite(value) || value < low || value > high)
        return false;
    out = value;
    return true;
}

bool readSize(const std::string& text, int& width, int& height) {
    auto x = text.find('x');
    double w = 0, h = 0;
    if (x == std::string::npos || !readNumber(text.substr(0, x), 100, 16384, w) ||
        !readNumber(text.substr(x + 1), 100, 16384, h))
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// Reads the value of `row` from `words` (the one or two after the option); false with the reason.
bool readValue(const OptionRow& row, const std::vector<std::string>& words, ReadValue& out,
               std::string& error) {
    const std::string option = std::string("--") + row.name;
    const std::string& word = words.back();
    out.text = words.front();
    bool good = true;
    std::string wanted;
    switch (row.value) {
    case OptionValue::None:
    case OptionValue::Text:
        break;
    case OptionValue::WholeNumber:
        // "2.5" fails because its floor is 2, while "1e3" passes as 1000.
        good = readNumber(word, 0, kLargestWholeNumber, out.number) && std::floor(out.number) == out.number;
        wanted = "a whole number";
        break;
    case OptionValue::Seconds:
        // readNumber lets its lower limit through, so 0 has to be refused separately.
        good = readNumber(word, 0, 1e7, out.number) && out.number > 0;
        wanted = "a number of seconds above 0";
        break;
    case OptionValue::Size:
        good = readSize(word, out.width, out.height);
        wanted = "a size like 600x800";
        break;
    case OptionValue::FolderAndSeconds:
        good = readNumber(word, 1.0 / 60, 1e6, out.number);
        wanted = "a folder and a number of seconds";
        break;
    }
    // The message quotes the last word: for a folder and seconds that is the number, the only part
    // checked.
    if (!good)
        error = option + " wants " + wanted + ", not '" + word + "'";
    return good;
}

size_t wordsAfter(OptionValue value) {
    switch (value) {
    case OptionValue::None:
        return 0;
    case OptionValue::FolderAndSeconds:
        return 2;
    default:
        return 1;
    }
}

} // namespace

std::string programUsage() {
    std::string text = "Usage: lollyvale [options]\n"
                       "A game for small children in a land of sweets.\n"
                       "\n";
    for (const OptionRow& row : programOptionTable()) {
        std::string head = std::string("  --") + row.name + (*row.valueNames ? " " : "") + row.valueNames;
        // At least two spaces follow the option: an 8-character head is padded to 25, one of 30
        // grows to 32 and pushes its help to the right.
        head.resize(std::max(head.size() + 2, kHelpColumn), ' ');
        text += head;
        for (const char* c = row.help; *c; ++c)
            text += *c == '\n' ? "\n" + std::string(kHelpColumn, ' ') : std::string(1, *c);
        text += '\n';
    }
    return text;
}

bool parseProgramOptions(int argc, const char* const* argv, ProgramOptions& out, std::string& error) {
    ProgramOptions o;
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string headlessOnly; // the first option given that works with --headless alone
    for (size_t i = 0; i < args.size(); ++i) {
        const OptionRow* row = findOption(args[i]);
        if (!row) {
            error = "unknown option '" + args[i] + "' (see --help)";
            return false;
        }
        size_t count = wordsAfter(row->value);
        // With the option at index 0 and one value wanted, a single argument gives 0 + 1 >= 1 and
        // is refused; a switch has count 0 and passes.
        if (i + count >= args.size()) {
            error = std::string("--") + row->name + " needs a value";
            return false;
        }
        std::vector<std::string> words(args.begin() + static_cast<std::ptrdiff_t>(i + 1),
                                       args.begin() + static_cast<std::ptrdiff_t>(i + 1 + count));
        // readValue takes the front and back of `words`, so a switch needs one empty word.
        if (words.empty())
            words.push_back({});
        i += count;
        ReadValue value;
        if (!readValue(*row, words, value, error))
            return false;
        row->set(o, value);
        if (row->reach == OptionReach::HeadlessOnly && headlessOnly.empty())
            headlessOnly = row->name;
    }
    if (!o.recordPath.empty() && !o.replayPath.empty()) {
        error = "--record and --replay cannot be used together";
        return false;
    }
    // Checked after the loop because --headless may come after the option that needs it.
    if (!headlessOnly.empty() && !o.headless) {
        error = "--" + headlessOnly + " works with --headless";
        return false;
    }
    out = o;
    return true;
}

} // namespace game
