// Writes the texts made from the program's table of options, at build time:
//   lollyvale-option-docs man TEMPLATE OUTPUT   the man page
//   lollyvale-option-docs conf OUTPUT           the sample configuration file
#include "game/program/OptionDocs.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    text = all.str();
    return static_cast<bool>(in);
}

bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::trunc);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    std::string what = argc > 1 ? argv[1] : "";
    std::string text;
    if (what == "man" && argc == 4) {
        if (!readFile(argv[2], text)) {
            std::fprintf(stderr, "lollyvale-option-docs: cannot read %s\n", argv[2]);
            return 1;
        }
        text = game::manPageFrom(text);
    } else if (what == "conf" && argc == 3) {
        text = game::sampleConfiguration();
    } else {
        std::fprintf(stderr, "usage: lollyvale-option-docs man TEMPLATE OUTPUT | conf OUTPUT\n");
        return 2;
    }
    const char* output = argv[argc - 1];
    if (!writeFile(output, text)) {
        std::fprintf(stderr, "lollyvale-option-docs: cannot write %s\n", output);
        return 1;
    }
    return 0;
}
