// "HTML作成": one page per marked property in the export folder.
#include "list/ExportFile.h"
#include "list/HtmlPage.h"
#include "list/MarkedRun.h"
#include "list/Preflight.h"
#include "model/AppState.h"
#include "model/Cp932Qt.h"
#include "model/TextRules.h"
#include "ui/MessageBox.h"

#include <QStringList>

#include <algorithm>

namespace mimosa::list {

namespace {

using model::cp932::toQString;

// A code as the user can read it in a message: control characters shown
// as "?", so a stray line break cannot split the list.
QString shownCode(std::string_view code) {
    // Cleans a copy, not the record. Going byte by byte is fine, since no CP932 trail byte is
    // below 0x20 or equal to 0x7F.
    std::string c(model::TrimTrailingSpaces(code));
    for (char& ch : c)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F)
            ch = '?';
    return QStringLiteral("「") + toQString(c) + QStringLiteral("」");
}

// Five codes a line, so no code is broken across lines; a long list names
// the first few and counts the rest.
QString codeList(const QStringList& codes) {
    constexpr int shown = 20;
    constexpr int perLine = 5;
    QStringList rows;
    // With 23 codes this gives four rows of five, and the line below adds ほか3件. With 7 codes,
    // mid() cuts the second row to two.
    for (int i = 0; i < codes.size() && i < shown; i += perLine)
        rows << codes.mid(i, std::min(perLine, shown - i)).join(QStringLiteral("　"));
    QString out = rows.join(QString::fromLatin1(model::NewLine));
    if (codes.size() > shown)
        out += QString::fromLatin1(model::NewLine) +
               QStringLiteral("ほか%1件").arg(codes.size() - shown);
    return out;
}

bool isBlank(const std::string& s) {
    return s.find_first_not_of(" \t") == std::string::npos;
}

} // namespace

// The checks that need no answer come first, then the two confirmations. Pages are written one by
// one during the run, so a stopped run leaves those already done in the folder.
void WriteHtmlPages(MarkedRunHost& host) {
    if (host.markedCount() == 0) {
        ui::ShowMessage(QStringLiteral("出力対象が未設定です"));
        return;
    }
    auto& state = model::State();
    const model::Settings& s = state.settings;
    if (isBlank(s.ContactMailAddress)) {
        ui::ShowMessage(QStringLiteral("メールアドレスが未設定です"), ui::Buttons::Ok,
                        ui::Answer::Ok, ui::Icon::Exclamation);
        return;
    }
    const QString nl = QString::fromLatin1(model::NewLine);
    if (!ui::AskYesNo(toQString(s.ExportPath) + nl + QStringLiteral("にＨＴＭＬ文を作成します"),
                      ui::Answer::Yes))
        return;

    const int total = host.markedCount();
    const std::vector<int> marked = host.markedSlotsInListOrder();
    if (!ConfirmMarkedRun(MarkedRunKind::Html, marked))
        return;

    // Filled by position, so the order must match the members of PageSettings. Title and
    // transaction type from the settings take the place of the defaults there, even when empty.
    const PageSettings page{s.CompanyName, s.ContactMailAddress, s.PageTitle, s.TransactionType};
    QStringList unsafe, failed;
    RunCount count;
    {
        // The inner block ends the progress display before a message box opens.
        ProgressScope progress(host);
        count = ForEachMarked(host, OutputTitle, marked, [&](int, const model::BukkenRecord& r) {
            const PageResult result = WritePropertyPage(r, s.ExportPath, page);
            if (result.outcome == PageResult::Outcome::UnsafeName)
                unsafe << shownCode(r.Code);
            else if (result.outcome == PageResult::Outcome::WriteFailed)
                failed << shownCode(r.Code);
            // True is returned for refused and failed pages too, so one bad code does not end the
            // run; the lists remember them for the message.
            return true;
        });
    }

    // A run that finished without trouble ends without a message.
    if (unsafe.isEmpty() && failed.isEmpty() && !count.stopped)
        return;
    QStringList parts;
    // count.done includes pages that were not written, so they are taken off: 10 done with 1
    // refused and 2 failed reports 7.
    if (count.stopped)
        parts << QStringLiteral("HTML作成を中止しました") + nl +
                     DoneOfTotal(count.done - static_cast<int>(unsafe.size() + failed.size()),
                                 total) +
                     QStringLiteral("のＨＴＭＬ文を作成しました");
    if (!unsafe.isEmpty())
        parts << QStringLiteral("物件コードがファイル名に使えないため、") + nl +
                     QStringLiteral("次の%1件はＨＴＭＬ文を作成しませんでした").arg(unsafe.size()) +
                     nl + codeList(unsafe);
    // The "x" takes the place of a file name, so the folder is derived just as for the pages:
    // "/a/b/" gives "/a/b/", but "/a/b" gives "/a/".
    if (!failed.isEmpty())
        parts << QStringLiteral("次の%1件はＨＴＭＬ文を書き込めませんでした").arg(failed.size()) +
                     nl + toQString(FolderOf(s.ExportPath + "x")) + nl + codeList(failed);
    // Stopping by itself is the user's choice and gets no warning icon; pages that were not
    // written do.
    const bool trouble = !unsafe.isEmpty() || !failed.isEmpty();
    ui::ShowMessage(parts.join(QString::fromLatin1(model::ParaBreak)), ui::Buttons::Ok,
                    ui::Answer::Ok, trouble ? ui::Icon::Exclamation : ui::Icon::None);
}

} // namespace mimosa::list
