#pragma once
// What the core asks of the platform. The UI installs the real ones at start;
// tests install their own.
#include <functional>
#include <string>
#include <string_view>

namespace mimosa::model {

struct Hooks {
    // An OK message box with the application title; text in UTF-8.
    std::function<void(std::string_view utf8Text)> notice;
    // PlaySoundFile: a bare file name in the application folder.
    std::function<void(std::string_view fileName)> playSound;
    // Whether an installed font carries this face name (CP932 bytes).
    std::function<bool(std::string_view cp932Face)> faceInstalled;
};

Hooks& GetHooks();

} // namespace mimosa::model
