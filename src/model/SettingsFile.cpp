#include "model/SettingsFile.h"

#include "model/AppState.h"
#include "model/ItemIO.h"
#include "model/PropertyFile.h"

namespace mimosa::model {

std::string SerializeSettings(const Settings& s) {
    std::string out;
    out.reserve(1024);
    ItemWriter w(out);
    w.number(s.SoundOn);
    w.number(std::int16_t{0}); // reserved item, kept so the numbering stays fixed
    w.text(s.CompanyName);
    w.number(s.PrintScale);
    w.number(s.TopMargin);
    w.number(s.LeftMargin);
    for (int g = 0; g < FontGroupCount; ++g) {
        w.text(s.FontNames[g]);
        w.flag(s.FontItalic[g]);
    }
    for (const auto& file : s.BackgroundFiles)
        w.text(file);
    w.text(s.ExportPath);

    WriteRecordFields(w, s.DefaultRecord);

    w.text(s.ContactMailAddress); // item 42
    w.text(s.PageTitle);          // item 43
    w.text(s.TransactionType);    // item 44
    return out;
}

bool ParseSettings(std::string_view bytes, Settings& s) {
    ItemReader in(bytes, true);
    // An item that cannot be converted keeps its value; only running out of
    // data counts.
    bool complete = true;
    auto note = [&](bool) {
        if (in.hitEnd())
            complete = false;
    };
    std::int16_t reserved = 0;
    note(in.readInt16(s.SoundOn));
    note(in.readInt16(reserved));
    note(in.readText(s.CompanyName));
    note(in.readFloat(s.PrintScale));
    note(in.readInt16(s.TopMargin));
    note(in.readInt16(s.LeftMargin));
    for (int g = 0; g < FontGroupCount; ++g) {
        note(in.readText(s.FontNames[g]));
        note(in.readInt16(s.FontItalic[g]));
    }
    for (auto& file : s.BackgroundFiles)
        note(in.readText(file));
    note(in.readText(s.ExportPath));

    ForEachRecordField(s.DefaultRecord,
                       [&](auto& field, bool isCode) { note(ReadField(in, field, isCode)); });

    // Items 42 to 44 exist only in files written by this version or a later
    // one, each a quoted text. Older files end at item 41 (or 42), or carry
    // lines of their own after it; what is missing takes its default.
    auto optionalText = [&](bool present, std::string& v) {
        std::string read;
        if (!present || !in.peekQuotedText() || !in.readText(read))
            return false;
        v = std::move(read);
        return true;
    };
    s.ContactMailAddress.clear();
    SetDefaultPageTexts(s);
    const bool mail = optionalText(complete, s.ContactMailAddress);
    const bool title = optionalText(mail, s.PageTitle);
    optionalText(title, s.TransactionType);
    return complete;
}

void LoadSettings() {
    AppState& st = State();
    std::optional<std::string> bytes = ReadWholeFile(SettingsFilePath());
    if (!bytes || !ParseSettings(*bytes, st.settings))
        InitDefaults();
}

WriteResult SaveSettings() {
    return WriteFileAtomic(SettingsFilePath(), SerializeSettings(State().settings));
}

} // namespace mimosa::model
