/*
 * Holds the program's one state object, looks up codes in its list, and fills its settings with
 * factory values. The file paths are plain joins onto AppPath, so AppPath must be set, with its
 * trailing slash, before they are asked for. InitDefaults needs it too, for the export folder, and
 * runs its hooks before it changes a setting.
 */
#include "model/AppState.h"

#include "model/Cp932.h"
#include "model/FaceTwins.h"
#include "model/Hooks.h"

#include <algorithm>

namespace mimosa::model {

AppState& State() {
    static AppState state;
    return state;
}

void ResetState() {
    // Assigns into the same object, so references from State() stay valid, while pointers to its
    // old records do not.
    State() = AppState{};
}

int SlotWithCode(const AppState& state, std::string_view code, int except) {
    // Should RecordCount exceed the list, say 5 with 3 records, only the 3 are looked at; a count
    // of 0 gives -1.
    const int count = std::min<int>(state.RecordCount, static_cast<int>(state.PropertyList.size()));
    for (int i = 0; i < count; ++i) {
        const std::string& other = state.PropertyList[static_cast<std::size_t>(i)].Code;
        if (i != except && !IsBlankCode(other) && SameCode(other, code))
            return i;
    }
    return -1;
}

std::string WithTrailingSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

std::string SettingsFilePath() {
    return State().AppPath + AppBaseName + ".INI";
}

std::string PropertyFilePath() {
    return State().AppPath + PropertyFileName;
}

namespace {

// The faces the cards were designed for, or their metric twins where those
// are not installed.
std::string defaultFace(std::string_view designed) {
    std::string face = cp932::fromUtf8(designed);
    // With no hook to ask, the designed face is kept.
    const auto& installed = GetHooks().faceInstalled;
    if (installed && !installed(face))
        return cp932::fromUtf8(MetricTwinOf(designed));
    return face;
}

} // namespace

void InitDefaults() {
    Hooks& hooks = GetHooks();
    if (hooks.playSound)
        hooks.playSound("CANT.WAV");
    if (hooks.notice)
        hooks.notice("データを初期化します");

    // Written in place: a setting not assigned below keeps its value.
    Settings& s = State().settings;
    s.SoundOn = 1;
    s.CompanyName = cp932::fromUtf8("ＬＵＰＩＮＯ不動産");
    s.PrintScale = 1.0f;
    s.TopMargin = 0;
    s.LeftMargin = 0;
    const std::string gothic = defaultFace(DesignedGothic);
    const std::string mincho = defaultFace(DesignedMincho);
    s.FontNames = {gothic, gothic, mincho, gothic, mincho};
    s.FontItalic = {0, 0, -1, 0, 0};
    for (int kind = 0; kind < KindCount; ++kind)
        s.BackgroundFiles[std::size_t(kind)] = DefaultBackgroundFiles[std::size_t(kind)];
    s.ExportPath = cp932::fromUtf8(State().AppPath);
    s.DefaultRecord = SampleRecord();
    s.ContactMailAddress.clear();
    SetDefaultPageTexts(s);
}

void SetDefaultPageTexts(Settings& s) {
    s.PageTitle = cp932::fromUtf8(DefaultPageTitle);
    s.TransactionType = cp932::fromUtf8(DefaultTransactionType);
}

} // namespace mimosa::model
