/*
 * Builds the three game paths from one folder with backslash separators, leaving the arguments
 * empty.
 */
#include "project.h"

Project Project::inDataFolder(const std::string& dataFolder) {
    Project project;
    project.assetsPath = dataFolder + "\\assets";
    project.icuDataPath = dataFolder + "\\icudtl.dat";
    project.appLibraryPath = dataFolder + "\\app.so";
    return project;
}
