#pragma once
// The object names of the list window and its controls: the window sets them,
// its tests find the controls by them. They are the window's designed control
// names (List1 is the list), so each behaviour can be found by its name.
namespace mimosa::list::ids {

inline constexpr const char* Window = "BukkenList";

inline constexpr const char* Options[] = {"Option1(0)", "Option1(1)", "Option1(2)"};
inline constexpr const char* List = "List1";
inline constexpr const char* ButtonPanel = "Picture1";
inline constexpr const char* Progress = "Panel3D1";
inline constexpr const char* TopLine = "Line2";
inline constexpr const char* MiddleLine = "Line1";

inline constexpr const char* MarkAll = "Command3D7";      // 全選択
inline constexpr const char* ClearMarks = "Command3D8";   // 全解除
inline constexpr const char* InvertMarks = "Command3D9";  // 反転
inline constexpr const char* Export = "Command3D5";       // 外部出力
inline constexpr const char* Html = "Command3D6";         // HTML作成
inline constexpr const char* PrintMarked = "Command3D10"; // 一括印刷
inline constexpr const char* Edit = "Command3D1";         // 修正
inline constexpr const char* Add = "Command3D2";          // 追加
inline constexpr const char* Delete = "Command3D3";       // 削除
inline constexpr const char* Back = "Command3D4";         // 戻る
inline constexpr const char* StopRun = "Command3D11";     // 中止, on the progress panel

// The menu bar above the controls, and the area that holds them.
inline constexpr const char* MenuBar = "MenuBar";
inline constexpr const char* ListArea = "ListArea";
inline constexpr const char* FileMenu = "FileMenu";     // ファイル
inline constexpr const char* CsvImport = "CsvImport";   // CSV取込
inline constexpr const char* CsvExport = "CsvExport";   // CSV書出
inline constexpr const char* SearchMenu = "SearchMenu"; // 検索
inline constexpr const char* Find = "Find";             // 検索…
inline constexpr const char* FindNext = "FindNext";     // 次を検索

// The file dialogs of CSV書出, CSV取込 and the import report.
inline constexpr const char* FileDialog = "CsvFileDialog";

// The 検索 dialog.
inline constexpr const char* SearchDialog = "SearchDialog";
inline constexpr const char* SearchText = "SearchText";
inline constexpr const char* SearchButton = "SearchButton";

// The CSV取込 dialog.
inline constexpr const char* ImportDialog = "CsvImportDialog";
inline constexpr const char* NewCount = "NewCount";
inline constexpr const char* ExistingCount = "ExistingCount";
inline constexpr const char* ReplaceExisting = "ReplaceExisting";
inline constexpr const char* SkipExisting = "SkipExisting";
inline constexpr const char* RefusedList = "RefusedList";
inline constexpr const char* SaveReport = "SaveReport";

// Either dialog's buttons.
inline constexpr const char* OkButton = "OkButton";
inline constexpr const char* CancelButton = "CancelButton";

} // namespace mimosa::list::ids
