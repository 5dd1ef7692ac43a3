#pragma once

#include <string>
#include <vector>

// What the host hands the engine: where the game's files are, and the command-line arguments.
struct Project {
    std::string assetsPath;
    std::string icuDataPath;
    std::string appLibraryPath;
    std::vector<std::string> arguments;

    // The game's files inside `dataFolder`, a path relative to the program's folder.
    static Project inDataFolder(const std::string& dataFolder);
};
