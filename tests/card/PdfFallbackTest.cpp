// Without a printer (or with PDF output chosen) a print run is one PDF
// document, a page per card, in the export folder: "<code>.pdf" for a single
// card, "<yyyymmdd>_cards.pdf" for a batch, never replacing a file. The user
// hears of it once.
#include "card/ComposeCard.h"
#include "card/PrintRun.h"
#include "card/Printer.h"
#include "model/AppState.h"
#include "model/Cp932Qt.h"
#include "support/MessageAnswerer.h"
#include "support/PdfPages.h"
#include "support/ReadOnlyFolder.h"
#include "support/ScratchApp.h"

#include <QDate>
#include <QDir>
#include <QImage>
#include <QPageLayout>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <optional>
#include <sys/resource.h>

namespace mimosa::test {

namespace {

QString today() {
    return QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
}

} // namespace

// Each test prints through card::ComposeCard, then reads back what a user would see: the files in
// the export folder, the text or pixels of their pages, and the message boxes. The settings and
// the current printer are shared by the whole process, so init() puts folder, output and paper
// back before each test.
class PdfFallbackTest : public QObject {
    Q_OBJECT
    std::optional<ScratchApp> m_app;
    // One folder serves all tests. init() empties it, so its path stays the same from test to
    // test.
    QTemporaryDir m_export;
    // Optional, so that init() can build a new one per test; emplace destroys the old object
    // before it makes the next.
    std::optional<MessageAnswerer> m_boxes;

    QStringList messages() const { return m_boxes->texts(); }

