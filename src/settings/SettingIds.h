#pragma once
// The object names of the settings dialog and its controls: the dialog sets
// them, its tests find the controls by them. They are the dialog's designed
// control names (Text1 is the magnification), so each behaviour can be found
// by its name.
namespace mimosa::settings::ids {

inline constexpr const char* Window = "Setting";

// One per font group and one per kind of property.
inline constexpr const char* FontBoxes[] = {"Combo1_0", "Combo1_1", "Combo1_2", "Combo1_3",
                                            "Combo1_4"};
inline constexpr const char* ItalicBoxes[] = {"Check3D1_0", "Check3D1_1", "Check3D1_2",
                                              "Check3D1_3", "Check3D1_4"};
inline constexpr const char* BackgroundBoxes[] = {"Combo2_0", "Combo2_1", "Combo2_2"};

inline constexpr const char* Scale = "Text1";
inline constexpr const char* TopMargin = "Text2";
inline constexpr const char* LeftMargin = "Text3";
inline constexpr const char* CompanyName = "Text4";
inline constexpr const char* ExportPath = "Text5";
inline constexpr const char* MailAddress = "Text6";
inline constexpr const char* PageTitle = "Text7";       // ページ題名
inline constexpr const char* TransactionType = "Text8"; // 取引態様

inline constexpr const char* Ok = "Command3D1";
inline constexpr const char* Cancel = "Command3D2";
inline constexpr const char* Preview = "Panel3D1";
inline constexpr const char* PreviewImage = "Image1";
inline constexpr const char* Lines[] = {"Line1", "Line2", "Line3", "Line4"};

} // namespace mimosa::settings::ids
