// The property data file reader on any bytes: no crash, every live slot is
// handed on once in order, and what it reads writes a file that reads back
// whole to the same records.
#include "model/AppState.h"
#include "model/PropertyFile.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace mimosa::model;
    static std::vector<BukkenRecord> slots(MaxRecords);
    static std::vector<BukkenRecord> again(MaxRecords);
    std::string_view bytes(reinterpret_cast<const char*>(data), size);

    int next = 0;
    PropertyLoad load = ParsePropertyRecords(bytes, slots, [&](int slot) {
        if (slot != next++)
            std::abort();
    });
    if (load.count != next || load.count < 0 || load.count > MaxRecords)
        std::abort();
    for (int i = 0; i < load.count; ++i)
        if (slots[i].Code.size() != CodeLength || IsBlankCode(slots[i].Code))
            std::abort();

    const std::string once = SerializePropertyData(slots, load.count);
    PropertyLoad back = ParsePropertyRecords(once, again, nullptr);
    if (back.count != load.count || !back.complete)
        std::abort();
    if (SerializePropertyData(again, back.count) != once)
        std::abort();
    return 0;
}
