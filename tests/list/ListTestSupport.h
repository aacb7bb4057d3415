#pragma once
// Shared pieces of the list window tests: a scratch application folder with a
// data file, records, and a message-box responder that answers from a script.
#include "model/AppState.h"
#include "model/BukkenRecord.h"
#include "model/Cp932.h"
#include "model/PropertyFile.h"
#include "ui/MessageBox.h"

#include <QString>
#include <QTemporaryDir>

#include <deque>
#include <string>
#include <vector>

namespace listtest {

using namespace mimosa;

inline model::BukkenRecord Rec(const std::string& code, const std::string& nameUtf8,
                               const std::string& roomUtf8, std::int16_t kind = 0) {
    model::BukkenRecord r;
    r.Kind = kind;
    r.Code = model::FitCode(code);
    r.BuildingName = model::cp932::fromUtf8(nameUtf8);
    r.RoomNo = model::cp932::fromUtf8(roomUtf8);
    r.Layout = "2DK";
    r.Rent = 48000;
    return r;
}

// A fresh state whose application folder is a new scratch folder.
class ScratchApp {
public:
    ScratchApp() {
        model::ResetState();
        model::State().AppPath = model::WithTrailingSlash(m_dir.path().toStdString());
        model::InitDefaults(); // factory settings: fonts, scale, backgrounds
    }
    void writeDataFile(const std::vector<model::BukkenRecord>& records) const {
        const auto bytes = model::SerializePropertyData(records, static_cast<int>(records.size()));
        model::WriteFileAtomic(model::PropertyFilePath(), bytes);
    }
    std::string readDataFile() const {
        return model::ReadWholeFile(model::PropertyFilePath()).value_or(std::string());
    }

private:
    QTemporaryDir m_dir;
};

// Keeps what every message box said. OK boxes are closed; questions are
// answered in order from a script, and one with no answer left gets No and is
// counted as unexpected.
class Boxes {
public:
    Boxes() {
        ui::SetMessageResponder([this](const ui::MessageRecord& m) {
            seen.push_back(m);
            if (m.buttons == ui::Buttons::Ok)
                return ui::Answer::Ok;
            if (m_answers.empty()) {
                ++unexpected;
                return ui::Answer::No;
            }
            const ui::Answer a = m_answers.front();
            m_answers.pop_front();
            return a;
        });
    }
    ~Boxes() { ui::SetMessageResponder({}); }
    void answer(ui::Answer a) { m_answers.push_back(a); }
    QStringList texts() const {
        QStringList t;
        for (const auto& m : seen)
            t << m.text;
        return t;
    }

    std::vector<ui::MessageRecord> seen;
    int unexpected = 0;

private:
    std::deque<ui::Answer> m_answers;
};

} // namespace listtest
