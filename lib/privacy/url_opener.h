#pragma once

#include <QUrl>
#include <functional>

#include "platform/state_container.h"

namespace tinterra {

// Opens a web address outside the app (the user's browser); true when it was opened.
using UrlOpener = std::function<bool(const QUrl&)>;

// The system's URL opener; tests override it.
extern const Provider<UrlOpener> urlOpenerProvider;

// The address of the privacy policy that this build was given; empty when it was given none.
extern const Provider<QString> privacyPolicyAddressProvider;

}  // namespace tinterra
