#pragma once
// The object names of the preview window and its own controls: the window
// sets them, its tests find the controls by them. The card's elements are
// named by the card layout (Label2 is the building name).
namespace mimosa::card::ids {

inline constexpr const char* Window = "PrintImage";
inline constexpr const char* DrawingArea = "Picture1";
inline constexpr const char* Back = "Command3D1"; // 戻る
// Over the card and under it, shown only when the card check found problems.
inline constexpr const char* Outlines = "Outlines";
inline constexpr const char* Problems = "Problems";

} // namespace mimosa::card::ids
