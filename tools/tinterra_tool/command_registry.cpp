/*
 * Collects sub-command groups in one function-local list, so registrar objects in other files can
 * append whatever their initialisation order.
 */
#include "command_registry.h"

#include <utility>

namespace tinterra::tool {

std::vector<CommandInfo>& commandRegistry() {
    static std::vector<CommandInfo> registry;
    return registry;
}

CommandRegistrar::CommandRegistrar(std::string name, std::string usage, Command run) {
    commandRegistry().push_back({std::move(name), std::move(usage), std::move(run)});
}

}  // namespace tinterra::tool
