#include "model/SettingsFile.h"

#include "model/AppState.h"
#include "model/Backups.h"
#include "model/Cp932.h"
#include "model/ItemIO.h"
#include "model/PropertyFile.h"
#include "model/StoredFiles.h"

#include <cerrno>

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

bool ParseSettings(std::string_view bytes, Settings& s, SettingsParse* parse) {
    ItemReader in(bytes, true);
    // An item that cannot be converted keeps its value; only running out of
    // data counts.
    bool complete = true;
    int item = 0;
    SettingsParse seen;
    auto note = [&](bool ok) {
        ++item;
        if (in.hitEnd())
            complete = false;
        else if (complete)
            seen.itemsRead = item;
        if (!ok && complete)
            seen.badItems.push_back(item);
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
    if (parse)
        *parse = std::move(seen);
    return complete;
}

namespace {

std::string keptText(const WriteResult& kept, const char* verb) {
    if (kept)
        return std::string("元のファイルは次の名前で") + verb + NewLine +
               BackupPath(SettingsFilePath());
    return std::string("元のファイルを残せませんでした（") + ReasonText(kept.errorNumber) + "）。" +
           NewLine + "残せるまで、設定は保存しません。";
}

std::string itemList(const std::vector<int>& items) {
    std::string out;
    for (int n : items)
        out += (out.empty() ? "" : ", ") + std::to_string(n);
    return out;
}

// What the report begins with: the file and what became of it.
std::string heading(const char* what) {
    return std::string(what) + NewLine + SettingsFilePath() + NewLine;
}

} // namespace

std::string LoadSettings() {
    AppState& st = State();
    const ReadResult read = ReadRegularFile(SettingsFilePath());
    std::string report;
    SettingsParse parse;
    if (read.bytes) {
        const bool complete = ParseSettings(*read.bytes, st.settings, &parse);
        if (!complete) {
            InitDefaults();
            report = heading("設定ファイルが途中で終わっていたため、初期設定に戻しました") +
                     std::to_string(SettingsItemCount) + " 項目のうち " +
                     std::to_string(parse.itemsRead) + " 項目だけがありました。";
        } else if (!parse.badItems.empty()) {
            report = heading("設定ファイルに読めない項目がありました") + "項目 " +
                     itemList(parse.badItems) + " は 0 または空になっています。" + NewLine +
                     "システム設定で確かめて下さい。";
        }
        if (!report.empty())
            report += NewLine +
                      keptText(KeepOldVersion(StoredFile::Settings, &*read.bytes), "残しました:");
    } else {
        // Missing is the first start; the defaults say so themselves.
        InitDefaults();
        if (!read.missing()) {
            report = heading("設定ファイルを読めなかったため、初期設定で始めます") +
                     "理由: " + ReasonText(read.errorNumber);
            if (read.errorNumber != NotARegularFile && read.errorNumber != EISDIR)
                report += NewLine +
                          keptText(KeepOldVersion(StoredFile::Settings, nullptr), "移しました:");
        }
    }
    // Pages and exports must not go wherever the program was started from.
    if (st.settings.ExportPath.empty() || st.settings.ExportPath.front() != '/')
        st.settings.ExportPath = cp932::fromUtf8(st.AppPath);
    return report;
}

WriteResult SaveSettings() {
    return WriteFileAtomic(SettingsFilePath(), SerializeSettings(State().settings));
}

} // namespace mimosa::model
