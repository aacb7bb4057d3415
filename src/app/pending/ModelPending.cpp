// Stand-ins for the settings file until the model provides it; weak, so the
// real definitions win as soon as they exist.
#include "model/AppState.h"
#include "model/SettingsFile.h"

namespace mimosa::model {

__attribute__((weak)) void LoadSettings() {
    InitDefaults();
}

__attribute__((weak)) WriteResult SaveSettings() {
    return WriteResult{};
}

} // namespace mimosa::model
