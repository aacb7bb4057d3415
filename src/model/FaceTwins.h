#pragma once
// Which installed face the program draws a face with that is not installed:
// the one place for "the designed face, else its metric twin" and for the
// Latin faces that pictures name. Face names are UTF-8 family names; whether a
// face is installed is for the caller to ask.
#include <span>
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

// The kinds of Latin type a picture's face can fall back to.
enum class LatinStyle { Sans, Serif, Mono };

// The faces to try, best first, for a Latin face that pictures commonly name
// (Arial, Times New Roman, Courier New, Verdana, ...; any case): its metric
// twins where there are any, then the fallbacks of its style. Empty for a
// name not known here.
std::span<const std::string_view> LatinSubstitutes(std::string_view face);

// The fallbacks of a style, best first; the last is an IPA face, so one of
// them is always installed.
std::span<const std::string_view> LatinFallbacks(LatinStyle style);

} // namespace mimosa::model
