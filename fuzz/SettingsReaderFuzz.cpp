// The settings file reader on any bytes: no crash, and what it reads writes a
// file that reads back to the same settings.
#include "model/SettingsFile.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace mimosa::model;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Settings s;
    ParseSettings(bytes, s);
    if (s.DefaultRecord.Code.size() != CodeLength)
        std::abort();

    const std::string once = SerializeSettings(s);
    Settings back;
    if (!ParseSettings(once, back))
        std::abort();
    if (SerializeSettings(back) != once)
        std::abort();
    return 0;
}
