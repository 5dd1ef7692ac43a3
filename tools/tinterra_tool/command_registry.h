#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tinterra::tool {

// A sub-command group, named by one word ("pix") or two ("content build"): receives the
// arguments after its name and returns the exit status.
using Command = std::function<int(const std::vector<std::string>& args)>;

struct CommandInfo {
    std::string name;
    std::string usage;  // one or more lines shown by `tinterra-tool help`
    Command run;
};

std::vector<CommandInfo>& commandRegistry();

// Registers a group from a static object in its own .cpp file, so that adding a group
// touches nothing else.
struct CommandRegistrar {
    CommandRegistrar(std::string name, std::string usage, Command run);
};

}  // namespace tinterra::tool
