#pragma once

// The record that the test's stand-ins keep of what the program did: lines of "key value" in the
// file that TINTERRA_TEST_LOG names, each appended and flushed at once so that nothing is lost
// when the program ends abruptly.

#include <windows.h>

#include <cstdio>
#include <string>

inline std::string environmentValue(const char* name) {
    char value[1024];
    const DWORD length = GetEnvironmentVariableA(name, value, sizeof(value));
    return length > 0 && length < sizeof(value) ? std::string(value, length) : std::string();
}

inline void record(const std::string& key, const std::string& value = {}) {
    const std::string path = environmentValue("TINTERRA_TEST_LOG");
    if (path.empty()) return;
    if (FILE* file = std::fopen(path.c_str(), "ab")) {
        std::fprintf(file, "%s %s\n", key.c_str(), value.c_str());
        std::fclose(file);
    }
}

inline std::string numbers(std::initializer_list<long> values) {
    std::string text;
    for (long value : values) {
        if (!text.empty()) text.push_back(' ');
        text += std::to_string(value);
    }
    return text;
}
