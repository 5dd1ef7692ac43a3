#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <chrono>

namespace tinterra {

// Tells when the Library has first been painted. The program around the game waits for it
// (start-up measurements and `TINTERRA_QUIT_AFTER_FIRST_FRAME`), and so does work that would only
// hold up start-up, such as setting up the network for the first content refresh.
class FirstFrameNotifier : public QObject {
    Q_OBJECT

public:
    static FirstFrameNotifier& instance();

    // A launch is under way: `startupSettled()` now waits for the Library's first frame, though
    // never longer than `patience`, so that a launch which never shows the Library (a save that
    // cannot be opened, a window kept hidden) holds nothing back for good.
    void expectFirstFrame(std::chrono::milliseconds patience);

    // Called by the Library after a paint; only the first call is passed on.
    void libraryPainted();
    bool hasLibraryPainted() const { return painted; }

    // Finishes once the first frame is on screen or the patience has run out; at once when no
    // launch is waiting for its frame.
    QCoro::Task<void> startupSettled();

signals:
    void libraryFramePainted();
    void settled();

private:
    void settle();

    bool painted = false;
    bool waiting = false;
};

}  // namespace tinterra
