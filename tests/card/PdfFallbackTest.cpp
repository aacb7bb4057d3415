// Without a printer (or with PDF output chosen) each card becomes a PDF file
// in the export folder, named after its code; the user hears of it once.
#include "card/ComposeCard.h"
#include "card/PrintRun.h"
#include "card/Printer.h"
#include "model/AppState.h"
#include "model/Cp932Qt.h"
#include "model/Hooks.h"
#include "ui/FontService.h"
#include "ui/MessageBox.h"

#include <QDir>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace mimosa;

class PdfFallbackTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_app;
    QTemporaryDir m_export;
    QStringList m_messages;

    QString exported(const QString& name) const { return m_export.filePath(name); }

    model::BukkenRecord withCode(const char* code) {
        model::BukkenRecord r = model::SampleRecord();
        r.Code = model::FitCode(code);
        return r;
    }

private slots:
    void initTestCase() {
        model::GetHooks().faceInstalled = [](std::string_view face) {
            return ui::FaceInstalled(model::cp932::toQString(face));
        };
        ui::SetMessageResponder([this](const ui::MessageRecord& m) {
            m_messages.push_back(m.text);
            return ui::Answer::Ok;
        });
    }

    void init() {
        model::ResetState();
        model::State().AppPath = m_app.path().toStdString() + "/";
        model::InitDefaults();
        model::State().settings.ExportPath = m_export.path().toStdString() + "/";
        QDir(m_export.path()).removeRecursively();
        QDir().mkpath(m_export.path());
        m_messages.clear();
        // Run once with PDF output chosen, and once with no printer at all
        // (CUPS_SERVER naming no spooler).
        if (qEnvironmentVariableIsSet("MIMOSA_EXPECT_NO_PRINTER"))
            QVERIFY(!card::PrinterAvailable());
        else
            card::CurrentPrinter().setOutputFormat(QPrinter::PdfFormat);
    }

    void singleCardIsOneFileAndOneNotice() {
        card::ComposeCard(0, withCode("A123"));
        const QString file = exported(QStringLiteral("A123.pdf"));
        QVERIFY(QFileInfo(file).size() > 1000);
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages[0].contains(QStringLiteral("PDF")));
        QVERIFY(m_messages[0].contains(file));
        QCOMPARE(m_messages[0].startsWith(QStringLiteral("プリンタがないため")),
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
            card::ComposeCard(0, withCode("A1"));
            card::ComposeCard(0, withCode("B2"));
            card::ComposeCard(0, withCode("A1"));   // the same code again
            card::ComposeCard(0, withCode(""));     // no code
            card::ComposeCard(0, withCode("../x")); // not a plain file name
            QVERIFY(m_messages.isEmpty());
        }
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages[0].contains(QStringLiteral("5枚")));
        const QStringList files = QDir(m_export.path()).entryList({QStringLiteral("*.pdf")});
        QCOMPARE(files, (QStringList{QStringLiteral("A1.pdf"), QStringLiteral("A1_2.pdf"),
                                     QStringLiteral("B2.pdf"), QStringLiteral("card.pdf"),
                                     QStringLiteral("card_2.pdf")}));
        QVERIFY(!QFileInfo::exists(m_export.filePath(QStringLiteral("../x.pdf"))));
    }

    void unwritableFolderIsAFailure() {
        model::State().settings.ExportPath = m_export.path().toStdString() + "/no/such/";
        card::ComposeCard(0, withCode("A1"));
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages[0].startsWith(QStringLiteral("印刷に失敗しました")));
    }
};

QTEST_MAIN(PdfFallbackTest)
#include "PdfFallbackTest.moc"
