#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#endif

#include "command_registry.h"

namespace {

void printUsage(std::ostream& out) {
    out << "usage: tinterra-tool COMMAND ...\n";
    auto commands = tinterra::tool::commandRegistry();
    std::sort(commands.begin(), commands.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    for (const auto& command : commands) out << command.usage;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // Lines end in "\n" on every system, as scripts and support staff read them.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    if (argc < 2 || std::string(argv[1]) == "help" || std::string(argv[1]) == "--help") {
        printUsage(argc < 2 ? std::cerr : std::cout);
        return argc < 2 ? 2 : 0;
    }
    // A group may register one word ("pix") or two ("content build"); the longer name wins.
    const std::string name = argv[1];
    const std::string twoWords = argc > 2 ? name + " " + argv[2] : std::string();
    for (const auto& command : tinterra::tool::commandRegistry()) {
        if (!twoWords.empty() && command.name == twoWords) {
            return command.run(std::vector<std::string>(argv + 3, argv + argc));
        }
    }
    for (const auto& command : tinterra::tool::commandRegistry()) {
        if (command.name == name) return command.run(std::vector<std::string>(argv + 2, argv + argc));
    }
    std::cerr << "tinterra-tool: unknown command \"" << name << "\"\n";
    printUsage(std::cerr);
    return 2;
}
