// The main window: layout as designed, and what each control does.
#include "app/MainWindow.h"
#include "app/MainWindowIds.h"
#include "app/Startup.h"
#include "card/PdfPageSetupIds.h"
#include "card/Printer.h"
#include "list/BukkenListIds.h"
#include "list/ListWindowHost.h"
#include "model/AppState.h"
#include "model/Cp932.h"
#include "support/MessageAnswerer.h"
#include "support/ScratchApp.h"
#include "support/WhenShown.h"
#include "ui/FontService.h"
#include "ui/HelpWindow.h"
#include "ui/Services.h"
#include "ui/Twips.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTest>

namespace mimosa::test {

namespace ids = app::ids;

using namespace mimosa::app;
using namespace mimosa::ui;

namespace {

// Stores the five UTF-8 names in CP932, the encoding in which the settings hold their texts. The
// loop bound and the array size are both five, one for each entry of FontNames, and have to change
// together.
void setFaces(const std::array<const char*, 5>& faces) {
    for (int i = 0; i < 5; ++i)
        model::State().settings.FontNames[i] = model::cp932::fromUtf8(faces[i]);
}

} // namespace

// Each test builds its own MainWindow on the stack, finds controls by object name from the ids and
// drives them as a user would, while a MessageAnswerer collects the message boxes. The settings
// live in the global model::State(), so a value set by one test is not bound to that test; init
// puts the faces back before each of them.
class MainWindowTest : public QObject {
    Q_OBJECT
    // The list window writes its file into the application folder.
    std::optional<ScratchApp> m_app;

private slots:
    // Qt Test calls this before every test function and every data row. emplace destroys the
    // previous ScratchApp before it builds the next, so two never exist at once. The faces set
    // here pass the font check; fontCheck replaces them with those of its row.
    void init() {
        m_app.emplace();
        setFaces({"IPAゴシック", "IPAゴシック", "IPA明朝", "IPAゴシック", "IPA明朝"});
    }

    // The design is in twips, 1/1440 inch: at 96 dpi 15 twips make a pixel, so 4470 x 2970 comes
    // to 298 x 198.
    void windowFrame() {
        MainWindow w;
        QCOMPARE(w.windowTitle(), QStringLiteral("ミモザカード"));
        QCOMPARE(w.size(), QSize(Tw(4470), Tw(2970)));
        // Equal minimum and maximum sizes are what keeps the user from resizing the window, whose
        // controls have fixed positions.
        QCOMPARE(w.minimumSize(), w.maximumSize());
        QCOMPARE(w.palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
    }

    // Rectangles are relative to the parent named in the row. The item input button sits on the
    // panel, the other four directly on the window, so moving a button between the two changes
    // what its numbers mean.
    void buttons_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("twips");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QColor>("colour");
        const QColor red(0xC0, 0, 0), blue(0, 0, 0xC0), black(0, 0, 0);
        QTest::newRow("Command1") << ids::ItemInput << ids::Panel << QRect(120, 120, 4215, 735)
                                  << "項目入力＆印刷" << red;
        QTest::newRow("Command4") << ids::PrinterSetup << ids::Window << QRect(120, 1080, 1935, 495)
                                  << "プリンタ設定" << blue;
        QTest::newRow("Command3D2") << ids::Settings << ids::Window << QRect(2400, 1080, 1935, 495)
                                    << "システム設定" << blue;
        QTest::newRow("Command3D3")
            << ids::Help << ids::Window << QRect(1680, 2160, 1215, 495) << "説明" << black;
        QTest::newRow("Command3D1")
            << ids::Quit << ids::Window << QRect(3120, 2160, 1215, 495) << "終了" << black;
    }
    void buttons() {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, twips);
        QFETCH(QString, caption);
        QFETCH(QColor, colour);
        MainWindow w;
        // findChild searches all levels, so it also finds the button on the panel. The parent
        // therefore needs its own check, and it comes before the geometry that depends on it.
        auto* b = w.findChild<QPushButton*>(name);
        QVERIFY(b);
        QCOMPARE(b->parentWidget()->objectName(), parent);
        QCOMPARE(b->geometry(), TwRect(twips.x(), twips.y(), twips.width(), twips.height()));
        QCOMPARE(b->text(), caption);
        QCOMPARE(b->palette().color(QPalette::ButtonText), colour);
        // QFontInfo reports the face really in use, not the one asked for. Comparing it with
        // ResolveFace lets the test pass on a machine where another face stands in.
        QCOMPARE(QFontInfo(b->font()).family(), ResolveFace(QStringLiteral("IPAゴシック")));
        QCOMPARE(b->font().pointSizeF(), 13.5);
    }

