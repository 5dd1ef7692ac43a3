#pragma once

#include <memory>

#include "analytics/analytics_session.h"
#include "analytics/analytics_settings.h"
#include "analytics/file_analytics_preferences.h"
#include "platform/state_container.h"

namespace tinterra {

// The counts settings of this build; tests override them.
extern const Provider<AnalyticsSettings> analyticsSettingsProvider;

// The counts session of the run. It keeps the choice in the file named by the native side only
// when the save lives in files and the endpoint is allowed; otherwise the choice is an in-memory
// "no". Disposing the entry disposes the session.
extern const Provider<std::shared_ptr<AnalyticsSession>> analyticsProvider;

// The choice file in the directory the native side names for it. StateError "Analytics
// preference directory unavailable" for a null or empty answer; a failing call fails with its
// own error.
QCoro::Task<std::shared_ptr<AnalyticsPreferences>> nativeAnalyticsPreferences();

}  // namespace tinterra
