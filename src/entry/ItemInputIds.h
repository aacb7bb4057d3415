#pragma once
// The object names of the entry form and its controls: the form sets them,
// its tests find the controls by them. They are the form's designed control
// names (Text17 is the code box), so each behaviour can be found by its name.
namespace mimosa::entry::ids {

inline constexpr const char* Window = "ItemInput";

inline constexpr const char* Code = "Text17";
inline constexpr const char* Kind = "Combo1";
inline constexpr const char* BuildingName = "Text1";
inline constexpr const char* RoomNo = "Text2";
inline constexpr const char* Layout = "Text3";
inline constexpr const char* Rent = "Text4";
inline constexpr const char* DepositMonths = "Text6";
inline constexpr const char* KeyMoneyMonths = "Text7";
inline constexpr const char* FeeKind = "Combo2";
inline constexpr const char* FeeAmount = "Text5";
inline constexpr const char* ParkingKind = "Combo3";
inline constexpr const char* ParkingFee = "Text8";
inline constexpr const char* RailLine = "Text9";
inline constexpr const char* Station = "Text10";
inline constexpr const char* BusStop = "Text15";
inline constexpr const char* BusMinutes = "Text16";
inline constexpr const char* WalkMinutes = "Text11";
inline constexpr const char* Address = "Text12";
inline constexpr const char* Facilities = "Text14";
inline constexpr const char* Remarks = "Text13";

inline constexpr const char* RecallDefault = "Command3D1";   // ﾃﾞﾌｫﾙﾄ呼出
inline constexpr const char* RegisterDefault = "Command3D2"; // ﾃﾞﾌｫﾙﾄ登録
inline constexpr const char* Preview = "Command1";           // ｲﾒｰｼﾞ表示
inline constexpr const char* Print = "Command2";             // 印刷
inline constexpr const char* Cancel = "Command3";            // ｷｬﾝｾﾙ
inline constexpr const char* Save = "Command3D3";            // 登録

} // namespace mimosa::entry::ids
