#pragma once
class QWidget;

namespace mimosa::settings {

// Opens the settings dialog "システム設定" modally.
void ShowSettingDialog(QWidget* parent);

} // namespace mimosa::settings