    QString exported(const QString& name) const { return m_export.filePath(name); }
    // Hidden files count as well, so a stray temporary file fails the comparison. The order is by
    // character: "A1.pdf" comes before "A1_2.pdf" because '.' sorts before '_'.
    QStringList exportedFiles() const {
        return QDir(m_export.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // The sample record with its own code and kind; without a name it keeps the sample's. Kinds 0,
    // 1 and 2 print as アパート, マンション and 貸家. The function shares its name with the namespace, which
    // works because only namespaces and types are looked up before "::".
    static model::BukkenRecord card(const char* code, std::int16_t kind = 1,
                                    const char* nameUtf8 = nullptr) {
        model::BukkenRecord r = model::SampleRecord();
        r.Code = model::FitCode(code);
        r.Kind = kind;
        if (nameUtf8)
            r.BuildingName = model::cp932::fromUtf8(nameUtf8);
        return r;
    }

    // The cards as a batch prints them: one run, ended early by a refusal.
    void printBatch(const std::vector<model::BukkenRecord>& cards, int* printed = nullptr) {
        // The run ends when this function returns, and only then has the document its final name.
        // Callers look at the folder after the call, not during it.
        card::PrintRun run;
        int n = 0;
        for (const model::BukkenRecord& r : cards) {
            // Counted before printing, so the refused card is included: a batch refused at its
            // first card reports 1, not 0.
            ++n;
            card::ComposeCard(card::CardMode::Print, r);
            if (card::PrintRun::Stopped())
                break;
        }
        if (printed)
            *printed = n;
    }

    // This changes the process-wide printer, so the paper outlasts the test that set it.
    static void setPaper(QPageSize::PageSizeId id, QPageLayout::Orientation orientation) {
        QPrinter& p = card::CurrentPrinter();
        p.setPageSize(QPageSize(id));
        p.setPageOrientation(orientation);
    }

private slots:
    void initTestCase() { UseInstalledFaces(); }

    void init() {
        // The shipped backgrounds, one per kind.
        m_app.emplace(ScratchApp::Shipped::Copied);
        model::State().settings.ExportPath = m_export.path().toStdString() + "/";
        // removeRecursively deletes the folder itself along with its files, hence the mkpath after
        // it.
        QDir(m_export.path()).removeRecursively();
        QDir().mkpath(m_export.path());
        m_boxes.emplace(ui::Answer::No);
        // Run once with PDF output chosen, and once with no printer at all
        // (CUPS_SERVER naming no spooler).
        QPrinter& p = card::CurrentPrinter();
        // A file name left by an earlier test would still name the output. Clearing it also
        // switches Qt back to the native format, so it has to come before setOutputFormat below.
        p.setOutputFileName(QString()); // (which chooses the printer again)
        if (qEnvironmentVariableIsSet("MIMOSA_EXPECT_NO_PRINTER"))
            QVERIFY(!card::PrinterAvailable());
        else
            p.setOutputFormat(QPrinter::PdfFormat);
        // The magnification test may have left the paper in landscape.
        setPaper(QPageSize::A4, QPageLayout::Portrait);
    }

    void singleCardIsOneFileAndOneNotice() {
        // No PrintRun is held here: a card printed by itself is a complete file as soon as
        // ComposeCard returns.
        card::ComposeCard(card::CardMode::Print, card("A123"));
        const QString file = exported(QStringLiteral("A123.pdf"));
        QCOMPARE(exportedFiles(), QStringList{QStringLiteral("A123.pdf")});
        QCOMPARE(PdfPages(file), 1);
        QCOMPARE(PdfInfo(file, "Page size"), QStringLiteral("595 x 842 pts (A4)")); // A4 portrait
        QCOMPARE(messages().size(), 1);
        QCOMPARE(messages()[0],
                 (card::PrinterAvailable() ? QString() : QStringLiteral("プリンタがないため、")) +
                     QStringLiteral("カードをPDFファイルに保存しました\r\n") + file);

        // The page holds the card at the paper's corner.
        const QString words = PdfPageText(file, 1, true);
        // The rent stands at 4875 twips: 4875 / 1.2 = 4062.5 px at 1200 dpi, kept as the whole
        // pixel 4062, and 4062 × 72 / 1200 = 243.72 pt. An added page margin would shift this
        // number.
        QVERIFY(words.contains(QStringLiteral("xMin=\"243.720000\"")));
        QVERIFY(words.contains(QStringLiteral(">50,000<")));
    }

    void aNameTakenIsNeverReplaced() {
        // The shop's own file, and the same card printed twice after it.
        QFile own(exported(QStringLiteral("A1.pdf")));
        QVERIFY(own.open(QIODevice::WriteOnly));
        own.write("the shop's own file");
        own.close();
        // The two prints differ in the building name, so the text of each PDF tells which print
        // wrote it.
        card::ComposeCard(card::CardMode::Print, card("A1", 1, "一回目"));
        card::ComposeCard(card::CardMode::Print, card("A1", 1, "二回目"));
        QCOMPARE(exportedFiles(), (QStringList{QStringLiteral("A1.pdf"), QStringLiteral("A1_2.pdf"),
                                               QStringLiteral("A1_3.pdf")}));
        QVERIFY(own.open(QIODevice::ReadOnly));
        // The listing alone would not show that the file had been overwritten; its content does.
        QCOMPARE(own.readAll(), QByteArray("the shop's own file"));
        QVERIFY(PdfPageText(exported(QStringLiteral("A1_2.pdf")), 1)
                    .contains(QStringLiteral("一回目")));
        QVERIFY(PdfPageText(exported(QStringLiteral("A1_3.pdf")), 1)
                    .contains(QStringLiteral("二回目")));
        // Each print names the file it wrote.
        QCOMPARE(messages().size(), 2);
        QVERIFY(messages()[0].endsWith(exported(QStringLiteral("A1_2.pdf"))));
        QVERIFY(messages()[1].endsWith(exported(QStringLiteral("A1_3.pdf"))));
    }

    void codesThatAreNoFileNameBecomeCard() {
        card::ComposeCard(card::CardMode::Print, card(""));
        card::ComposeCard(card::CardMode::Print, card("../x"));
        QCOMPARE(exportedFiles(),
                 (QStringList{QStringLiteral("card.pdf"), QStringLiteral("card_2.pdf")}));
        // This code would lead out of the export folder into its parent, which exportedFiles()
        // does not list, so the parent is checked by itself.
        QVERIFY(!QFileInfo::exists(m_export.filePath(QStringLiteral("../x.pdf"))));
    }

    void batchIsOneDocumentInListOrder() {
        // A repeated code, an empty one and one that is no file name: within a batch none of them
        // may drop a page or start another file.
        const std::vector<model::BukkenRecord> cards = {
            card("A1", 0, "青葉荘"), card("B2", 1, "サンプルマンション"), card("A1", 2, "桜の家"),
            card("", 1, "コードなし"), card("../x", 0, "メゾン緑")};
        printBatch(cards);
        const QString file = exported(today() + QStringLiteral("_cards.pdf"));
        QCOMPARE(exportedFiles(), QStringList{QFileInfo(file).fileName()});
        QCOMPARE(PdfPages(file), 5);
        // Both arrays run parallel to the cards above, entry i for page i + 1, and must change
        // together with them.
        const char* names[] = {"青葉荘", "サンプルマンション", "桜の家", "コードなし", "メゾン緑"};
        const char* kinds[] = {"アパート", "マンション", "貸家", "マンション", "アパート"};
        for (int i = 0; i < 5; ++i) {
            const QString text = PdfPageText(file, i + 1);
            QVERIFY2(text.contains(QString::fromUtf8(names[i])), names[i]);
            QVERIFY2(text.contains(QString::fromUtf8(kinds[i])), kinds[i]);
        }
        QVERIFY(PdfPageText(file, 1).contains(QStringLiteral("A1")));
        QVERIFY(PdfPageText(file, 2).contains(QStringLiteral("B2")));
        QCOMPARE(messages().size(), 1);
        QVERIFY(messages()[0].contains(QStringLiteral("5枚のカードをPDFファイルに保存しました")));
        QVERIFY(messages()[0].endsWith(file));

        // The next batch of the day gets the next name.
        printBatch({card("C3")});
        QCOMPARE(exportedFiles().size(), 2);
        QVERIFY(QFileInfo::exists(exported(today() + QStringLiteral("_cards_2.pdf"))));
        // Still five pages: the second batch was not appended to the first document.
        QCOMPARE(PdfPages(file), 5);
    }

    void batchPagesAreTheSingleCards() {
        const std::vector<model::BukkenRecord> cards = {card("K0", 0), card("K1", 1),
                                                        card("K2", 2)};
        // Printed outside a run, so each card becomes its own file, K0.pdf to K2.pdf, as reference
        // for the batch page of the same kind.
        for (const model::BukkenRecord& r : cards)
            card::ComposeCard(card::CardMode::Print, r);
        printBatch(cards);
        const QString batch = exported(today() + QStringLiteral("_cards.pdf"));
        QTemporaryDir pages;
        for (int i = 0; i < 3; ++i) {
            const QString single = exported(QStringLiteral("K%1.pdf").arg(i));
            const QImage a = PdfPageImage(single, 1, pages.filePath(QStringLiteral("s%1").arg(i)));
            const QImage b =
                PdfPageImage(batch, i + 1, pages.filePath(QStringLiteral("b%1").arg(i)));
            // Two null images compare equal, so a failed rendering has to be caught before the
            // comparison.
            QVERIFY(!a.isNull());
            // 595 × 100 / 72 = 826.4 and 842 × 100 / 72 = 1169.4, both rounded up.
            QCOMPARE(a.size(), QSize(827, 1170)); // A4 at 100 dpi
            QVERIFY2(a == b, qPrintable(QStringLiteral("page %1").arg(i + 1)));
        }
    }

    void typedFileNameServesTheBatch() {
        QFile own(exported(QStringLiteral("shop.pdf")));
        QVERIFY(own.open(QIODevice::WriteOnly));
        own.write("kept");
        own.close();
        // A typed name replaces the dated one, but the rule for taken names still holds: shop.pdf
        // exists, so the batch goes to shop_2.pdf.
        card::CurrentPrinter().setOutputFileName(exported(QStringLiteral("shop.pdf")));
        printBatch({card("A1"), card("B2")});
        QCOMPARE(exportedFiles(),
                 (QStringList{QStringLiteral("shop.pdf"), QStringLiteral("shop_2.pdf")}));
        QCOMPARE(PdfPages(exported(QStringLiteral("shop_2.pdf"))), 2);
        QVERIFY(own.open(QIODevice::ReadOnly));
        QCOMPARE(own.readAll(), QByteArray("kept"));
        // value(0) gives an empty string when there is no message, so the check fails instead of
        // reading past the end of the list.
        QVERIFY(messages().value(0).endsWith(exported(QStringLiteral("shop_2.pdf"))));
    }

    void magnificationTwoNeedsLandscape_data() {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("prints");
        QTest::newRow("A4 landscape") << int(QPageLayout::Landscape) << true;
        QTest::newRow("A4 portrait") << int(QPageLayout::Portrait) << false;
    }
    void magnificationTwoNeedsLandscape() {
        QFETCH(int, orientation);
        QFETCH(bool, prints);
        // The background of 561 × 393 pixels at 15 twips each is 420.75 × 294.75 pt. Doubled it is
        // 841.5 × 589.5 pt, which fits landscape A4 of 842 × 595 but not a portrait width of 595.
        model::State().settings.PrintScale = 2.0f;
        setPaper(QPageSize::A4, QPageLayout::Orientation(orientation));
        int printed = 0;
        printBatch({card("A1"), card("B2"), card("C3")}, &printed);
        const QString file = exported(today() + QStringLiteral("_cards.pdf"));
        if (prints) {
            QCOMPARE(printed, 3);
            QCOMPARE(PdfPages(file), 3);
            QCOMPARE(PdfInfo(file, "Page size"), QStringLiteral("842 x 595 pts (A4)"));
            // The rent at twice its place: 4875 twips / 1.2 × 2 = 8125 px at 1200 dpi.
            const QString words = PdfPageText(file, 1, true);
            // 8125 × 72 / 1200 = 487.5 pt. [^>]* cannot leave the tag, so the position must belong
            // to the rent itself and not to some other word.
            QVERIFY(words.contains(
                QRegularExpression(QStringLiteral("xMin=\"487.500000\"[^>]*>50,000<"))));
            QCOMPARE(messages().size(), 1);
        } else {
            // Refused as before, once for the whole batch, and nothing written.
            QCOMPARE(printed, 1);
            QCOMPARE(messages(), QStringList{QStringLiteral("印刷範囲をオーバーしました\r\n"
                                                            "拡大率をもっと小さくして下さい")});
            QVERIFY(exportedFiles().isEmpty());
        }
    }

    void aBatchEndedEarlyKeepsItsPages() {
        // Two cards printed, then temp.bmp cannot be written: the refusal
        // comes once, and the two pages are a complete document under the
        // final name when the run ends.
        const QString file = exported(today() + QStringLiteral("_cards.pdf"));
        {
            // The run is held here rather than in printBatch, because the test looks into the
            // folder while the run is open and changes access between two cards.
            card::PrintRun run;
            card::ComposeCard(card::CardMode::Print, card("A1", 0, "青葉荘"));
            card::ComposeCard(card::CardMode::Print, card("B2", 1, "サンプルマンション"));
            // While the run is open the document carries the extra ending .part, so an unfinished
            // file never shows under the final name.
            QCOMPARE(exportedFiles(),
                     QStringList{QFileInfo(file).fileName() + QStringLiteral(".part")});
            {
                ReadOnlyFolder folder(m_app->path().toStdString());
                // Permissions do not stop a superuser, for one; the refusal could not be provoked
                // then.
                if (!folder.active())
                    QSKIP("the folder cannot be made read-only here");
                card::ComposeCard(card::CardMode::Print, card("C3"));
            }
            // Asked while the run is still open, as printBatch does after each card.
            QVERIFY(card::PrintRun::Stopped());
            QCOMPARE(messages(), QStringList{QStringLiteral("画像の一時保存に失敗しました")});
        }
        // The run ended with the block above, which gave the document its final name.
        QCOMPARE(exportedFiles(), QStringList{QFileInfo(file).fileName()});
        QCOMPARE(PdfPages(file), 2);
        QVERIFY(PdfPageText(file, 2).contains(QStringLiteral("サンプルマンション")));
        QCOMPARE(messages().size(), 2);
        // The closing notice counts the two pages in the document, not the three cards tried.
        QVERIFY(messages()[1].contains(QStringLiteral("2枚")));
    }

    void unwritableFolderIsAFailure() {
        // The export folder exists but the folders below it do not, so opening the document fails
        // at the first card and the batch ends there.
        model::State().settings.ExportPath = m_export.path().toStdString() + "/no/such/";
        int printed = 0;
        printBatch({card("A1"), card("B2"), card("C3")}, &printed);
        QCOMPARE(printed, 1);
        QCOMPARE(messages().size(), 1);
        QVERIFY(messages()[0].startsWith(QStringLiteral("印刷に失敗しました")));
        QVERIFY(messages()[0].contains(QStringLiteral("no/such/")));
        // The reason in the program's own words.
        QVERIFY2(messages()[0].contains(QStringLiteral("（ファイルまたはフォルダがありません）")),
                 qPrintable(messages()[0]));
    }

    void fullDiskStopsTheBatchAndLeavesNothing() {
        // Backgrounds that do not compress, so the document outgrows a file
        // size limit (as a full disk would stop it) at its second picture,
        // while temp.bmp still fits.
        QImage noise(561, 393, QImage::Format_RGB32);
        // A fixed seed gives the same noise in every run. The shift drops the lowest bits of the
        // generator, which repeat after short periods and would compress.
        quint32 seed = 1;
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, (seed = seed * 1664525u + 1013904223u) >> 8);
        for (int k = 0; k < 3; ++k) {
            // One differing pixel makes three distinct pictures, so none of them can be taken for
            // one already in the document.
            noise.setPixel(0, 0, qRgb(k, k, k));
            const QString name = QStringLiteral("NOISE%1.BMP").arg(k);
            QVERIFY(noise.save(m_app->filePath(name), "BMP"));
            model::State().settings.BackgroundFiles[static_cast<std::size_t>(k)] =
                name.toStdString();
        }
        struct rlimit saved {};
        getrlimit(RLIMIT_FSIZE, &saved);
        // By default SIGXFSZ ends the process. Ignored, it lets the write over the limit fail with
        // an error the program can report, so this comes before the limit is set.
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = saved;
        // A picture holds 561 × 393 × 3 = 661,419 bytes, so one fits below 1,000,000 and two do
        // not. Only the soft limit is lowered; the hard one stays, or the old value could not be
        // restored without privileges.
        limit.rlim_cur = 1000 * 1000;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
        std::vector<model::BukkenRecord> cards;
        for (int i = 0; i < 30; ++i)
            cards.push_back(card("N", static_cast<std::int16_t>(i % 3)));
        int printed = 0;
        printBatch(cards, &printed);
        // Restored before any check: a failing QVERIFY returns at once and would leave the limit
        // in force for the following tests. The limit goes first, so that the signal stays ignored
        // as long as it can occur.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);

        // A bound rather than an exact count: what matters is that the batch of 30 stops soon
        // after the limit is hit.
        QVERIFY2(printed < 5, qPrintable(QString::number(printed)));
        QCOMPARE(messages().size(), 1);
        QVERIFY(messages()[0].startsWith(QStringLiteral("印刷に失敗しました")));
        QVERIFY(
            messages()[0].contains(today() + QStringLiteral("_cards.pdf を書き込めませんでした")));
        // The listing takes in every ending, so a .part file left behind would fail here too.
        QVERIFY(exportedFiles().isEmpty());
    }
};

} // namespace mimosa::test

// The Q_OBJECT class is defined in a .cpp file, so its moc output has to be included after it,
// below.
QTEST_MAIN(mimosa::test::PdfFallbackTest)
#include "PdfFallbackTest.moc"
