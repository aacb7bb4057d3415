// "HTML作成": one page per marked property in the export folder.
#include "list/ExportFile.h"
#include "list/HtmlPage.h"
#include "list/MarkedRun.h"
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

    const PageSettings page{s.CompanyName, s.ContactMailAddress, s.PageTitle, s.TransactionType};
    const int total = host.markedCount();
    QStringList unsafe, failed;
    int number = 0;
    {
        ProgressScope progress(host);
        for (int slot : host.markedSlotsInListOrder()) {
            if (slot < 0 || static_cast<std::size_t>(slot) >= state.PropertyList.size())
                continue;
            const model::BukkenRecord& r = state.PropertyList[static_cast<std::size_t>(slot)];
            host.showProgress(ProgressText(OutputTitle, ++number, total, r));
            PageResult result = WritePropertyPage(r, s.ExportPath, page);
            if (result.outcome == PageResult::Outcome::UnsafeName)
                unsafe << shownCode(r.Code);
            else if (result.outcome == PageResult::Outcome::WriteFailed)
                failed << shownCode(r.Code);
        }
    }

    if (unsafe.isEmpty() && failed.isEmpty())
        return;
    QStringList parts;
    if (!unsafe.isEmpty())
        parts << QStringLiteral("物件コードがファイル名に使えないため、") + nl +
                     QStringLiteral("次の%1件はＨＴＭＬ文を作成しませんでした").arg(unsafe.size()) +
                     nl + codeList(unsafe);
    if (!failed.isEmpty())
        parts << QStringLiteral("次の%1件はＨＴＭＬ文を書き込めませんでした").arg(failed.size()) +
                     nl + toQString(FolderOf(s.ExportPath + "x")) + nl + codeList(failed);
    ui::ShowMessage(parts.join(QString::fromLatin1(model::ParaBreak)), ui::Buttons::Ok,
                    ui::Answer::Ok, ui::Icon::Exclamation);
}

} // namespace mimosa::list
