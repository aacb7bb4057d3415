#pragma once
// The object names of the main window and its controls: the window sets them,
// its tests find the controls by them. They are the window's designed control
// names (Command3D1 is 終了), so each behaviour can be found by its name.
namespace mimosa::app::ids {

inline constexpr const char* Window = "MainWindow";

inline constexpr const char* Panel = "Panel3D1";
inline constexpr const char* ItemInput = "Command1";    // 項目入力＆印刷
inline constexpr const char* PrinterSetup = "Command4"; // プリンタ設定
inline constexpr const char* Settings = "Command3D2";   // システム設定
inline constexpr const char* Help = "Command3D3";       // 説明
inline constexpr const char* Quit = "Command3D1";       // 終了
inline constexpr const char* Image = "Image1";          // the picture that opens the about box
inline constexpr const char* Address = "Label1";
inline constexpr const char* PrinterDialog = "CMDialog1";

} // namespace mimosa::app::ids
