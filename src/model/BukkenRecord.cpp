/*
 * Fits, tests and compares property codes, and makes the sample record. FitCode cuts where CodeCut
 * says and pads with spaces; SameCode compares two fitted codes, so missing padding and anything
 * past the cut make no difference. Lengths are counted in CP932 bytes, not characters.
 */
#include "model/BukkenRecord.h"

#include "model/AppState.h"
#include "model/Cp932.h"
#include "model/TextRules.h"

namespace mimosa::model {

std::size_t CodeCut(std::string_view code) {
    std::size_t end = 0;
    while (end < code.size()) {
        const std::size_t next = end + cp932::charLength(code, end);
        // Five ASCII letters and a double-byte character would reach 7, so the cut stays at 5 and
        // FitCode adds one space.
        if (next > CodeLength)
            break;
        end = next;
    }
    return end;
}

std::string FitCode(std::string_view code) {
    std::string out(code.substr(0, CodeCut(code)));
    out.resize(CodeLength, ' ');
    return out;
}

bool IsBlankCode(std::string_view code) {
    // An empty code counts as blank too.
    return code.find_first_not_of(' ') == std::string_view::npos;
}

bool SameCode(std::string_view a, std::string_view b) {
    return LowerCaseLatin(FitCode(a)) == LowerCaseLatin(FitCode(b));
}

std::string NameAndRoom(const BukkenRecord& r) {
    return std::string(TrimTrailingSpaces(r.BuildingName)) + " " +
           std::string(TrimTrailingSpaces(r.RoomNo));
}

BukkenRecord SampleRecord() {
    auto sj = [](const char* utf8) { return cp932::fromUtf8(utf8); };
    const std::string nl = NewLine;
    const std::string para = ParaBreak;
    BukkenRecord r;
    r.Reserved = 0;
    r.Kind = 1;
    // Six spaces are a blank code, so SlotWithCode passes over a copy of this record until it gets
    // a code.
    r.Code = "      ";
    r.RoomNo = "102";
    r.BuildingName = sj("サンプルマンション");
    r.Layout = "2LDK";
    r.Rent = 50000;
    r.DepositMonths = 2;
    r.KeyMoneyMonths = 1;
    r.FeeKind = 1;
    r.FeeAmount = 2000;
    r.ParkingKind = 1;
    r.ParkingFee = 8000;
    r.RailLine = sj("相鉄");
    r.Station = sj("鶴ヶ峰");
    r.WalkMinutes = 5;
    r.BusStop = sj("白根高校前");
    r.BusMinutes = 10;
    r.Address = sj("横浜市旭区") + nl + sj("上白根９－９９");
    r.Facilities = sj("鉄筋コンクリート") + nl + sj("４階建") + para + sj("６畳、4.5帖、台所") + nl;
    r.Remarks = sj("日当たり良好") + para + sj("駐車場は敷地内") + nl;
    return r;
}

} // namespace mimosa::model
