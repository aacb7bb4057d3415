#pragma once
// Saving as the user works: every change reaches the disk before the window
// that made it takes input again.
namespace mimosa::ui {

// The one save after a change of the property list: 登録 of an add or an
// edit and 削除 in the list window, and the ＯＫ of an import into the list.
// Writes BUKKEN.DAT at once, atomically. When it fails, the list stays in
// memory as it is, the first failure of a run of failures is told at once
// with its reason, and the next change (and the end of the run) tries again.
// True when the file was written.
bool SaveListNow();

// The same for the settings file MMZ01.INI, after システム設定 ＯＫ and
// ﾃﾞﾌｫﾙﾄ登録 (the default property is stored there).
bool SaveSettingsNow();

} // namespace mimosa::ui
