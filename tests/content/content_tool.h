#pragma once

#include <QString>
#include <QStringList>

namespace tinterra::testing {

// What one run of tinterra-tool printed and returned.
struct ToolRun {
    int exitCode = -1;
    QString out;
};

// Runs the built tinterra-tool with the arguments; gives up (exit code -1) after 60 seconds.
ToolRun runTool(const QStringList& arguments);

// The repository's root, as CTest passes it.
QString sourceDir();

}  // namespace tinterra::testing
