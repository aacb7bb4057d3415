// Common services: sound, message boxes, help, about, window centring.
#include "ui/Services.h"
#include "model/AppState.h"
#include "support/MessageAnswerer.h"
#include "support/WhenShown.h"
#include "ui/HelpWindow.h"
#include "ui/MessageBox.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>
#include <QtEndian>

namespace mimosa::test {

using namespace mimosa::ui;

// Tests that only need to see which calls are made put a SoundRecorder or MessageAnswerer in
// place. Those that look at real windows arrange a timer or a WhenShown watch first, because the
// call that opens the window does not return until it is closed.
class ServicesTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test and each data row, so a setting or path changed by one does not reach
    // the next. AppPath is the folder with the shipped sounds and guide.
    void init() {
        model::ResetState();
        model::State().AppPath = model::WithTrailingSlash(MIMOSA_APP_DIR);
    }
    // Recorders are locals of the tests, so the pointer must not stay registered after them. Doing
    // it here also covers a test that a failed check ends early.
    void cleanup() { SetSoundRecorder(nullptr); }

    void playSoundFile_data() {
        // With the setting at 1 the file is played if there is an output device, and a beep
        // replaces it if there is none. The values 0, -1 and 2 silence both, so "-1 is off"
        // expects no beep although the device is missing.
        QTest::addColumn<int>("soundOn");
        QTest::addColumn<bool>("device");
        QTest::addColumn<int>("played");
        QTest::addColumn<int>("beeps");
        QTest::newRow("on, device") << 1 << true << 1 << 0;
        QTest::newRow("on, no device") << 1 << false << 0 << 1;
        QTest::newRow("off, device") << 0 << true << 0 << 0;
        QTest::newRow("off, no device") << 0 << false << 0 << 0;
        QTest::newRow("-1 is off") << -1 << false << 0 << 0;
        QTest::newRow("2 is off") << 2 << true << 0 << 0;
    }
    void playSoundFile() {
        QFETCH(int, soundOn);
        QFETCH(bool, device);
        QFETCH(int, played);
        QFETCH(int, beeps);
        SoundRecorder rec;
        rec.hasOutputDevice = device;
        SetSoundRecorder(&rec);
        model::State().settings.SoundOn = std::int16_t(soundOn);
        PlaySoundFile("CANT.WAV");
        QCOMPARE(rec.played.size(), played);
        QCOMPARE(rec.beeps, beeps);
        // The recorder gets the full path, AppPath joined with the bare file name. The list has a
        // first entry only in the rows that expect one.
        if (played)
            QCOMPARE(rec.played.first(), QStringLiteral(MIMOSA_APP_DIR "/CANT.WAV"));
    }

    void realPlaybackReturnsAtOnce() {
        // Whatever this machine's audio, the call neither blocks nor fails.
        model::State().settings.SoundOn = 1;
        QElapsedTimer t;
        t.start();
        PlaySoundFile("JAPYEAH.WAV");
        // A file that does not exist must be passed over just as quickly; the time limit below
        // covers both calls together.
        PlaySoundFile("NOSUCH.WAV");
        QVERIFY(t.elapsed() < 500);
        // Gives the event loop a moment, so that anything the calls left queued still runs within
        // this test.
        QTest::qWait(50);
    }

