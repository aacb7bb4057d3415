/*
 * Gives each model test a reset global state, an empty folder of its own and hooks that log into
 * m_events, and undoes all of it afterwards. AppPath points at that folder, so files the model
 * places under AppPath are the ones path, write and read reach. A derived class that overrides
 * SetUp has to call ModelTest::SetUp first.
 */
#pragma once
// Shared helpers of the model tests: fixtures, scratch folders, hooks.
#include "model/AppState.h"
#include "model/AtomicFile.h"
#include "model/Cp932.h"
#include "model/Hooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace mimosa::test {

// A missing fixture marks the test failed but does not stop it; the caller goes on with an empty
// string.
inline std::string Fixture(const std::string& name) {
    auto bytes = model::ReadWholeFile(std::string(MIMOSA_FIXTURES) + "/model/fixtures/" + name);
    if (!bytes)
        ADD_FAILURE() << "missing fixture " << name;
    return bytes.value_or("");
}

inline std::string Sj(const char* utf8) {
    return model::cp932::fromUtf8(utf8);
}

// A fresh folder per test, used as AppPath; hooks that record what the core
// asks of the platform.
class ModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        model::ResetState();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        // Parameterised names contain slashes, which would create nested folders: "Settings/X.Y/0"
        // becomes "Settings_X.Y_0".
        for (char& c : name)
            if (c == '/')
                c = '_';
        m_dir = std::filesystem::temp_directory_path() / "mimosa-model-tests" / name;
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        model::State().AppPath = m_dir.string() + "/";
        model::GetHooks() = model::Hooks{};
        model::GetHooks().notice = [this](std::string_view t) {
            m_events.push_back("notice:" + std::string(t));
        };
        model::GetHooks().playSound = [this](std::string_view f) {
            m_events.push_back("sound:" + std::string(f));
        };
        // The flag is read at call time, so a test can change it after SetUp.
        model::GetHooks().faceInstalled = [this](std::string_view) { return m_msFacesInstalled; };
    }
    void TearDown() override {
        // The hooks capture this and must be dropped before the test object is destroyed.
        model::GetHooks() = model::Hooks{};
        model::ResetState();
        std::error_code ec;
        // A test may leave the folder read-only, which would block its removal.
        std::filesystem::permissions(m_dir, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(m_dir, ec);
    }

    std::string path(const std::string& name) const { return (m_dir / name).string(); }
    void write(const std::string& name, const std::string& bytes) const {
        ASSERT_TRUE(model::WriteFileAtomic(path(name), bytes));
    }
    std::string read(const std::string& name) const {
        // The marker tells an absent or unreadable file from an empty one.
        return model::ReadWholeFile(path(name)).value_or("<missing>");
    }
    // The names in the folder, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(m_dir))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    std::filesystem::path m_dir;
    std::vector<std::string> m_events;
    bool m_msFacesInstalled = true;
};

} // namespace mimosa::test
