#include "settings/SettingsDialogHost.h"

namespace mimosa::settings {

void ShowSettingDialog(QWidget*) {}

} // namespace mimosa::settings
