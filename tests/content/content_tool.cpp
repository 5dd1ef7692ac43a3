/*
 * Starts tinterra-tool from TINTERRA_BIN_DIR with stdout and stderr merged into one text, waits up
 * to 60 seconds, and reads the repository root from TINTERRA_SOURCE_DIR.
 */
#include "content_tool.h"

#include <QProcess>

namespace tinterra::testing {

ToolRun runTool(const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(qEnvironmentVariable("TINTERRA_BIN_DIR") + "/tinterra-tool", arguments);
    ToolRun run;
    if (!process.waitForFinished(60'000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // A crash gives -1, the same value as a timeout.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAll());
    return run;
}

QString sourceDir() {
    return qEnvironmentVariable("TINTERRA_SOURCE_DIR");
}

}  // namespace tinterra::testing
