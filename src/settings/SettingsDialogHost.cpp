/*
 * Builds the settings dialog on the stack and blocks until it closes.
 */
#include "settings/SettingsDialogHost.h"

#include "settings/Setting.h"

namespace mimosa::settings {

void ShowSettingDialog(QWidget* parent) {
    Setting dialog(parent);
    dialog.exec();
}

} // namespace mimosa::settings
