/*
 * Turns one property record into a CP932 web page and writes it under the property's code. The
 * template is split once into pieces, each a fixed text and the slot that follows it; PropertyPage
 * computes a value for the slots and joins texts and values in turn. Text from the record and the
 * settings passes through HtmlEscape on the way. WritePropertyPage first checks that the code can
 * serve as a file name, then writes the page atomically.
 */
#include "list/HtmlPage.h"

#include "list/ExportFile.h"
#include "model/AtomicFile.h"
#include "model/Cp932.h"
#include "model/NumberFormat.h"
#include "model/TextRules.h"

#include <array>
#include <string_view>
#include <vector>

namespace mimosa::list {

namespace {

// Length of the character at text[i]: a lead byte pairs only with a real
// trail byte, so a broken pair cannot hide the ASCII byte after it.
std::size_t charAt(std::string_view text, std::size_t i) {
    // The index must lie inside text. A lead byte followed by "<" (0x3C, below the trail range
    // that starts at 0x40) counts as one byte, so the "<" is still seen and escaped.
    if (model::cp932::isLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() &&
        model::cp932::isTrailByte(static_cast<unsigned char>(text[i + 1])))
        return 2;
    return 1;
}

// Leading CR LF pairs dropped, every other CR LF replaced; a lone CR stays.
std::string replaceLineBreaks(std::string_view s, std::string_view with) {
    // PropertyPage relies on this: with no facilities, its joined remarks start with CR LF, which
    // must not become an empty first line.
    while (s.substr(0, 2) == "\r\n")
        s.remove_prefix(2);
    std::string out;
    out.reserve(s.size() + 16);
    std::size_t from = 0;
    for (;;) {
        // A plain byte search is enough, since CR and LF lie below the trail byte range and cannot
        // be half of a character.
        auto at = s.find("\r\n", from);
        if (at == std::string_view::npos)
            break;
        out.append(s.substr(from, at - from)).append(with);
        from = at + 2;
    }
    out.append(s.substr(from));
    return out;
}

// "##,###,###": grouped digits, nothing for 0.
std::string amount(std::int64_t v) {
    return v == 0 ? std::string() : model::GroupDigits(v);
}

// The page as a template: fixed text (UTF-8 here, CP932 once converted) and
// named slots filled per record.
constexpr std::string_view PageTemplate =
    "<HTML>\n"
    "\n"
    "<HEAD>\n"
    "<TITLE>{title}</TITLE>\n"
    "</HEAD>\n"
    "\n"
    "<BODY BACKGROUND=\"ground.gif\" TEXT=\"#000080\">\n"
    "\n"
    "<!－－－－－タイトル－－－－－>\n"
    "<CENTER>\n"
    "<FONT SIZE=\"6\" COLOR=\"#808080\">{building}</FONT>\n"
    "</CENTER>\n"
    "<BR>\n"
    "\n"
    "<!－－－－－データ－－－－－>\n"
    "<CENTER>\n"
    "<TABLE BORDER=\"1\" WIDTH=\"99%\" BGCOLOR=\"#808080\">\n"
    "\n"
    "<TR BGCOLOR=\"#FFFFFF\">\n"
    "<TD ALIGN=\"CENTER\" ROWSPAN=\"10\" BGCOLOR=\"#808080\">\n"
    "<IMG SRC=\"{codeLower}.jpg\"></TD>\n"
    "\n"
    "<TD BGCOLOR=\"#00FFFF\" ALIGN=\"CENTER\">物件番号</TD>\n"
    "<TD>{codeUpper}-{room}</TD></TR>\n"
    "\n"
    "{label}>物件名</TD>\n"
    "<TD>{roomCell}</TD></TR>\n"
    "\n"
    "{label}>間取</TD>\n"
    "<TD><A HREF=\"{codeLower}_1.gif\">{layout}</A></TD></TR>\n"
    "\n"
    "{label}>家賃</TD>\n"
    "<TD>{rent}円</TD></TR>\n"
    "\n"
    "{label}>{feeLabel}</TD>\n"
    "<TD>{feeCell}</TD></TR>\n"
    "\n"
    "{label}>敷金・礼金</TD>\n"
    "<TD>{deposit}ヶ月・{keyMoney}ヶ月</TD></TR>\n"
    "\n"
    "{label}>所在地</TD>\n"
    "<TD>{address}</TD></TR>\n"
    "\n"
    "{label}>最寄駅</TD>\n"
    "<TD>{railLine}線　{station}駅　{access}</TD></TR>\n"
    "\n"
    "{label}>駐車場</TD>\n"
    "<TD>{parking}</TD></TR>\n"
    "\n"
    "{label}>備考</TD>\n"
    "<TD>{remarks}</TD></TR>\n"
    "\n"
    "</TABLE></CENTER>\n"
    "{transactionLine}"
    "\n"
    "<!－－－－－物件予約表示－－－－－>\n"
    "<CENTER>\n"
    "<A HREF=\"yoyaku.htm\">資料請求</A>\n"
    "<HR>\n"
    "\n"
    "<!－－－－－メールアドレス＆ジャンプ－－－－－>\n"
    "<TABLE WIDTH=\"95%\"><TD ALIGN=\"CENTER\">\n"
    "<FONT SIZE=\"5\" COLOR=\"#008000\"><B>{company}　</B></FONT>\n"
    "</TD><TD>\n"
    "<ADDRESS>\n"
    "<A HREF=\"mailto:{mail}\">\n"
    "<IMG SRC=\"mail.gif\" WIDTH=\"32\" HEIGHT=\"32\" ALIGN=\"MIDDLE\" BORDER=\"0\">\n"
    "<FONT SIZE=\"3\" COLOR=\"#800000\">{mail}</A></FONT>\n"
    "</ADDRESS></TD>\n"
    "\n"
    "<TD ALIGN=\"RIGHT\">\n"
    "<A HREF=\"welcome.htm\">\n"
    "<IMG SRC=\"home.gif\" WIDTH=78 HEIGHT=35 BORDER=\"0\">\n"
    "</A>\n"
    "</TD>\n"
    "\n"
    "</BODY>\n"
    "\n"
    "</HTML>\n";

// Indexes both SlotNames and the value array in PropertyPage. SlotCount must stay last, because it
// gives the size of both.
enum Slot {
    Building,
    CodeLower,
    CodeUpper,
    Room,
    Label,
    RoomCell,
    Layout,
    Rent,
    FeeLabel,
    FeeCell,
    Deposit,
    KeyMoney,
    Address,
    RailLine,
    Station,
    Access,
    Parking,
    Remarks,
    Company,
    Mail,
    Title,
    TransactionLine,
    SlotCount
};

// Must follow the order of Slot exactly. Swapping two names would still compile but put values in
// the wrong places on the page.
constexpr std::array<std::string_view, SlotCount> SlotNames = {
    "building", "codeLower", "codeUpper", "room",           "label",   "roomCell",
    "layout",   "rent",      "feeLabel",  "feeCell",        "deposit", "keyMoney",
    "address",  "railLine",  "station",   "access",         "parking", "remarks",
    "company",  "mail",      "title",     "transactionLine"};

// For example, the deposit row yields a piece ending before {deposit} with slot Deposit, then the
// piece "ヶ月・" with slot KeyMoney.
struct Piece {
    std::string text; // CP932 with CR LF line ends
    int slot = -1;    // the slot that follows the text, or -1 at the end
};

std::string sj(std::string_view utf8) {
    return model::cp932::fromUtf8(utf8);
}

// The template split at its slots, converted once.
const std::vector<Piece>& pieces() {
    static const std::vector<Piece> parsed = [] {
        std::vector<Piece> out;
        std::string literal;
        // The split runs on the UTF-8 text, where a brace byte is always a real brace; in CP932
        // the same byte can be the second half of a character.
        std::string_view t = PageTemplate;
        std::size_t i = 0;
        auto flush = [&](int slot) {
            // Converts the text gathered so far and turns LF into CR LF. Only template text passes
            // here, so slot values must bring their own line ends.
            std::string cp = sj(literal), crlf;
            for (char c : cp) {
                if (c == '\n')
                    crlf += '\r';
                crlf += c;
            }
            out.push_back({crlf, slot});
            literal.clear();
        };
        while (i < t.size()) {
            if (t[i] == '{') {
                auto close = t.find('}', i);
                std::string_view name = t.substr(i + 1, close - i - 1);
                // The search ends only at a match, so each {name} in PageTemplate needs its
                // closing brace and an entry in SlotNames. For the same reason the template cannot
                // hold a literal opening brace.
                int slot = 0;
                while (SlotNames[static_cast<std::size_t>(slot)] != name)
                    ++slot;
                flush(slot);
                i = close + 1;
            } else {
                literal += t[i++];
            }
        }
        // Stores the text after the last slot; -1 tells PropertyPage that no value follows.
        flush(-1);
        return out;
    }();
    return parsed;
}

// The page is put together as CP932 bytes, so the fixed words that go into slot values are
// converted as well, once for all pages.
struct FixedTexts {
    // The cell tag is left open on purpose: the template closes it with the ">" after each
    // {label}.
    std::string label = sj("<TR BGCOLOR=\"#FFFFFF\"><TD BGCOLOR=\"#00FFFF\" ALIGN=\"CENTER\"");
    std::string wideSpace = sj("　");
    std::string roomSuffix = sj("号室");
    std::string nothing = sj("なし");
    std::string yen = sj("円");
    std::string commonFee = sj("共益費");
    std::string managementFee = sj("管理費");
    std::string onSite = sj("敷地内 ");
    std::string nearby = sj("近隣 ");
    std::string walk = sj("徒歩");
    std::string minutes = sj("分");
    std::string busStop = sj("バス停 ");
    std::string bus = sj("<BR>バス");
    std::string minutesWalk = sj("分 徒歩");
    // The line on the type of transaction around its text (two full-width
    // spaces first).
    std::string transactionStart = sj("　　<FONT SIZE=\"2\">");
    // Plain ASCII is the same in CP932 and needs no conversion. The CR LF belongs to the value, so
    // an empty transaction type removes the whole line.
    std::string transactionEnd = "</FONT><BR>\r\n";
};

const FixedTexts& fixed() {
    static const FixedTexts f;
    return f;
}

} // namespace

// Works in a single pass, so the ampersand of an entity just written is not escaped again. The
// quote matters because code and mail address land inside quoted attributes.
std::string HtmlEscape(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 16);
    for (std::size_t i = 0; i < s.size();) {
        std::size_t len = charAt(s, i);
        if (len == 1) {
            switch (s[i]) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += s[i];
                break;
            }
        } else {
            out.append(s.substr(i, len));
        }
        i += len;
    }
    return out;
}