    // The closing loop takes direct children only, because geometry() is relative to the parent
    // and only theirs can be compared with the window's rectangle. The address line, for example,
    // ends at 2760 + 165 = 2925 twips, inside the height of 2970.
    void otherControls() {
        MainWindow w;
        auto* panel = w.findChild<QWidget*>(ids::Panel);
        QVERIFY(panel);
        QCOMPARE(panel->geometry(), TwRect(0, 0, 4455, 975));
        auto* image = w.findChild<QLabel*>(ids::Image);
        QVERIFY(image);
        QCOMPARE(image->geometry(), TwRect(120, 1680, 960, 960));
        // A label whose picture failed to load still has the right geometry, so the pixmap is
        // checked separately.
        QVERIFY(!image->pixmap().isNull());
        auto* label = w.findChild<QLabel*>(ids::Address);
        QVERIFY(label);
        QCOMPARE(label->geometry(), TwRect(0, 2760, 4455, 165));
        QVERIFY(label->text().startsWith(QStringLiteral("https://")));
        // The flag is masked out because alignment() also carries the vertical alignment, which is
        // left open here.
        QVERIFY(label->alignment() & Qt::AlignHCenter);
        QCOMPARE(label->font().pointSizeF(), 8.25);
        // Everything lies inside the window.
        for (QWidget* c : w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QVERIFY2(w.rect().contains(c->geometry()), qPrintable(c->objectName()));
    }

    // Starts at the item input button and follows the focus chain for five steps. The expected
    // list ends with the button it began with, which shows that Tab wraps round from the last
    // button to the first.
    void tabOrderFollowsTable() {
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QStringList expected = {ids::ItemInput, ids::PrinterSetup, ids::Settings,
                                      ids::Help,      ids::Quit,         ids::ItemInput};
        QWidget* f = w.findChild<QWidget*>(ids::ItemInput);
        f->setFocus();
        QStringList seen{f->objectName()};
        for (int i = 1; i < expected.size(); ++i) {
            f = f->nextInFocusChain();
            // The chain is a ring of all widgets, including labels and the panel, so those that
            // Tab passes over are skipped. The bit is tested rather than the whole policy, since
            // StrongFocus contains TabFocus too.
            while (!(f->focusPolicy() & Qt::TabFocus))
                f = f->nextInFocusChain();
            seen << f->objectName();
        }
        QCOMPARE(seen, expected);
    }

    // One bad face among five is enough to fail. The empty name stands first and the blank one
    // last, so a check that stopped short at either end would be noticed, and a name of two spaces
    // counts as missing.
    void fontCheck_data() {
        QTest::addColumn<QStringList>("faces");
        QTest::addColumn<bool>("passes");
        QTest::newRow("japanese names")
            << QStringList{"IPAゴシック", "IPAゴシック", "IPA明朝", "IPAゴシック", "IPA明朝"}
            << true;
        QTest::newRow("latin names")
            << QStringList{"IPAGothic", "IPAPGothic", "IPAMincho", "DejaVu Sans", "IPAPMincho"}
            << true;
        QTest::newRow("first empty")
            << QStringList{"", "IPAゴシック", "IPA明朝", "IPAゴシック", "IPA明朝"} << false;
        QTest::newRow("last blank")
            << QStringList{"IPAゴシック", "IPAゴシック", "IPA明朝", "IPAゴシック", "  "} << false;
        QTest::newRow("not installed")
            << QStringList{"IPAゴシック", "ＨＧ明朝Ｅ", "IPA明朝", "IPAゴシック", "IPA明朝"}
            << false;
        // The designed faces print with their metric twins where they are not
        // installed, so a folder from a machine that has them works at once.
        QTest::newRow("designed faces") << QStringList{"ＭＳ ゴシック", "ＭＳ ゴシック",
                                                       "ＭＳ 明朝", "ＭＳ ゴシック", "ＭＳ 明朝"}
                                        << true;
        QTest::newRow("designed faces by their latin names")
            << QStringList{"MS Gothic", "MS PGothic", "MS Mincho", "ＭＳ Ｐ明朝", "MS Gothic"}
            << true;
    }
    void fontCheck() {
        QFETCH(QStringList, faces);
        QFETCH(bool, passes);
        for (int i = 0; i < 5; ++i)
            model::State().settings.FontNames[i] = model::cp932::fromUtf8(faces[i].toStdString());
        // The check is tested by itself before the click, so a failure tells whether the check or
        // the button's use of it is wrong.
        QCOMPARE(MainWindow::FontsUsable(), passes);

        MessageAnswerer log;
        MainWindow w;
        w.show();
        bool listShown = false;
        // The watch has to exist before the click: the list is modal, and click() does not return
        // until the callback hides it.
        auto watch = test::WhenShown(list::ids::Window, [&](QWidget* list) {
            listShown = true;
            list->hide();
        });
        w.findChild<QPushButton*>(ids::ItemInput)->click();
        // A passing check shows the list window modally (the watch hides it).
        QCOMPARE(listShown, passes);
        if (passes) {
            QVERIFY(log.seen.isEmpty());
        } else {
            QCOMPARE(log.texts(), QStringList{QStringLiteral("最初にシステム設定を行って下さい")});
            QCOMPARE(log.seen[0].icon, Icon::None);
        }
        // The list was only hidden, so it would outlive this MainWindow and reach the next row. It
        // is unloaded while m_app still exists, because its file goes into that folder.
        list::UnloadListWindow();
    }

    // The picture is a label without a click() of its own, so mouse events are sent to its centre.
    // The count staying at one after the second click shows that the address line added no box.
    void imageOpensAbout() {
        MessageAnswerer log;
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* image = w.findChild<QLabel*>(ids::Image);
        QTest::mouseClick(image, Qt::LeftButton, {}, image->rect().center());
        QCOMPARE(log.seen.size(), 1);
        QCOMPARE(log.seen[0].title, QStringLiteral("Information"));
        // The address line does not react.
        auto* label = w.findChild<QLabel*>(ids::Address);
        QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
        QCOMPARE(log.seen.size(), 1);
    }

    void helpButtonPlaysAndOpensGuide() {
        // The application folder's own copy, whatever else is installed.
        QFile wave(m_app->filePath(QStringLiteral("JAPYEAH.WAV")));
        // The write is tried only if the open succeeded, and it has to report all four bytes.
        QVERIFY(wave.open(QIODevice::WriteOnly) && wave.write("RIFF") == 4);
        wave.close();
        SoundRecorder rec;
        // The recorder is a local registered by pointer. It is deregistered right after the click
        // and before the checks, since a failing check returns at once and would leave a pointer
        // to a dead object.
        SetSoundRecorder(&rec);
        model::State().settings.SoundOn = 1;
        MainWindow w;
        w.show();
        bool opened = false;
        auto watch = test::WhenShown(QStringLiteral("HelpWindow"), [&](QWidget* h) {
            opened = true;
            h->close();
        });
        w.findChild<QPushButton*>(ids::Help)->click();
        SetSoundRecorder(nullptr);
        QVERIFY(opened);
        QCOMPARE(rec.played, QStringList{m_app->filePath(QStringLiteral("JAPYEAH.WAV"))});
    }

    // Which dialog appears depends on the printers of the machine running the test. Both are
    // watched, and the branch at the end requires one to have shown and the other not.
    void printerSetup() {
        MessageAnswerer log;
        MainWindow w;
        w.show();
        bool dialog = false;
        bool pageSetup = false;
        QString okText;
        QStringList choices;
        // The texts are copied out while the dialog is open, because it may no longer exist once
        // click() returns. Empty entries are left out so that they do not upset the count below.
        auto watch = test::WhenShown(ids::PrinterDialog, [&](QWidget* d) {
            dialog = true;
            if (auto* box = d->findChild<QDialogButtonBox*>())
                okText = box->button(QDialogButtonBox::Ok)->text();
            if (auto* printers = d->findChild<QComboBox*>(QStringLiteral("printers")))
                for (int i = 0; i < printers->count(); ++i)
                    if (!printers->itemText(i).isEmpty())
                        choices << printers->itemText(i);
            d->close();
        });
        auto watchPage = test::WhenShown(card::page_ids::Window, [&](QWidget* d) {
            pageSetup = true;
            d->close();
        });
        w.findChild<QPushButton*>(ids::PrinterSetup)->click();
        QVERIFY(log.seen.isEmpty());
        if (card::PrinterAvailable()) {
            QVERIFY(dialog);
            QVERIFY(!pageSetup);
            QCOMPARE(okText, QStringLiteral("OK"));
            // Every printer, and PDF output to a file named there.
            for (const QString& printer : QPrinterInfo::availablePrinterNames())
                QVERIFY(choices.removeOne(printer));
            // Each printer's name was taken out of the choices above, so with two printers three
            // choices shrink to one: the PDF output.
            QCOMPARE(choices.size(), 1);
        } else {
            // The platform's dialog could only offer a file: the paper of the
            // PDF output instead.
            QVERIFY(!dialog);
            QVERIFY(pageSetup);
        }
    }

    void quitAndCloseBoxEndTheWindow_data() {
        QTest::addColumn<bool>("byButton");
        QTest::newRow("終了") << true;
        QTest::newRow("close box") << false;
    }
    void quitAndCloseBoxEndTheWindow() {
        QFETCH(bool, byButton);
        MainWindow w;
        // exec() blocks until the window ends, so everything done to the open window happens in
        // this callback, which has to be set up beforehand.
        auto watch = test::WhenShown(ids::Window, [&](QWidget*) {
            // Escape does not leave the program.
            QTest::keyClick(&w, Qt::Key_Escape);
            QVERIFY(w.isVisible());
            if (byButton)
                w.findChild<QPushButton*>(ids::Quit)->click();
            else
                w.close();
        });
        QElapsedTimer t;
        t.start();
        w.exec();
        QVERIFY(!w.isVisible());
        // Fails a run in which the window did end, but only after a long wait.
        QVERIFY(t.elapsed() < 15000);
    }
};

} // namespace mimosa::test

// Creates the QApplication and runs the private slots. The moc file is included below because the
// Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(mimosa::test::MainWindowTest)
#include "MainWindowTest.moc"