    void shippedSoundsAreShortWaves_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("CANT") << "CANT.WAV";
        QTest::newRow("JAPYEAH") << "JAPYEAH.WAV";
    }
    void shippedSoundsAreShortWaves() {
        QFETCH(QString, name);
        QFile f(QStringLiteral(MIMOSA_APP_DIR "/") + name);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // 44 bytes is the usual header of a PCM wave file: "RIFF" at offset 0, "WAVEfmt " at 8 and
        // the bytes per second at 28, stored little-endian.
        const QByteArray head = f.read(44);
        QCOMPARE(head.left(4), QByteArray("RIFF"));
        QCOMPARE(head.mid(8, 8), QByteArray("WAVEfmt "));
        const quint32 byteRate = qFromLittleEndian<quint32>(head.constData() + 28);
        // All that follows the header counts as samples. At 22050 bytes per second, a file of
        // 22094 bytes lasts (22094 - 44) / 22050 = 1 second.
        const double seconds = double(f.size() - 44) / byteRate;
        QVERIFY2(seconds > 0.2 && seconds < 2.0, qPrintable(QString::number(seconds)));
    }

    void messageBoxSeamRecords() {
        // No timer has to close a window here: the answerer takes each message, and the three
        // answers come back equal to the default buttons.
        MessageAnswerer log;
        QCOMPARE(ShowMessage(QStringLiteral("データを初期化します")), Answer::Ok);
        QVERIFY(!AskYesNo(QStringLiteral("を削除します"), Answer::No));
        QVERIFY(AskYesNo(QStringLiteral("印刷を開始します"), Answer::Yes));
        QCOMPARE(log.seen.size(), 3);
        QCOMPARE(log.seen[0].title, QStringLiteral("ミモザカード"));
        QCOMPARE(log.seen[0].buttons, Buttons::Ok);
        QCOMPARE(log.seen[1].buttons, Buttons::YesNo);
        QCOMPARE(log.seen[1].defaultButton, Answer::No);
        QCOMPARE(log.seen[2].text, QStringLiteral("印刷を開始します"));
    }

    void realMessageBox_data() {
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<int>("icon");
        QTest::newRow("yes default") << int(Answer::Yes) << int(Icon::None);
        QTest::newRow("no default, exclamation") << int(Answer::No) << int(Icon::Exclamation);
    }
    void realMessageBox() {
        QFETCH(int, defaultButton);
        QFETCH(int, icon);
        bool checked = false;
        // ShowMessage blocks in the event loop of the box, so the checks are queued beforehand.
        // The zero timer fires once that loop runs, when the box is the active modal widget.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            QCOMPARE(box->windowTitle(), QStringLiteral("ミモザカード"));
            QCOMPARE(box->text(), QStringLiteral("現在の入力値をデフォルトとして登録します"));
            QCOMPARE(box->icon(),
                     Icon(icon) == Icon::Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon);
            QVERIFY(box->defaultButton());
            QCOMPARE(box->defaultButton()->text(), Answer(defaultButton) == Answer::Yes
                                                       ? QStringLiteral("はい(&Y)")
                                                       : QStringLiteral("いいえ(&N)"));
            checked = true;
            QTest::keyClick(box, Qt::Key_Return); // Enter takes the default
        });
        const Answer a = ShowMessage(QStringLiteral("現在の入力値をデフォルトとして登録します"),
                                     Buttons::YesNo, Answer(defaultButton), Icon(icon));
        // A QVERIFY inside the lambda leaves only the lambda, so the flag shows that the callback
        // got past all its checks.
        QVERIFY(checked);
        QCOMPARE(a, Answer(defaultButton));
    }

    // The frame has room for the whole title even beside a short message.
    void realMessageBoxFitsItsTitle() {
        int width = 0, needed = 0;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            QFont bold = QApplication::font();
            bold.setBold(true);
            width = box->width();
            // The title is measured in the bold application font, with 100 pixels added for what
            // else the title bar holds.
            needed = QFontMetrics(bold).horizontalAdvance(box->windowTitle()) + 100;
            QTest::keyClick(box, Qt::Key_Return);
        });
        // A single character, so that the title and not the message decides how wide the box must
        // be.
        ShowMessage(QStringLiteral("済"));
        QVERIFY2(width >= needed, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(needed)));
    }

    // User text is shown as it is, never as markup; CR LF and the lone CR of
    // a paragraph break each end a line.
    void realMessageBoxShowsPlainText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("lines");
        QTest::newRow("markup and a line break")
            << QStringLiteral("「<b>太字</b>マンション 101」\r\nを削除します")
            << QStringLiteral("「<b>太字</b>マンション 101」\nを削除します") << 2;
        // CR CR LF is read as a lone CR followed by CR LF. That makes two line ends, so the text
        // takes three lines with an empty one in the middle.
        QTest::newRow("entity and paragraph break")
            << QStringLiteral("&amp;<br>\r\r\n次") << QStringLiteral("&amp;<br>\n\n次") << 3;
    }
    void realMessageBoxShowsPlainText() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(int, lines);
        QLabel* label = nullptr;
        Qt::TextFormat format = Qt::AutoText;
        QString labelText;
        int height = 0, lineHeight = 1;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // The object name Qt itself gives to the label with the message text.
            label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            if (label) {
                // The values are copied out while the box is open and checked only after it has
                // closed, so a failed check cannot skip the key press that closes it.
                format = label->textFormat();
                labelText = label->text();
                height = label->sizeHint().height();
                lineHeight = label->fontMetrics().lineSpacing();
            }
            QTest::keyClick(box, Qt::Key_Return);
        });
        ShowMessage(text, Buttons::YesNo, Answer::No);
        // From here on label is only compared with null; the widget belonged to the box and must
        // not be used any more.
        QVERIFY(label);
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(labelText, shown);
        // Room for the expected number of lines: three lines with a spacing of 20 pixels need a
        // height of at least 60.
        QVERIFY2(height >= lines * lineHeight,
                 qPrintable(
                     QStringLiteral("%1 < %2 lines of %3").arg(height).arg(lines).arg(lineHeight)));
    }

    void f1OpensHelpInAMessageBox() {
        bool opened = false;
        // Both watches are set before the blocking call. The one for the box presses F1, the one
        // for the guide closes it again, and opened must be true by the time ShowMessage returns.
        auto watch = test::WhenShown(QStringLiteral("HelpWindow"), [&](QWidget* w) {
            opened = true;
            w->close();
        });
        auto watchBox = test::WhenShown(QStringLiteral("MessageBox"), [&](QWidget* box) {
            QTest::keyClick(box, Qt::Key_F1);
            box->close();
        });
        // The box is closed without pressing its button, and the answer is still Ok.
        QCOMPARE(ShowMessage(QStringLiteral("物件コードが未入力です")), Answer::Ok);
        QVERIFY(opened);
        QVERIFY(!HelpWindow::Current());
    }

    void aboutBox() {
        MessageAnswerer log;
        ShowAbout();
        QCOMPARE(log.seen.size(), 1);
        QCOMPARE(log.seen[0].title, QStringLiteral("Information"));
        // Only the first line is compared, so the lines after it may change freely.
        QCOMPARE(log.seen[0].text.section(QLatin1Char('\n'), 0, 0),
                 QStringLiteral("ミモザカード V1.1"));
        QCOMPARE(log.seen[0].buttons, Buttons::Ok);
    }

    void showHelpPlaysThenOpensGuide() {
        SoundRecorder rec;
        SetSoundRecorder(&rec);
        model::State().settings.SoundOn = 1;
        QString text;
        QStringList playedWhenOpen;
        auto watch = test::WhenShown(QStringLiteral("HelpWindow"), [&](QWidget* w) {
            // Copied at the moment the guide appears, which proves that the sound came before the
            // window and not after it was closed.
            playedWhenOpen = rec.played;
            text = static_cast<HelpWindow*>(w)->browser()->toPlainText();
            w->close();
        });
        ShowHelp();
        QCOMPARE(playedWhenOpen, QStringList{QStringLiteral(MIMOSA_APP_DIR "/JAPYEAH.WAV")});
        // The guide decodes as Japanese and describes the windows.
        for (const char* s :
             {"ミモザカード 使い方ガイド", "物件一覧", "項目入力＆印刷", "印刷イメージ",
              "システム設定", "外部出力", "HTML作成", "BUKKEN.DAT", "MMZ01.INI"})
            QVERIFY2(text.contains(QString::fromUtf8(s)), s);
        // U+FFFD is what decoding puts in place of bytes that do not fit the encoding, so a single
        // one means the guide was read wrongly.
        QVERIFY(!text.contains(QChar(0xFFFD)));
        QVERIFY(!HelpWindow::Current());
    }

    void f1OpensHelpInAnyWindow() {
        SoundRecorder rec;
        SetSoundRecorder(&rec);
        model::State().settings.SoundOn = 1;
        QDialog window;
        window.setObjectName(QStringLiteral("SomeWindow"));
        auto* button = new QPushButton(QStringLiteral("ボタン"), &window);
        InstallHelpKey(&window);
        InstallHelpKey(&window); // a second call changes nothing
        bool opened = false;
        auto watch = test::WhenShown(QStringLiteral("HelpWindow"), [&](QWidget* w) {
            opened = true;
            // F1 inside the guide does not stack a second one.
            QTest::keyClick(w, Qt::Key_F1);
            // Leaves time for a second guide to appear before checking that the current one is
            // still this window.
            QTest::qWait(20);
            QCOMPARE(HelpWindow::Current(), static_cast<HelpWindow*>(w));
            w->close();
        });
        auto watchWindow = test::WhenShown(QStringLiteral("SomeWindow"), [&](QWidget*) {
            // The key goes to a child with the focus, not to the window on which the help key was
            // installed.
            button->setFocus();
            QTest::keyClick(button, Qt::Key_F1);
            window.close();
        });
        // Blocks until the second watch closes the window. That watch's F1 brings up the guide,
        // which the first watch closes.
        window.exec();
        QVERIFY(opened);
        // F1 opens the guide without the sound of the 説明 button.
        QVERIFY(rec.played.isEmpty());
    }

    void missingHelpFileIsSaidInTheWindow() {
        model::State().AppPath = "/nonexistent/";
        // Not even an installed copy of the program.
        qputenv("XDG_DATA_DIRS", "/nonexistent");
        qputenv("XDG_DATA_HOME", "/nonexistent");
        HelpWindow w;
        // Unset before the comparison, because a failed QCOMPARE returns at once and would leave
        // them set for the tests that follow. The file must therefore be looked up while the
        // window is constructed.
        qunsetenv("XDG_DATA_DIRS");
        qunsetenv("XDG_DATA_HOME");
        QCOMPARE(w.browser()->toPlainText(),
                 QStringLiteral("ヘルプファイルが見つかりません: /nonexistent/MMZ01.HTM"));
    }

    // The frame is centred once the window is on screen (the frame with a
    // window manager is tested in CenterWindowFrameTest).
    void centerWindow() {
        QWidget w;
        w.resize(300, 200);
        CenterWindow(&w);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QRect screen = w.screen()->geometry();
        // Centring may move the window but not resize it.
        QCOMPARE(w.size(), QSize(300, 200));
        // Polled, as the position may still change after the window is exposed. One pixel of
        // difference is allowed because QRect::center() rounds to whole pixels: a width of 300
        // starting at 0 spans 0 to 299 and gives 149.
        QTRY_VERIFY(qAbs(w.frameGeometry().center().x() - screen.center().x()) <= 1);
        QTRY_VERIFY(qAbs(w.frameGeometry().center().y() - screen.center().y()) <= 1);
    }
};

} // namespace mimosa::test

QTEST_MAIN(mimosa::test::ServicesTest)
#include "ServicesTest.moc"