bool IsPlainFileName(std::string_view name) {
    // Two dots in a row are refused anywhere in the name, so "a..b" fails too.
    if (name.empty() || name.find("..") != std::string_view::npos)
        return false;
    bool valid = false;
    // Converted only for the validity flag; the UTF-8 text is dropped.
    model::cp932::toUtf8(name, &valid);
    if (!valid)
        return false;
    constexpr std::string_view forbidden = "/\\:*?\"<>|";
    for (std::size_t i = 0; i < name.size();) {
        // Steps by character because a trail byte may equal a forbidden one: 表 is 0x95 0x5C in
        // CP932, and a byte-wise test would take its second half for a backslash.
        std::size_t len = charAt(name, i);
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (len == 1 &&
            (c < 0x20 || c == 0x7F || forbidden.find(name[i]) != std::string_view::npos))
            return false;
        i += len;
    }
    return true;
}

// Keeps the code's case, unlike the image links in the page, which use the lower-case code.
std::string PageFileName(const model::BukkenRecord& r) {
    return std::string(model::TrimTrailingSpaces(r.Code)) + ".htm";
}

std::string PropertyPage(const model::BukkenRecord& r, const PageSettings& settings) {
    const FixedTexts& f = fixed();
    const std::string code(model::TrimTrailingSpaces(r.Code));
    const std::string room = HtmlEscape(model::TrimTrailingSpaces(r.RoomNo));
    const std::string busStop(model::TrimTrailingSpaces(r.BusStop));

    // The values start out empty, and TransactionLine stays so when the settings give no
    // transaction type.
    std::array<std::string, SlotCount> v;
    v[Building] = HtmlEscape(r.BuildingName);
    v[CodeLower] = HtmlEscape(model::LowerCaseLatin(code));
    // Case is changed before escaping, so that it cannot touch the letters of the entities.
    v[CodeUpper] = HtmlEscape(model::UpperCaseLatin(code));
    v[Room] = room;
    v[Label] = f.label;
    // An empty room number puts a full-width space in the cell, so the cell is not left without
    // content.
    v[RoomCell] = room.empty() ? f.wideSpace : room + f.roomSuffix;
    v[Layout] = HtmlEscape(model::UpperCaseLatin(model::TrimTrailingSpaces(r.Layout)));
    v[Rent] = amount(r.Rent);
    // Kind 2 is labelled 管理費 and other kinds 共益費. Kind 0 shows なし in place of an amount, while
    // kind 2 with 5000 shows 5,000円.
    v[FeeLabel] = r.FeeKind == 2 ? f.managementFee : f.commonFee;
    v[FeeCell] = r.FeeKind == 0 ? f.nothing : amount(r.FeeAmount) + f.yen;
    v[Deposit] = model::FormatFloat(r.DepositMonths);
    v[KeyMoney] = model::FormatFloat(r.KeyMoneyMonths);
    v[Address] = replaceLineBreaks(HtmlEscape(r.Address), " ");
    v[RailLine] = HtmlEscape(r.RailLine);
    v[Station] = HtmlEscape(r.Station);
    const std::string walk = std::to_string(r.WalkMinutes);
    // The bus stop decides the form: without one, 3 minutes read 徒歩3分; with stop A and 10 minutes
    // by bus, the cell reads バス停 A and, on a new line, バス10分 徒歩3分.
    if (busStop.empty())
        v[Access] = f.walk + walk + f.minutes;
    else
        v[Access] = f.busStop + HtmlEscape(busStop) + f.bus + std::to_string(r.BusMinutes) +
                    f.minutesWalk + walk + f.minutes;
    if (r.ParkingKind == 1 || r.ParkingKind == 2)
        v[Parking] = (r.ParkingKind == 1 ? f.onSite : f.nearby) + amount(r.ParkingFee) + f.yen;
    else
        v[Parking] = f.wideSpace;
    // Escaping comes first; done after the replacement, it would turn the inserted BR tags into
    // visible text.
    v[Remarks] = replaceLineBreaks(HtmlEscape(r.Facilities + "\r\n" + r.Remarks), "<BR>");
    v[Company] = HtmlEscape(model::TrimTrailingSpaces(settings.CompanyName));
    v[Mail] = HtmlEscape(settings.ContactMailAddress);
    v[Title] = HtmlEscape(settings.PageTitle);
    if (!settings.TransactionType.empty())
        v[TransactionLine] =
            f.transactionStart + HtmlEscape(settings.TransactionType) + f.transactionEnd;

    std::string out;
    out.reserve(3200 + r.Address.size() + r.Facilities.size() + r.Remarks.size());
    // Goes through the pieces in template order, so a slot used several times, such as Label or
    // CodeLower, gets the same value each time.
    for (const Piece& p : pieces()) {
        out += p.text;
        if (p.slot >= 0)
            out += v[static_cast<std::size_t>(p.slot)];
    }
    return out;
}

bool HasPlainPageName(const model::BukkenRecord& r) {
    return IsPlainFileName(model::TrimTrailingSpaces(r.Code));
}

PageResult WritePropertyPage(const model::BukkenRecord& r, std::string_view exportPath,
                             const PageSettings& settings) {
    PageResult result;
    // Checked before the path is built, so a code holding "/" cannot lead out of the export
    // folder; path stays empty in that case.
    if (!HasPlainPageName(r)) {
        result.outcome = PageResult::Outcome::UnsafeName;
        return result;
    }
    result.path = std::string(exportPath) + PageFileName(r);
    model::WriteResult w =
        model::WriteFileAtomic(FileSystemPath(result.path), PropertyPage(r, settings));
    // The outcome starts as Written and changes only here. The path is kept, so the caller can
    // tell which file failed.
    if (!w) {
        result.outcome = PageResult::Outcome::WriteFailed;
        result.error = w.error;
    }
    return result;
}

} // namespace mimosa::list
