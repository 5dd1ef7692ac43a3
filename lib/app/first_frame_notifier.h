#pragma once

#include <QObject>

namespace tinterra {

// Tells the program around the game when the Library has first been painted, which start-up
// measurements and `TINTERRA_QUIT_AFTER_FIRST_FRAME` wait for.
class FirstFrameNotifier : public QObject {
    Q_OBJECT

public:
    static FirstFrameNotifier& instance();

    // Called by the Library after a paint; only the first call is passed on.
    void libraryPainted();
    bool hasLibraryPainted() const { return painted; }

signals:
    void libraryFramePainted();

private:
    bool painted = false;
};

}  // namespace tinterra
