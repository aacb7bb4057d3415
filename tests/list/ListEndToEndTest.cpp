// A whole run through the real windows: the program starts on a data file,
// the user adds a property, edits another and deletes a third in the list
// window and the entry form, and ends the program. The data file written is
// compared with one written by hand.
#include "app/MainWindowIds.h"
#include "app/Startup.h"
#include "card/ComposeCard.h"
#include "card/PdfPageSetupIds.h"
#include "card/Printer.h"
#include "entry/ItemInputIds.h"
#include "list/BukkenListIds.h"
#include "model/AppState.h"
#include "model/Cp932.h"
#include "model/PropertyFile.h"
#include "support/MessageAnswerer.h"
#include "support/PdfPages.h"
#include "support/ProblemAnswerer.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace mimosa::test {

namespace {

QByteArray fixture(const char* name) {
    QFile f(QStringLiteral(MIMOSA_FIXTURES "/list/fixtures/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs step once the modal window named `name` is the one taking input, so a
// step can be queued before the click that opens that window.
void whenModal(const char* name, std::function<void(QWidget&)> step) {
    auto* poll = new QTimer(qApp);
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, qApp, [=] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->objectName() == QLatin1String(name)) {
            poll->deleteLater();
            poll->stop();
            step(*modal);
        } else if (++*tries > 500) {
            poll->deleteLater();
            poll->stop();
            QTest::qFail(qPrintable(QStringLiteral("no window %1").arg(QLatin1String(name))),
                         __FILE__, __LINE__);
            if (modal)
                modal->close();
        }
    });
    poll->start(10);
}

template <typename T> T* child(QWidget& w, const char* name) {
    T* c = w.findChild<T*>(QString::fromLatin1(name));
    if (!c)
        QTest::qFail(name, __FILE__, __LINE__);
    return c;
}

void clickButton(QWidget& w, const char* name) {
    if (auto* b = child<QPushButton>(w, name))
        QTest::mouseClick(b, Qt::LeftButton);
}

// Replaces a box's text the way a user does: into the box, select all, then
// type; Japanese text arrives from the input method as a committed string.
void typeInto(QWidget& form, const char* box, const QString& text) {
    auto* edit = child<QLineEdit>(form, box);
    if (!edit)
        return;
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii) {
        QTest::keyClicks(edit, text);
    } else {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(edit, &commit);
    }
}

void clickLine(QWidget& listWindow, int row) {
    auto* list = child<QListView>(listWindow, list::ids::List);
    if (!list)
        return;
    const QRect r = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(30, r.center().y()));
}

} // namespace

class ListEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void addEditDeleteThenEndWritesTheExpectedFile() {
        QTemporaryDir dir;
        const QString appDir = dir.path();
        {
            QFile data(appDir + QStringLiteral("/BUKKEN.DAT"));
            QVERIFY(data.open(QIODevice::WriteOnly));
            data.write(fixture("list-before.DAT"));
        }
        MessageAnswerer boxes(ui::Answer::No); // the first start's "データを初期化します"

        whenModal(app::ids::Window, [](QWidget& main) {
            whenModal(list::ids::Window, [&main](QWidget& list) {
                // Add: a new property from the default one, with its own code,
                // name and room.
                whenModal(entry::ids::Window, [](QWidget& form) {
                    auto* code = child<QLineEdit>(form, entry::ids::Code);
                    code->setFocus();
                    QTest::keyClicks(code, QStringLiteral("d004"));
                    typeInto(form, entry::ids::BuildingName, QStringLiteral("グリーンハイツ"));
                    typeInto(form, entry::ids::RoomNo, QStringLiteral("305"));
                    clickButton(form, entry::ids::Save);
                });
                clickButton(list, list::ids::Add);

                // Edit B002 (second line): a new rent.
                clickLine(list, 1);
                whenModal(entry::ids::Window, [](QWidget& form) {
                    typeInto(form, entry::ids::Rent, QStringLiteral("55000"));
                    clickButton(form, entry::ids::Save);
                });
                clickButton(list, list::ids::Edit);

                // Delete C003, now the third line.
                clickLine(list, 2);
                clickButton(list, list::ids::Delete); // answered Yes
                clickButton(list, list::ids::Back);
                clickButton(main, app::ids::Quit);
            });
            clickButton(main, app::ids::ItemInput);
        });
        boxes.answer(ui::Answer::Yes);
        app::RunApplication(appDir);

