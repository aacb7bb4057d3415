#pragma once
// One rental property. Field order is the order of every file that stores it.
// Texts are CP932 bytes, exactly as stored.
#include <cstdint>
#include <string>
#include <string_view>

namespace mimosa::model {

inline constexpr std::size_t CodeLength = 6;

// How many bytes of code fit in six without splitting a double-byte
// character.
std::size_t CodeCut(std::string_view code);

// Cuts a code to at most six bytes at a whole character and fills it with
// spaces up to six.
std::string FitCode(std::string_view code);

// True when the code holds only spaces (a deleted slot).
bool IsBlankCode(std::string_view code);

// Two codes that name the same property: equal once fitted to six bytes,
// ASCII letters compared without their case (the web page shows the code in
// upper case and names its photo in lower case).
bool SameCode(std::string_view a, std::string_view b);

struct BukkenRecord {
    std::int16_t Reserved = 0;
    std::int16_t Kind = 0;       // 0 アパート, 1 マンション, 2 貸家
    std::string Code = "      "; // always six bytes
    std::string RoomNo;
    std::string BuildingName;
    std::string Layout;
    std::int32_t Rent = 0;
    float DepositMonths = 0;
    float KeyMoneyMonths = 0;
    std::int16_t FeeKind = 0; // 0 なし, 1 共益費, 2 管理費
    std::int32_t FeeAmount = 0;
    std::int16_t ParkingKind = 0; // 0 なし, 1 敷地内, 2 近隣
    std::int32_t ParkingFee = 0;
    std::string RailLine;
    std::string Station;
    std::int16_t WalkMinutes = 0;
    std::string BusStop;
    std::int16_t BusMinutes = 0;
    std::string Address;
    std::string Facilities;
    std::string Remarks;

    bool operator==(const BukkenRecord&) const = default;
};

// Calls item(field, isCode) for the 21 fields in the order every file stores
// them, so the writers and readers cannot drift apart.
template <class Record, class Item> void ForEachRecordField(Record& r, Item&& item) {
    item(r.Reserved, false);
    item(r.Kind, false);
    item(r.Code, true);
    item(r.RoomNo, false);
    item(r.BuildingName, false);
    item(r.Layout, false);
    item(r.Rent, false);
    item(r.DepositMonths, false);
    item(r.KeyMoneyMonths, false);
    item(r.FeeKind, false);
    item(r.FeeAmount, false);
    item(r.ParkingKind, false);
    item(r.ParkingFee, false);
    item(r.RailLine, false);
    item(r.Station, false);
    item(r.WalkMinutes, false);
    item(r.BusStop, false);
    item(r.BusMinutes, false);
    item(r.Address, false);
    item(r.Facilities, false);
    item(r.Remarks, false);
}

// How messages name a property: the building name and the room number,
// each without trailing spaces, with one space between (CP932).
std::string NameAndRoom(const BukkenRecord& r);

// The sample property that new entries start from on a first start.
BukkenRecord SampleRecord();

} // namespace mimosa::model
