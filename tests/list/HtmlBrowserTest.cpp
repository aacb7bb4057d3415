// The pages as a real browser reads them: Debian's chromium, headless, each
// page opened as a top-level local file (a frame would inherit the encoding
// of the page around it, so the probe opens windows instead).
#include "list/HtmlPage.h"
#include "model/Cp932.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <unistd.h>

namespace mimosa::test {

namespace {

constexpr const char* Chromium = "/usr/bin/chromium";

std::string sj(const char* utf8) {
    return model::cp932::fromUtf8(utf8);
}

// Opens each page in a window of its own, reads what the browser made of it
// and leaves the result, base64 of a JSON array, in #out.
const char* ProbePage = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>probe</title></head>
<body><pre id="out">pending</pre>
<script>
const pages = PAGES;
const results = [];
function read(w, page) {
  const d = w.document;
  const table = d.querySelector('table');
  results.push({
    page: page,
    url: d.URL,
    characterSet: d.characterSet,
    title: d.title,
    heading: d.querySelector('font') ? d.querySelector('font').textContent : null,
    cells: table ? Array.from(table.querySelectorAll('td')).map(td => td.textContent) : [],
    scripts: d.querySelectorAll('script').length,
    bold: d.querySelectorAll('b').length
  });
  w.close();
}
function next(i) {
  if (i === pages.length) {
    const json = JSON.stringify(results);
    document.getElementById('out').textContent =
        btoa(String.fromCharCode(...new TextEncoder().encode(json)));
    return;
  }
  const w = window.open(pages[i], '_blank');
  if (!w) { document.getElementById('out').textContent = 'popup blocked'; return; }
  (function wait() {
    let ready = false;
    try { ready = w.document.readyState === 'complete' && w.document.URL.endsWith(pages[i]); }
    catch (e) {}
    if (!ready) { setTimeout(wait, 20); return; }
    read(w, pages[i]);
    next(i + 1);
  })();
}
next(0);
</script></body></html>
)";

} // namespace

// One Chromium run in initTestCase fills m_results with one object per page; the test slots after
// it only read that array and start no browser themselves.
class HtmlBrowserTest : public QObject {
    Q_OBJECT

    QJsonArray m_results;

    // The record's cells as the browser shows them, from the record itself:
    // photo, then label and value of each of the ten rows.
    static QStringList sampleCells() {
        // Cell 0 holds just the photo, so its text is the line break inside the cell, CR LF read
        // as one line feed. Row n then has its label at 2n - 1 and its value at 2n: the property
        // number is cell 2, and the remarks, row 10, are cell 20.
        return {
            "\n",
            "物件番号",
            "A01B02-102",
            "物件名",
            "102号室",
            "間取",
            "2LDK",
            "家賃",
            "50,000円",
            "共益費",
            "2,000円",
            "敷金・礼金",
            "2ヶ月・1ヶ月",
            "所在地",
            "横浜市旭区 上白根９－９９",
            "最寄駅",
            "相鉄線　鶴ヶ峰駅　バス停 白根高校前バス10分 徒歩5分",
            "駐車場",
            "敷地内 8,000円",
            "備考",
            // a lone CR reads as a line feed; <BR> adds no text
            "鉄筋コンクリート４階建\n６畳、4.5帖、台所日当たり良好\n駐車場は敷地内",
        };
    }