        QCOMPARE(boxes.unscripted, 0);
        QVERIFY(boxes.texts().contains(QStringLiteral("「メゾン桜 5」\r\nを削除します")));
        QFile written(appDir + QStringLiteral("/BUKKEN.DAT"));
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray got = written.readAll();
        const QByteArray want = fixture("list-after.DAT");
        QVERIFY(!want.isEmpty());
        if (got != want) {
            qWarning().noquote() << "written:\n"
                                 << QString::fromUtf8(model::cp932::toUtf8(got.toStdString()));
        }
        QCOMPARE(got, want);
    }

    // With no printer, プリンタ設定 chooses the paper of the PDF output, and
    // 一括印刷 of the three marked properties (one of each kind) writes one
    // PDF: a page per marked line in list order, each page what a single
    // print of that card writes. A card too large for the paper is refused
    // once for the whole batch.
    void batchWithoutAPrinterIsOnePdf_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<bool>("prints");
        QTest::newRow("A4 portrait") << 1.0 << false << true;
        QTest::newRow("magnification 2 on A4 landscape") << 2.0 << true << true;
        QTest::newRow("magnification 2 on A4 portrait") << 2.0 << false << false;
    }
    void batchWithoutAPrinterIsOnePdf() {
        if (card::PrinterAvailable())
            QSKIP("needs a machine without printers (list_pdf_batch_test hides them)");
        QFETCH(double, scale);
        QFETCH(bool, landscape);
        QFETCH(bool, prints);
        QTemporaryDir dir;
        const QString appDir = dir.path();
        for (const char* bg : {"BG01.WMF", "BG02.WMF", "BG03.WMF"})
            QVERIFY(QFile::copy(QStringLiteral(MIMOSA_APP_DIR "/") + QLatin1String(bg),
                                appDir + QStringLiteral("/") + QLatin1String(bg)));
        {
            QFile data(appDir + QStringLiteral("/BUKKEN.DAT"));
            QVERIFY(data.open(QIODevice::WriteOnly));
            data.write(fixture("list-before.DAT"));
        }
        MessageAnswerer boxes(ui::Answer::No);
        // A card too large for the paper is found before the batch; it goes on.
        ProblemAnswerer problems;
        QString paperShown;
        whenModal(app::ids::Window, [&](QWidget& main) {
            model::State().settings.PrintScale = static_cast<float>(scale);
            whenModal(card::page_ids::Window, [&](QWidget& setup) {
                QTest::mouseClick(child<QRadioButton>(setup, landscape ? card::page_ids::Landscape
                                                                       : card::page_ids::Portrait),
                                  Qt::LeftButton);
                paperShown = child<QLabel>(setup, card::page_ids::Fit)->text();
                clickButton(setup, card::page_ids::Ok);
            });
            clickButton(main, app::ids::PrinterSetup);
            whenModal(list::ids::Window, [&main](QWidget& list) {
                clickButton(list, list::ids::MarkAll);
                clickButton(list, list::ids::PrintMarked); // answered Yes
                clickButton(list, list::ids::Back);
                clickButton(main, app::ids::Quit);
            });
            clickButton(main, app::ids::ItemInput);
        });
        boxes.answer(ui::Answer::Yes);
        app::RunApplication(appDir);
        QCOMPARE(boxes.unscripted, 0);
        QCOMPARE(paperShown, prints ? QStringLiteral("この用紙に収まります。")
                                    : QStringLiteral("この用紙には収まりません。"));

        const QStringList pdfs = QDir(appDir).entryList({QStringLiteral("*.pdf*")}, QDir::Files);
        const QString overflow =
            QStringLiteral("印刷範囲をオーバーしました\r\n拡大率をもっと小さくして下さい");
        if (!prints) {
            QVERIFY(pdfs.isEmpty());
            QCOMPARE(boxes.texts().count(overflow), 1);
            QCOMPARE(problems.reports.size(), std::size_t(1));
            QCOMPARE(problems.reports[0].rows.size(), std::size_t(3));
            QCOMPARE(problems.reports[0].rows[0].problem,
                     QStringLiteral("カードが印刷範囲をオーバーします"));
            return;
        }
        QVERIFY(problems.reports.empty());
        const QString batch = appDir + QStringLiteral("/") +
                              QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
                              QStringLiteral("_cards.pdf");
        QCOMPARE(pdfs, QStringList{QFileInfo(batch).fileName()});
        QVERIFY(
            boxes.texts().contains(QStringLiteral("プリンタがないため、"
                                                  "3枚のカードをPDFファイルに保存しました\r\n") +
                                   batch));
        QCOMPARE(PdfInfo(batch, "Pages"), QStringLiteral("3"));
        QCOMPARE(PdfInfo(batch, "Page size").startsWith(QStringLiteral("842 x 595")), landscape);

        // The same three cards printed one by one, as the entry form's 印刷.
        std::vector<model::BukkenRecord> records(3);
        QCOMPARE(model::ParsePropertyData(fixture("list-before.DAT").toStdString(), records, {}),
                 3);
        const char* names[] = {"コーポ緑", "ハイツ青葉", "メゾン桜"};
        const char* kinds[] = {"アパート", "マンション", "貸家"};
        QTemporaryDir pages;
        for (int i = 0; i < 3; ++i) {
            card::ComposeCard(card::CardMode::Print, records[static_cast<std::size_t>(i)]);
            const QString single =
                appDir + QStringLiteral("/") +
                QString::fromStdString(records[static_cast<std::size_t>(i)].Code).trimmed() +
                QStringLiteral(".pdf");
            const QString text = PdfPageText(batch, i + 1);
            QVERIFY2(text.contains(QString::fromUtf8(names[i])), names[i]);
            QVERIFY2(text.contains(QString::fromUtf8(kinds[i])), kinds[i]);
            QVERIFY(text.contains(
                QString::fromStdString(records[static_cast<std::size_t>(i)].Code).trimmed()));
            const QImage alone =
                PdfPageImage(single, 1, pages.filePath(QStringLiteral("single%1").arg(i)));
            QVERIFY(!alone.isNull());
            QVERIFY2(alone == PdfPageImage(batch, i + 1,
                                           pages.filePath(QStringLiteral("batch%1").arg(i))),
                     names[i]);
        }
    }
};

} // namespace mimosa::test

QTEST_MAIN(mimosa::test::ListEndToEndTest)
#include "ListEndToEndTest.moc"
