#pragma once

#include <Qt>

namespace tinterra {

// Where the app stands towards the player, as screens and stores see it.
enum class AppLifecycleState { resumed, inactive, hidden, paused, detached };

// Qt's application states: active is resumed, inactive stays inactive, hidden (minimised or
// covered) is hidden, suspended is paused.
constexpr AppLifecycleState lifecycleFromQt(Qt::ApplicationState state) {
    switch (state) {
        case Qt::ApplicationActive:
            return AppLifecycleState::resumed;
        case Qt::ApplicationInactive:
            return AppLifecycleState::inactive;
        case Qt::ApplicationHidden:
            return AppLifecycleState::hidden;
        case Qt::ApplicationSuspended:
            return AppLifecycleState::paused;
    }
    return AppLifecycleState::inactive;
}

}  // namespace tinterra
