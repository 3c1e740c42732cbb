/*
 * Writes the man page's option entries and the sample configuration from the same table the
 * options are read with, so a new row shows up in both. The man page is a template with one marked
 * line replaced; the sample is built whole, its prose wrapped into comment lines and each key
 * commented out.
 */
#include "game/program/OptionDocs.h"

#include "game/program/OptionTable.h"

#include <sstream>

namespace game {

namespace {

constexpr const char* kOptionsMark = "@OPTIONS@";
constexpr size_t kCommentWidth = 100;

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // The search goes on behind the text just put in. The replacement for "-" holds a "-" itself,
    // so searching from the same place again would never end.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// troff's minus sign, as options are written.
std::string troffOption(const std::string& text) {
    return replaced(text, "-", "\\-");
}

// The entry's head: the name in bold and its values in italics; a size's "x" stays bold.
std::string manHead(const OptionRow& row) {
    std::string name = troffOption(std::string("--") + row.name);
    std::string values = row.valueNames;
    if (values.empty())
        return ".B " + name;
    if (row.value == OptionValue::Size) {
        // .BI sets its arguments in bold and italics by turns, so "WxH" is split into three: .BI
        // \-\-window " W" x H. A Size row's valueNames must therefore hold an "x".
        size_t x = values.find('x');
        return ".BI " + name + " \" " + values.substr(0, x) + "\" x " + values.substr(x + 1);
    }
    return ".BI " + name + " \" " + values + "\"";
}

std::string manOptions() {
    std::string text;
    // In the prose only double hyphens, those before option names, are escaped; single ones stay
    // hyphens.
    for (const OptionRow& row : programOptionTable())
        text += ".TP\n" + manHead(row) + "\n" + replaced(row.manual, "--", "\\-\\-") + "\n";
    return text;
}

// `text` as comment lines of at most kCommentWidth characters.
std::string commented(const std::string& text) {
    std::istringstream words(text);
    std::string out, line = "#";
    for (std::string word; words >> word;) {
        // The 1 is for the space before the word. Words are never broken, so one of more than 98
        // characters makes a line over the limit.
        if (line.size() + 1 + word.size() > kCommentWidth) {
            out += line + "\n";
            line = "#";
        }
        line += " " + word;
    }
    return out + line + "\n";
}

} // namespace

std::string manPageFrom(const std::string& manTemplate) {
    // The newline belongs to the mark, so that the whole line goes and no blank one is left. A
    // template without the mark comes back unchanged.
    std::string mark = std::string(kOptionsMark) + "\n";
    size_t at = manTemplate.find(mark);
    if (at == std::string::npos)
        return manTemplate;
    return manTemplate.substr(0, at) + manOptions() + manTemplate.substr(at + mark.size());
}

std::string sampleConfiguration() {
    std::string text =
        commented("lollyvale.conf: options for every Lollyvale window on this machine, such as kiosk mode "
                  "for a classroom or a window of its own size.") +
        "#\n" +
        commented(
            "This is the system's file, /etc/lollyvale/lollyvale.conf. A user's own file, "
            "$XDG_CONFIG_HOME/lollyvale/lollyvale.conf (or ~/.config/lollyvale/lollyvale.conf), is read "
            "after it and overrides it; the command line overrides both.") +
        "#\n" +
        commented("Each line is `key = value` for the command line's `--key value`. A switch is a bare `key` "
                  "or `key = true`; `key = false` turns off a switch an earlier file turned on. `#` starts a "
                  "comment. A line that does not read as an option is named when the game starts, and "
                  "skipped.") +
        "#\n" +
        commented("Every key is below, commented out: take away the `#` before a line, and put a real value "
                  "in the place of the capitals, to use it. Runs without a window read no configuration "
                  "file, so the options only they take are not here.");
    for (const OptionRow& row : programOptionTable()) {
        if (row.reach != OptionReach::Anywhere)
            continue;
        // A switch is shown as "#kiosk = true", ready once the "#" is gone; an option with a value
        // shows its placeholder, as in "#window = WxH". No space follows this "#", which tells
        // keys from the prose.
        std::string value = row.value == OptionValue::None ? "true" : row.valueNames;
        text += "\n" + commented(row.manual) + "#" + row.name + " = " + value + "\n";
    }
    return text;
}

} // namespace game
