// libFuzzer target for "state.json": any bytes must either be refused as damage (one of the
// game's errors) or give sections that the game can write and read back unchanged.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_common.h"
#include "platform/errors.h"
#include "state/saved_state.h"

using namespace tinterra;
using fuzzing::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Json sections;
    try {
        sections = decodeSavedSections(bytes);
    } catch (const Error&) {
        return 0;
    }
    require(sections.is_object());
    // What the first write of the run does with them: the whole save as compact text.
    const std::string written = "{\"version\":1,\"sections\":" + sections.dump() + "}";
    const Json reread = decodeSavedSections(QByteArray::fromStdString(written));
    require(reread.dump() == sections.dump());
    return 0;
}