    QJsonObject result(const QString& page) const {
        for (const auto& v : m_results)
            if (v.toObject().value("page").toString() == page)
                return v.toObject();
        // An unknown page gives an empty object, whose missing fields read as empty strings and
        // arrays, so a comparison with expected text fails instead of crashing.
        return {};
    }

private slots:
    // Qt Test runs this once before the test slots. A skip or a failed check here keeps them from
    // running, so they can rely on m_results holding both pages.
    void initTestCase() {
        if (!QFile::exists(Chromium))
            QSKIP("chromium is not installed");

        static QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString site = dir.path() + "/site/";
        QVERIFY(QDir().mkpath(site));
        const list::PageSettings settings{sj("ＬＵＰＩＮＯ不動産"), "info@lupino.example.jp"};

        model::BukkenRecord sample = model::SampleRecord();
        sample.Code = "A01B02";
        QCOMPARE(int(list::WritePropertyPage(sample, site.toStdString(), settings).outcome),
                 int(list::PageResult::Outcome::Written));

        model::BukkenRecord markup = sample;
        // The padding spaces do not become part of the file name: the page is X01.htm, the name
        // used in the probe's list and in markupInFieldsIsText.
        markup.Code = "X01   ";
        markup.BuildingName = "<script>document.title='hacked'</script>&Co";
        markup.RoomNo = "1&2";
        markup.Facilities = "";
        markup.Remarks = "<b>bold</b> & \"quoted\"";
        QCOMPARE(int(list::WritePropertyPage(markup, site.toStdString(), settings).outcome),
                 int(list::PageResult::Outcome::Written));

        QFile probe(site + "probe.html");
        QVERIFY(probe.open(QIODevice::WriteOnly));
        // The search is case-sensitive and hits only the placeholder, not the script's variable
        // pages. The names are relative to probe.html in the same folder, and they come back as
        // the page field that result() compares.
        probe.write(QByteArray(ProbePage).replace("PAGES", R"(["A01B02.htm", "X01.htm"])"));
        probe.close();

        // Chromium treats local files as foreign to each other unless
        // --allow-file-access-from-files is given, and the probe could then not read the windows
        // it opens. Those windows open without a click, hence --disable-popup-blocking. The
        // virtual time budget lets the script's timers run before --dump-dom prints the DOM to
        // stdout.
        QStringList args = {"--headless",
                            "--disable-gpu",
                            "--no-first-run",
                            "--disable-background-networking",
                            "--disable-component-update",
                            "--disable-sync",
                            "--user-data-dir=" + dir.path() + "/profile",
                            "--allow-file-access-from-files",
                            "--disable-popup-blocking",
                            "--virtual-time-budget=30000",
                            "--dump-dom"};
        // Chromium refuses to start as root with its sandbox on.
        if (::geteuid() == 0)
            args << "--no-sandbox";
        args << QUrl::fromLocalFile(site + "probe.html").toString();

        QProcess browser;
        browser.setProcessChannelMode(QProcess::SeparateChannels);
        browser.start(Chromium, args);
        QVERIFY2(browser.waitForStarted(10000), "chromium did not start");
        if (!browser.waitForFinished(90000)) {
            // QFAIL leaves the function, so the process is ended and waited for first.
            browser.kill();
            browser.waitForFinished(5000);
            QFAIL("chromium did not finish within 90 s");
        }
        const QByteArray dom = browser.readAllStandardOutput();
        const int from = dom.indexOf("<pre id=\"out\">");
        const int to = dom.indexOf("</pre>", from);
        QVERIFY2(from >= 0 && to > from, dom.left(2000).constData());
        // 14 is the length of the opening tag searched for above. Base64 has no character that the
        // DOM dump would escape, so the JSON comes through unchanged even with < and & in it. If
        // the script stopped early, the element holds plain words such as pending, which fail the
        // array check and appear as its message.
        const QByteArray out = dom.mid(from + 14, to - from - 14);
        const auto doc = QJsonDocument::fromJson(QByteArray::fromBase64(out));
        QVERIFY2(doc.isArray(), out.constData());
        m_results = doc.array();
        QCOMPARE(m_results.size(), 2);
    }

    void pageIsDecodedAsShiftJis() {
        const QJsonObject r = result("A01B02.htm");
        // The page declares no encoding, so Chromium has to work it out from the bytes.
        QCOMPARE(r.value("characterSet").toString(), QStringLiteral("Shift_JIS"));
        QCOMPARE(r.value("title").toString(), QStringLiteral("相鉄沿線不動産情報"));
        QCOMPARE(r.value("heading").toString(), QStringLiteral("サンプルマンション"));
    }

    void tableCellsShowTheRecord() {
        QStringList cells;
        for (const auto& c : result("A01B02.htm").value("cells").toArray())
            cells << c.toString();
        QCOMPARE(cells, sampleCells());
    }

    void markupInFieldsIsText() {
        const QJsonObject r = result("X01.htm");
        QCOMPARE(r.value("characterSet").toString(), QStringLiteral("Shift_JIS"));
        QCOMPARE(r.value("heading").toString(),
                 QStringLiteral("<script>document.title='hacked'</script>&Co"));
        // The script in the building name would have changed the title had it run.
        QCOMPARE(r.value("title").toString(), QStringLiteral("相鉄沿線不動産情報"));
        QCOMPARE(r.value("scripts").toInt(), 0);
        QCOMPARE(r.value("bold").toInt(), 1); // the shop's name only
        const QJsonArray cells = r.value("cells").toArray();
        QCOMPARE(cells.at(2).toString(), QStringLiteral("X01-1&2"));
        QCOMPARE(cells.at(20).toString(), QStringLiteral("<b>bold</b> & \"quoted\""));
    }
};

} // namespace mimosa::test

// No GUI application is needed: this process starts Chromium and compares text.
QTEST_GUILESS_MAIN(mimosa::test::HtmlBrowserTest)
#include "HtmlBrowserTest.moc"
