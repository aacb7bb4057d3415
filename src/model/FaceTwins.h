#pragma once
// Which installed face the program draws a face with that is not installed:
// the one place for "the designed face, else its metric twin". Face names are
// UTF-8 family names; whether a face is installed is for the caller to ask.
#include <string_view>

namespace mimosa::model {

// The faces the cards and windows were designed for.
inline constexpr std::string_view DesignedGothic = "ＭＳ ゴシック";
inline constexpr std::string_view DesignedMincho = "ＭＳ 明朝";

// Their metric twins, which every installation of the program has.
inline constexpr std::string_view GothicTwin = "IPAゴシック";
inline constexpr std::string_view MinchoTwin = "IPA明朝";
inline constexpr std::string_view PGothicTwin = "IPA Pゴシック";
inline constexpr std::string_view PMinchoTwin = "IPA P明朝";

// The metric twin of a designed face (ＭＳ ゴシック, ＭＳ 明朝, ＭＳ Ｐゴシック,
// ＭＳ Ｐ明朝, by their Japanese or Latin names), which the program draws in
// its place where it is not installed; empty for any other face.
std::string_view MetricTwinOf(std::string_view face);

} // namespace mimosa::model
