/*
 * Carries the settings between the stored model and the texts of the boxes. InputFromSettings
 * turns stored values into texts, CheckInput tests the edited texts and gathers the parsed values
 * in an OkResult, and StoreInput writes them back. CheckInput writes no settings itself, so
 * refused input leaves the stored ones as they were. StoreInput takes the numbers and the export
 * path from the OkResult and the rest from the SettingsInput, so both must come from the same
 * check.
 */
#include "settings/SettingsInput.h"

#include "model/AppState.h"
#include "model/Cp932.h"
#include "model/NumberFormat.h"
#include "model/TextRules.h"
#include "settings/SettingsText.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace mimosa::settings {

SettingsInput InputFromSettings(const model::Settings& s) {
    SettingsInput in;
    // Widening the float to double exposes its error, 1.1f being about 1.10000002; two decimals
    // bring it back to 1.10.
    in.scale = FormatFixed2(static_cast<double>(s.PrintScale));
    in.topMargin = std::to_string(s.TopMargin);
    in.leftMargin = std::to_string(s.LeftMargin);
    in.companyName = s.CompanyName;
    in.exportPath = s.ExportPath;
    in.mailAddress = s.ContactMailAddress;
    in.pageTitle = s.PageTitle;
    in.transactionType = s.TransactionType;
    in.fonts = s.FontNames;
    for (int i = 0; i < model::FontGroupCount; ++i)
        in.italic[i] = s.FontItalic[i] != 0;
    in.backgrounds = s.BackgroundFiles;
    return in;
}

bool FolderExists(const std::string& path) {
    bool valid = false;
    const std::string native = model::cp932::toUtf8(path, &valid);
    if (!valid || native.empty())
        return false;
    // "folder/." can only be looked up when the folder exists and may be
    // searched.
    std::error_code ec;
    // The error_code overload turns a failed lookup into false instead of an exception.
    const auto st = std::filesystem::status(std::filesystem::path(native + "."), ec);
    return !ec && std::filesystem::is_directory(st);
}

namespace {

// Results already gathered in r survive a failure, so a missing font still returns the rewritten
// scaleText.
OkResult& fail(OkResult& r, Control c, int index, const char* message, bool moveFocus) {
    r.control = c;
    r.index = index;
    r.message = message;
    r.moveFocus = moveFocus;
    return r;
}

bool readMargin(const std::string& text, std::int16_t& out) {
    const double v = model::NumericValue(model::TrimSpacesTabsAndFullWidthSpaces(text));
    // Tested before the cast, because converting a double outside the 16-bit range is undefined;
    // on refusal out keeps its old value.
    if (!model::FitsInt16(v))
        return false;
    out = static_cast<std::int16_t>(model::RoundHalfEven(v));
    return true;
}

} // namespace

OkResult CheckInput(const SettingsInput& in, const FolderTest& folderExists) {
    OkResult r;
    r.scaleText =
        FormatFixed2(model::NumericValue(model::TrimSpacesTabsAndFullWidthSpaces(in.scale)));
    // The value is read back from the rounded text, so the range test and the stored number agree
    // with what the box will show: 99.904 becomes 99.90 and passes.
    const double scale = model::NumericValue(r.scaleText);
    if (scale < 1.0 || scale > 99.9)
        return fail(r, Control::Scale, 0, "印刷倍率は 1.0～99.9 の間で指定して下さい", true);
    r.printScale = static_cast<float>(scale);

    // A margin beyond the 16-bit field is refused rather than stored wrapped.
    if (!readMargin(in.topMargin, r.topMargin))
        return fail(r, Control::TopMargin, 0, "余白は -32768～32767 の間で指定して下さい", true);
    if (!readMargin(in.leftMargin, r.leftMargin))
        return fail(r, Control::LeftMargin, 0, "余白は -32768～32767 の間で指定して下さい", true);

    for (int i = 0; i < model::FontGroupCount; ++i)
        if (model::TrimSpacesTabsAndFullWidthSpaces(in.fonts[i]).empty())
            return fail(r, Control::Font, i, "フォントが未指定です", true);
    for (int i = 0; i < model::KindCount; ++i)
        if (model::TrimSpacesTabsAndFullWidthSpaces(in.backgrounds[i]).empty())
            return fail(r, Control::Background, i, "背景が未指定です", true);

    r.exportPathText = model::WithTrailingSlash(
        model::ReplaceQuotes(model::TrimSpacesTabsAndFullWidthSpaces(in.exportPath)));
    r.exportPathChecked = true;
    // A relative path would follow whatever folder the program was started
    // from.
    if (r.exportPathText.front() != '/') {
        // No slash is added here, so AppPath has to end in one for FolderExists, which appends
        // only ".".
        r.exportPathText = model::cp932::fromUtf8(model::State().AppPath);
        r.exportPathMadeAbsolute = true;
    }
    // The only failure that leaves moveFocus false.
    if (!folderExists(r.exportPathText))
        return fail(r, Control::ExportPath, 0, "外部出力パスのディレクトリが存在しません", false);

    const std::string mail = model::TrimSpacesTabsAndFullWidthSpaces(in.mailAddress);
    if (!mail.empty() && !IsPlainMailAddress(mail))
        return fail(r, Control::Mail, 0, "メールアドレスの形式が正しくありません", true);
    return r;
}

// Call this only when checked.ok(): after an early failure printScale may still be 0 and
// exportPathText empty, and they would be stored as they are.
void StoreInput(const SettingsInput& in, const OkResult& checked, model::Settings& s) {
    s.PrintScale = checked.printScale;
    s.TopMargin = checked.topMargin;
    s.LeftMargin = checked.leftMargin;
    s.CompanyName = model::ReplaceQuotes(model::TrimSpacesTabsAndFullWidthSpaces(in.companyName));
    for (int i = 0; i < model::FontGroupCount; ++i) {
        s.FontNames[i] = in.fonts[i];
        // Italic is stored as -1, while InputFromSettings accepts any nonzero value as italic.
        s.FontItalic[i] = in.italic[i] ? -1 : 0;
    }
    s.BackgroundFiles = in.backgrounds;
    s.ExportPath = checked.exportPathText;
    s.ContactMailAddress = model::TrimSpacesTabsAndFullWidthSpaces(in.mailAddress);
    s.PageTitle = model::ReplaceQuotes(model::TrimSpacesTabsAndFullWidthSpaces(in.pageTitle));
    s.TransactionType =
        model::ReplaceQuotes(model::TrimSpacesTabsAndFullWidthSpaces(in.transactionType));
}

} // namespace mimosa::settings
