#pragma once
// The object names of the PDF page setup and its controls: the window sets
// them, its tests find the controls by them.
namespace mimosa::card::page_ids {

inline constexpr const char* Window = "PdfPageSetup";

inline constexpr const char* Note = "Label1"; // why the cards become PDF files
inline constexpr const char* Paper = "PaperSize";
inline constexpr const char* Portrait = "Portrait";
inline constexpr const char* Landscape = "Landscape";
inline constexpr const char* CardSize = "CardSize";
inline constexpr const char* Fit = "Fit"; // whether the card fits the paper
inline constexpr const char* Ok = "Ok";
inline constexpr const char* Cancel = "Cancel";

} // namespace mimosa::card::page_ids
