#pragma once
// The object names of the problem window and its controls: the window sets
// them, its tests find the controls by them.
namespace mimosa::list::problem_ids {

inline constexpr const char* Window = "ProblemWindow";
inline constexpr const char* Heading = "Heading";
inline constexpr const char* Problems = "Problems";
inline constexpr const char* Question = "Question";
inline constexpr const char* Go = "GoButton";
inline constexpr const char* Back = "BackButton";

} // namespace mimosa::list::problem_ids
