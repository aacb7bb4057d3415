// Without a printer (or with PDF output chosen) each card becomes a PDF file
// in the export folder, named after its code; the user hears of it once.
#include "card/ComposeCard.h"
#include "card/PrintRun.h"
#include "card/Printer.h"
#include "model/AppState.h"
#include "model/Cp932Qt.h"
#include "support/MessageAnswerer.h"
#include "support/ScratchApp.h"

#include <QDir>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace mimosa::test {

class PdfFallbackTest : public QObject {
    Q_OBJECT
    std::optional<ScratchApp> m_app;
    QTemporaryDir m_export;
    std::optional<MessageAnswerer> m_boxes;

    QString exported(const QString& name) const { return m_export.filePath(name); }

    model::BukkenRecord withCode(const char* code) {
        model::BukkenRecord r = model::SampleRecord();
        r.Code = model::FitCode(code);
        return r;
    }

private slots:
    void initTestCase() { UseInstalledFaces(); }

    void init() {
        m_app.emplace();
        model::State().settings.ExportPath = m_export.path().toStdString() + "/";
        QDir(m_export.path()).removeRecursively();
        QDir().mkpath(m_export.path());
        m_boxes.emplace(ui::Answer::No);
        // Run once with PDF output chosen, and once with no printer at all
        // (CUPS_SERVER naming no spooler).
        if (qEnvironmentVariableIsSet("MIMOSA_EXPECT_NO_PRINTER"))
            QVERIFY(!card::PrinterAvailable());
        else
            card::CurrentPrinter().setOutputFormat(QPrinter::PdfFormat);
    }

    void singleCardIsOneFileAndOneNotice() {
        card::ComposeCard(card::CardMode::Print, withCode("A123"));
        const QString file = exported(QStringLiteral("A123.pdf"));
        QVERIFY(QFileInfo(file).size() > 1000);
        QCOMPARE(m_boxes->texts().size(), 1);
        QVERIFY(m_boxes->texts()[0].contains(QStringLiteral("PDF")));
        QVERIFY(m_boxes->texts()[0].contains(file));
        QCOMPARE(m_boxes->texts()[0].startsWith(QStringLiteral("プリンタがないため")),
                 !card::PrinterAvailable());

        // The page holds the card at the paper's corner.
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(30000));
        const QString words = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY(words.contains(QStringLiteral("xMin=\"243.720000\"")));
        QVERIFY(words.contains(QStringLiteral(">50,000<")));
    }

    void batchTellsOnceAndKeepsEveryCard() {
        {
            card::PrintRun run;
            card::ComposeCard(card::CardMode::Print, withCode("A1"));
            card::ComposeCard(card::CardMode::Print, withCode("B2"));
            card::ComposeCard(card::CardMode::Print, withCode("A1"));   // the same code again
            card::ComposeCard(card::CardMode::Print, withCode(""));     // no code
            card::ComposeCard(card::CardMode::Print, withCode("../x")); // not a plain file name
            QVERIFY(m_boxes->texts().isEmpty());
        }
        QCOMPARE(m_boxes->texts().size(), 1);
        QVERIFY(m_boxes->texts()[0].contains(QStringLiteral("5枚")));
        const QStringList files = QDir(m_export.path()).entryList({QStringLiteral("*.pdf")});
        QCOMPARE(files, (QStringList{QStringLiteral("A1.pdf"), QStringLiteral("A1_2.pdf"),
                                     QStringLiteral("B2.pdf"), QStringLiteral("card.pdf"),
                                     QStringLiteral("card_2.pdf")}));
        QVERIFY(!QFileInfo::exists(m_export.filePath(QStringLiteral("../x.pdf"))));
    }

    void unwritableFolderIsAFailure() {
        model::State().settings.ExportPath = m_export.path().toStdString() + "/no/such/";
        card::ComposeCard(card::CardMode::Print, withCode("A1"));
        QCOMPARE(m_boxes->texts().size(), 1);
        QVERIFY(m_boxes->texts()[0].startsWith(QStringLiteral("印刷に失敗しました")));
    }
};

} // namespace mimosa::test

QTEST_MAIN(mimosa::test::PdfFallbackTest)
#include "PdfFallbackTest.moc"
