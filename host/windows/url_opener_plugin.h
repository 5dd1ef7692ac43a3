#pragma once

#include "engine_library.h"

// The plugin that opens the web pages the game links to (the privacy policy) in the user's
// browser, registered under its own name.
inline constexpr char urlOpenerPluginName[] = "UrlOpenerPlugin";

void registerUrlOpenerPlugin(const EngineLibrary& library, TinterraPluginRegistrar* registrar);
