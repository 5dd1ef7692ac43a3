#pragma once

#include <QObject>
#include <memory>
#include <string>

#include "platform/state_container.h"
#include "state/app_storage.h"
#include "state/progress_state.h"

namespace tinterra {

// The state of `state` on day `today`: the day counters of another day start again
// (paintedToday 0) and a streak whose last daily finish is older than yesterday is broken.
ProgressState rolloverProgress(const ProgressState& state, const std::string& today);

// Owns the player's progress for one day: reads it from the save's "progress" section, applies
// every change and puts each new state into that section (the storage writes it in the
// background; a failed write shows in the storage's status and leaves this state as it is).
class ProgressStore : public QObject {
    Q_OBJECT

public:
    static constexpr const char* sectionName = "progress";

    // Builds the state of day `today` from the save.
    ProgressStore(std::shared_ptr<AppStorage> storage, std::string today);

    const ProgressState& state() const { return current; }

    // Stores the record of a picture being painted; its finish history is kept from the stored
    // record, and it becomes the last entry and the last played picture.
    void save(const std::string& id, const PictureProgress& progress);
    // Records a completed picture with its star rating (1 to 3): best and last results, the
    // finish count, today's count and, for the daily picture, the streak and the bonus star.
    // The same run (same run id) is recorded once. ArgumentError "Only complete pictures can be
    // recorded" for an incomplete record or a rating outside 1 to 3.
    void recordFinish(const std::string& id, const PictureProgress& progress, bool daily, int stars,
                      const std::string& today);
    // Clears a picture's current run so it can be painted again; its history stays.
    void resetForReplay(const std::string& id);
    // Drops a picture's record with its history (the picture itself is gone).
    void forget(const std::string& id);

    QCoro::Task<void> flush();

signals:
    void changed();

private:
    void set(ProgressState next);

    std::shared_ptr<AppStorage> storage;
    ProgressState current;
};

// The ProgressStore of the open save and the current day; rebuilt from the save when the day
// key moves on. Watchers are told after every change of its state.
extern const Provider<std::shared_ptr<ProgressStore>> progressProvider;

}  // namespace tinterra
