#pragma once
// One web page per property: ExportPath + code + ".htm", CP932, CR LF, in
// the fixed 79-line layout the shop's site expects; its title and its line on
// the type of transaction come from the settings.
#include "model/BukkenRecord.h"
#include "model/Cp932.h"
#include "model/Settings.h"

#include <string>
#include <string_view>

namespace mimosa::list {

// What the page takes from the settings (CP932 bytes).
struct PageSettings {
    std::string CompanyName;
    std::string ContactMailAddress;
    std::string PageTitle = model::cp932::fromUtf8(model::DefaultPageTitle);
    // Empty: the page has no line on the type of transaction.
    std::string TransactionType = model::cp932::fromUtf8(model::DefaultTransactionType);
};

// & < > " as entities; works on characters, so a trail byte is never taken
// for markup.
std::string HtmlEscape(std::string_view cp932);

// Whether a trimmed code can name a file in the export folder by itself: not
// empty, no "/" "\" ":" "*" "?" """ "<" ">" "|", no "..", no control
// character, valid CP932.
bool IsPlainFileName(std::string_view cp932Name);

// Whether the property's code names a page file by itself (IsPlainFileName
// of the code without trailing spaces); otherwise no page is written.
bool HasPlainPageName(const model::BukkenRecord& r);

// The page's bytes: 79 lines, each ending in CR LF (78 without the line on
// the type of transaction).
std::string PropertyPage(const model::BukkenRecord& r, const PageSettings& settings);

// Code without trailing spaces + ".htm".
std::string PageFileName(const model::BukkenRecord& r);

struct PageResult {
    enum class Outcome { Written, UnsafeName, WriteFailed };
    Outcome outcome = Outcome::Written;
    std::string path;  // CP932; empty for UnsafeName
    std::string error; // why the write failed
};

// Writes exportPath + PageFileName as a whole (an existing page is replaced);
// a code that is not a plain file name writes nothing.
PageResult WritePropertyPage(const model::BukkenRecord& r, std::string_view exportPath,
                             const PageSettings& settings);

} // namespace mimosa::list
