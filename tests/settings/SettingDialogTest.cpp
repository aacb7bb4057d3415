/*
 * Drives the settings dialog as a user would, with clicks and single key presses, and checks what
 * it shows, which messages it raises and what reaches the shared settings. Each test runs between
 * init, which builds a scratch application folder and fills model::State().settings, and cleanup,
 * which tears both down. The dialog reads those settings while it is being constructed, so a test
 * that needs other values has to set them before it opens one. Results are read back from the same
 * global settings, and in the save and restart tests also from the settings file on disk.
 */
#include "app/Startup.h"
#include "entry/EntryLineEdit.h"
#include "model/AppState.h"
#include "model/Cp932Qt.h"
#include "model/SettingsFile.h"
#include "settings/PreviewPanel.h"
#include "settings/Setting.h"
#include "settings/SettingIds.h"
#include "settings/SettingsDialogHost.h"
#include "support/MessageAnswerer.h"
#include "support/ReadOnlyFolder.h"
#include "support/ScratchApp.h"
#include "ui/FontService.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace mimosa::test {

namespace ids = settings::ids;

using settings::Setting;

namespace {

// The settings hold CP932 bytes while the literals here are UTF-8, so Japanese text must pass
// through this before it is stored in or compared with a setting.
std::string bytes(const char* utf8) {
    return model::cp932::fromUtf8(utf8);
}

// The faces a system might list: two that are offered under their Japanese
// names, one vertical-writing and one Western face that are not.
const QStringList Families = {QStringLiteral("IPA明朝"), QStringLiteral("@IPAゴシック"),
                              QStringLiteral("IPAゴシック"), QStringLiteral("DejaVu Sans"),
                              QStringLiteral("IPA Pゴシック")};

// One flat colour per file lets a test recognise a picture by a single pixel. QVERIFY returns only
// from this function, so after a failed save the caller still goes on, with the test already
// marked as failed.
void writeBitmap(const QString& path, const QColor& colour) {
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(path, "BMP"));
}

} // namespace

// Qt Test runs the private slots as tests, with init before and cleanup after each of them, and
// once per row where a slot has a partner ending in _data. Helpers must therefore stay outside the
// slots section, or they would run as tests.
class SettingDialogTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void loadShowsTheSettings();
    void openedDialogShowsTheLastBackground();
    void magnification_data();
    void magnification();
    void magnificationTakesFourTypedCharacters();
    void uninstalledFaceMustBeChosen();
    void designedFaceIsOfferedWhereItsTwinIsInstalled();
    void badMagnificationReportedBeforeEmptyFont();
    void exportPathCompletedWithSlash();
    void missingExportFolderKeepsCompletedPath();
    void margins_data();
    void margins();
    void backgroundListsUpperCaseWithoutWorkingPicture();
    void backgroundStoredInUpperCase();
    void mail_data();
    void mail();
    void pageTexts_data();
    void pageTexts();
    void pageTextRowsLookLikeTheOthers();
    void companyNameKeptInCp932();
    void cancelChangesNothing();
    void previewsFollowFocusAndChoices();
    void loadWithoutBackgroundsPreviewsLastFont();
    void pictureFillsThePreviewArea();
    void tabOrderFollowsTheTable();
    void enterInABoxDoesNotClose();
    void installedJapaneseFacesAreOffered();
    void hostOpensTheDialogModally();
    void settingsSurviveARestart();
    void okSavesTheSettingsFileAtOnce();
    void okThatCannotSaveSaysSoOnceAndKeepsTheSettings();
    void relativeExportPathBecomesTheApplicationFolder_data();
    void relativeExportPathBecomesTheApplicationFolder();

private:
    // The default list makes the offered faces independent of the fonts installed on the machine.
    // A test that wants the real ones constructs Setting without a list.
    std::unique_ptr<Setting> open(const QStringList& families = Families);
    // Searches m_dialog, which must already be set. A wrong name or widget type ends the whole run
    // through qFatal, so callers can use the result without a null check.
    template <class T> T* control(const char* name) const {
        T* w = m_dialog->findChild<T*>(QString::fromLatin1(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    void type(const char* box, const QString& text);
    void pick(QComboBox* box, int index);
    void clickOk();
    // Both halves are needed: a refused OK leaves the window open, and a cancelled dialog is
    // hidden too but with another result.
    bool accepted() const {
        return !m_dialog->isVisible() && m_dialog->result() == QDialog::Accepted;
    }

    // The optionals let init build a new answerer and scratch application for each test and let
    // cleanup choose the order in which they go.
    std::optional<MessageAnswerer> m_boxes;
    std::optional<ScratchApp> m_app;
    std::unique_ptr<Setting> m_dialog;
};

// The fixture is valid as it stands: a test that presses OK without typing anything gets no
// message. A new field with a check of its own needs an acceptable value here, or unrelated tests
// will start to fail.
void SettingDialogTest::init() {
    m_boxes.emplace(ui::Answer::No);
    m_app.emplace();
    const QString dir = m_app->path() + QLatin1Char('/');
    // Red and blue identify the two usable backgrounds. The green temp.bmp is a good picture too,
    // but the background lists have to leave it out.
    writeBitmap(dir + QStringLiteral("BG01.BMP"), Qt::red);
    writeBitmap(dir + QStringLiteral("BG02.BMP"), Qt::blue);
    writeBitmap(dir + QStringLiteral("temp.bmp"), Qt::green);
    // The lower-case name is there to show that the lists present it as BG04.WMF.
    for (const char* name : {"bg04.wmf", "BROKEN.BMP"}) { // listed, but no picture
        QFile broken(dir + QString::fromLatin1(name));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
    }
    // The export path tests need a subfolder that exists, because OK refuses a path whose folder
    // is missing.
    QDir(dir).mkdir(QStringLiteral("export"));

    app::InstallModelHooks();
    model::Settings& s = model::State().settings;
    s.SoundOn = 1;
    s.CompanyName = bytes("ＬＵＰＩＮＯ不動産");
    // The lowest magnification that OK accepts.
    s.PrintScale = 1.0f;
    // All five names are among the offered faces, so no box starts empty. Boxes 2 and 4 differ
    // from the rest, which makes a mix-up between boxes visible.
    s.FontNames = {bytes("IPAゴシック"), bytes("IPAゴシック"), bytes("IPA明朝"),
                   bytes("IPAゴシック"), bytes("IPA明朝")};
    // A ticked box is held as -1, not 1; only group 2 starts in italics.
    s.FontItalic = {0, 0, -1, 0, 0};
    s.BackgroundFiles = {"BG01.BMP", "BG02.BMP", "BG01.BMP"};
    // The application folder exists and its path ends with a slash, so an untouched box passes the
    // path check unchanged.
    s.ExportPath = model::State().AppPath;
    s.DefaultRecord = model::SampleRecord();
}

// The dialog goes first, while the answerer and the scratch folder it may still use exist; the
// folder goes last.
void SettingDialogTest::cleanup() {
    m_dialog.reset();
    m_boxes.reset();
    m_app.reset();
}

// The caller owns the result. In "m_dialog = open()" the new dialog is built and shown before the
// assignment destroys the old one, so a second call in the same test has both alive for a moment.
std::unique_ptr<Setting> SettingDialogTest::open(const QStringList& families) {
    auto dialog = std::make_unique<Setting>(nullptr, families);
    dialog->show();
    dialog->activateWindow();
    // Focus checks depend on an active window. A failure here only warns, so tests that do not
    // look at the focus can still pass, and the warning explains a focus check that fails later.
    if (!QTest::qWaitForWindowActive(dialog.get()))
        qWarning("dialog not active");
    return dialog;
}

// Replaces the whole content of a box: the click gives it the focus, Ctrl+A selects what is there,
// and the first character typed overwrites the selection.
void SettingDialogTest::type(const char* box, const QString& text) {
    auto* edit = control<QLineEdit>(box);
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    // An empty text sends no character that could overwrite the selection, so it has to be deleted
    // explicitly.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    // One key per character, as a keyboard (or an input method's commit) sends
    // Japanese text.
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character outside the basic plane takes two UTF-16 units, which must arrive in one key
        // event. Then n is 2, and i += 1 together with the loop's own ++i steps over both units. A
        // high surrogate at the very end is sent alone.
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString key = text.mid(i, n);
        // Japanese characters have no key code of their own; the line edit inserts the text
        // carried by the event, so Key_unknown is enough.
        QTest::sendKeyEvent(QTest::Press, edit, Qt::Key_unknown, key, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, edit, Qt::Key_unknown, key, Qt::NoModifier);
        i += n - 1;
    }
}

// Selects by keyboard, so the box reacts as it does for a user. Home goes to the first item from
// wherever the box stands, even from no selection, and each Down moves one further: index 2 is
// Home, Down, Down. Taking the focus can already change the preview before any key is sent.
void SettingDialogTest::pick(QComboBox* box, int index) {
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(box, Qt::Key_Down);
}

// Only presses the button. OK may refuse and leave the window open, so the caller has to ask
// accepted().
void SettingDialogTest::clickOk() {
    QTest::mouseClick(control<QPushButton>(ids::Ok), Qt::LeftButton);
}

void SettingDialogTest::loadShowsTheSettings() {
    model::State().settings.PrintScale = 12.5f;
    model::State().settings.TopMargin = 3;
    model::State().settings.LeftMargin = -2;
    m_dialog = open();
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("システム設定"));
    QVERIFY(m_dialog->isEnabled());
    QVERIFY(!QApplication::overrideCursor()); // the hourglass is gone
    bool helpKey = false;
    // The shortcut is only looked up, not pressed, so no help is opened.
    for (const QShortcut* key : m_dialog->findChildren<QShortcut*>())
        helpKey = helpKey || key->key() == QKeySequence(Qt::Key_F1);
    QVERIFY(helpKey);

    // Of the five faces in Families, the vertical "@" face and the Western DejaVu Sans drop out
    // and the rest are sorted. This order gives the indexes used with pick: 0 is IPA Pゴシック, 1 is
    // IPAゴシック, 2 is IPA明朝.
    const QStringList faces = {QStringLiteral("IPA Pゴシック"), QStringLiteral("IPAゴシック"),
                               QStringLiteral("IPA明朝")};
    const char* const fontBoxes[] = {ids::FontBoxes[0], ids::FontBoxes[1], ids::FontBoxes[2],
                                     ids::FontBoxes[3], ids::FontBoxes[4]};
    const char* const faceShown[] = {"IPAゴシック", "IPAゴシック", "IPA明朝", "IPAゴシック",
                                     "IPA明朝"};
    for (int i = 0; i < 5; ++i) {
        auto* box = control<QComboBox>(fontBoxes[i]);
        QStringList items;
        for (int j = 0; j < box->count(); ++j)
            items << box->itemText(j);
        QCOMPARE(items, faces);
        QCOMPARE(box->currentText(), QString::fromUtf8(faceShown[i]));
    }
    QCOMPARE(control<QCheckBox>(ids::ItalicBoxes[2])->isChecked(), true);
    QCOMPARE(control<QCheckBox>(ids::ItalicBoxes[0])->isChecked(), false);
    QCOMPARE(control<QComboBox>(ids::BackgroundBoxes[0])->currentText(),
             QStringLiteral("BG01.BMP"));
    QCOMPARE(control<QComboBox>(ids::BackgroundBoxes[1])->currentText(),
             QStringLiteral("BG02.BMP"));
    // Loaded values are shown with two decimals, so this text has five characters although only
    // four can be typed into the box.
    QCOMPARE(control<QLineEdit>(ids::Scale)->text(), QStringLiteral("12.50"));
    QCOMPARE(control<QLineEdit>(ids::TopMargin)->text(), QStringLiteral("3"));
    QCOMPARE(control<QLineEdit>(ids::LeftMargin)->text(), QStringLiteral("-2"));
    QCOMPARE(control<QLineEdit>(ids::CompanyName)->text(), QStringLiteral("ＬＵＰＩＮＯ不動産"));
    QCOMPARE(control<QLineEdit>(ids::ExportPath)->text(), m_app->path() + QLatin1Char('/'));
    QCOMPARE(control<settings::PreviewPanel>(ids::Preview)->caption(),
             QStringLiteral("漢字\r\n123ABC"));
    QCOMPARE(control<QPushButton>(ids::Ok)->text(), QStringLiteral("ＯＫ"));
    QCOMPARE(control<QPushButton>(ids::Cancel)->text(), QStringLiteral("ｷｬﾝｾﾙ"));

    // Pressing OK on an untouched dialog shows that loaded values pass the dialog's own checks,
    // and that 12.5 survives the way through the text "12.50" and back.
    clickOk();
    QVERIFY(m_boxes->texts().isEmpty());
    QVERIFY(accepted());
    QCOMPARE(model::State().settings.PrintScale, 12.5f);
}

// The column "shown" is what the box holds after OK, also when the value is refused: the text is
// read as a number and written back with two decimals. So "0.5" becomes "0.50" and is still too
// small, and "abc" counts as 0 and becomes "0.00". The column "stored" is only looked at where
// "ok" is true.
void SettingDialogTest::magnification_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<float>("stored");
    QTest::newRow("1") << "1"
                       << "1.00" << true << 1.0f;
    QTest::newRow("99.9") << "99.9"
                          << "99.90" << true << 99.9f;
    QTest::newRow("0.5") << "0.5"
                         << "0.50" << false << 0.0f;
    QTest::newRow("100") << "100"
                         << "100.00" << false << 0.0f;
    QTest::newRow("abc") << "abc"
                         << "0.00" << false << 0.0f;
    QTest::newRow("2.25") << "2.25"
                          << "2.25" << true << 2.25f;
    // Full-width digits and the full-width point are read like their plain forms.
    QTest::newRow("full-width 1.5") << QStringLiteral("１．５") << "1.50" << true << 1.5f;
}

void SettingDialogTest::magnification() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, ok);
    QFETCH(float, stored);
    // No row stores 3.0, so finding it afterwards proves that a refused value left the setting
    // alone.
    model::State().settings.PrintScale = 3.0f;
    m_dialog = open();
    type(ids::Scale, typed);
    clickOk();
    QCOMPARE(control<QLineEdit>(ids::Scale)->text(), shown);
    QCOMPARE(accepted(), ok);
    if (ok) {
        QVERIFY(m_boxes->texts().isEmpty());
        QCOMPARE(model::State().settings.PrintScale, stored);
    } else {
        QCOMPARE(m_boxes->texts(),
                 QStringList{QStringLiteral("印刷倍率は 1.0～99.9 の間で指定して下さい")});
        // The click had moved the focus to OK, so the dialog itself must have brought it back to
        // the faulty box.
        QCOMPARE(QApplication::focusWidget(), control<QLineEdit>(ids::Scale));
        QCOMPARE(model::State().settings.PrintScale, 3.0f);
    }
}

// The limit counts the point as well: "12.3" fills the box, and the 4 and 5 that follow are
// dropped.
void SettingDialogTest::magnificationTakesFourTypedCharacters() {
    m_dialog = open();
    type(ids::Scale, QStringLiteral("12.345"));
    QCOMPARE(control<QLineEdit>(ids::Scale)->text(), QStringLiteral("12.3"));
}

// A stored face that is not offered is not replaced by another: its box starts with nothing
// selected, OK refuses until the user picks a face, and the stored name survives the refusal.
void SettingDialogTest::uninstalledFaceMustBeChosen() {
    model::State().settings.FontNames[3] = bytes("ＭＳ Ｐ明朝風");
    m_dialog = open();
    auto* box = control<QComboBox>(ids::FontBoxes[3]);
    QCOMPARE(box->currentIndex(), -1);
    QVERIFY(box->currentText().isEmpty());
    clickOk();
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("フォントが未指定です")});
    QCOMPARE(QApplication::focusWidget(), box);
    QVERIFY(!accepted());
    QCOMPARE(model::State().settings.FontNames[3], bytes("ＭＳ Ｐ明朝風"));

    pick(box, 2); // IPA明朝
    clickOk();
    QVERIFY(accepted());
    QCOMPARE(model::State().settings.FontNames[3], bytes("IPA明朝"));
}

// A stored ＭＳ face that is not installed is still offered when the list holds the IPA face paired
// with it. The box and the setting keep the ＭＳ name; only the drawing uses the twin.
void SettingDialogTest::designedFaceIsOfferedWhereItsTwinIsInstalled() {
    // Where the real faces exist, the preview would draw them and not the twins, so the checks
    // below would not apply. One face is taken as the sign for all of them.
    if (ui::FaceInstalled(QStringLiteral("ＭＳ ゴシック")))
        QSKIP("the designed faces are installed here");
    model::Settings& s = model::State().settings;
    s.FontNames = {bytes("ＭＳ ゴシック"), bytes("ＭＳ ゴシック"), bytes("ＭＳ 明朝"),
                   bytes("ＭＳ Ｐゴシック"), bytes("ＭＳ 明朝")};
    // A copy from before the dialog opens, to show that OK writes back the ＭＳ names and not those
    // of the twins.
    const auto stored = s.FontNames;
    m_dialog = open();
    for (int i = 0; i < 5; ++i) {
        auto* box = control<QComboBox>(ids::FontBoxes[i]);
        QStringList items;
        for (int j = 0; j < box->count(); ++j)
            items << box->itemText(j);
        // Each once, among the installed faces, in their sorted place.
        QCOMPARE(items,
                 (QStringList{QStringLiteral("IPA Pゴシック"), QStringLiteral("IPAゴシック"),
                              QStringLiteral("IPA明朝"), QStringLiteral("ＭＳ Ｐゴシック"),
                              QStringLiteral("ＭＳ ゴシック"), QStringLiteral("ＭＳ 明朝")}));
        QCOMPARE(box->currentText(), model::cp932::toQString(stored[i]));
    }
    // The preview draws the twin.
    control<QComboBox>(ids::FontBoxes[2])->setFocus(Qt::TabFocusReason);
    // QFontInfo reports the font the system actually resolved. The requested names may differ
    // between the two sides; the family drawn may not.
    QCOMPARE(QFontInfo(control<settings::PreviewPanel>(ids::Preview)->font()).family(),
             QFontInfo(ui::MakeFont(QStringLiteral("IPA明朝"), 10)).family());
    clickOk();
    QVERIFY(m_boxes->texts().isEmpty());
    QVERIFY(accepted());
    QCOMPARE(model::State().settings.FontNames, stored);

    // Without its twin installed, a designed face is not offered.
    model::State().settings.FontNames[0] = bytes("ＭＳ ゴシック");
    // This list has the Mincho twin but no Gothic one, so ＭＳ ゴシック has to disappear from the box
    // and leave it without a selection.
    m_dialog = open({QStringLiteral("IPA明朝"), QStringLiteral("DejaVu Sans")});
    QCOMPARE(control<QComboBox>(ids::FontBoxes[0])->findText(QStringLiteral("ＭＳ ゴシック")), -1);
    QCOMPARE(control<QComboBox>(ids::FontBoxes[0])->currentIndex(), -1);
}

// Two faults at once, yet exactly one message: OK stops at the first check that fails, and the
// magnification is checked before the fonts.
void SettingDialogTest::badMagnificationReportedBeforeEmptyFont() {
    model::State().settings.FontNames[0] = bytes("存在しない書体");
    m_dialog = open();
    type(ids::Scale, QStringLiteral("0"));
    clickOk();
    QCOMPARE(m_boxes->texts(),
             QStringList{QStringLiteral("印刷倍率は 1.0～99.9 の間で指定して下さい")});
}

// Blanks around the path are removed before the slash is added; otherwise the slash would follow
// the blanks and name another folder.
void SettingDialogTest::exportPathCompletedWithSlash() {
    m_dialog = open();
    type(ids::ExportPath, QStringLiteral("  ") + m_app->path() + QStringLiteral("/export  "));
    clickOk();
    QVERIFY(m_boxes->texts().isEmpty());
    QVERIFY(accepted());
    // The path is expected in the file system's encoding, unlike the company name and page texts,
    // which are kept in CP932.
    QCOMPARE(model::State().settings.ExportPath,
             QFile::encodeName(m_app->path() + QStringLiteral("/export/")).toStdString());
}

// The box is rewritten with the completed path even though OK then refuses it, while the setting
// keeps its old value. Unlike the number and mail checks, this refusal leaves the focus on the OK
// button.
void SettingDialogTest::missingExportFolderKeepsCompletedPath() {
    m_dialog = open();
    const QString missing = m_app->path() + QStringLiteral("/nowhere");
    type(ids::ExportPath, missing);
    auto* ok = control<QPushButton>(ids::Ok);
    clickOk();
    QCOMPARE(m_boxes->texts(),
             QStringList{QStringLiteral("外部出力パスのディレクトリが存在しません")});
    QCOMPARE(control<QLineEdit>(ids::ExportPath)->text(), missing + QLatin1Char('/'));
    QCOMPARE(QApplication::focusWidget(), ok); // not moved
    QVERIFY(!accepted());
    QCOMPARE(model::State().settings.ExportPath, model::State().AppPath);

    // An empty path names the root folder, which exists.
    m_boxes->clear();
    type(ids::ExportPath, QString());
    clickOk();
    QVERIFY(m_boxes->texts().isEmpty());
    // The empty text is completed like other paths: nothing plus a slash gives "/".
    QCOMPARE(model::State().settings.ExportPath, std::string("/"));
}

// Halves round to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. Text that is no number
// counts as 0 and is accepted. The limits are those of a signed 16-bit value: 32767 passes and
// 32768 does not. "1e9" is read in full as 1000000000 and refused, not cut down to 1.
void SettingDialogTest::margins_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("stored");
    QTest::newRow("2.5") << "2.5" << true << 2;
    QTest::newRow("3.5") << "3.5" << true << 4;
    QTest::newRow("x") << "x" << true << 0;
    QTest::newRow("-12") << "-12" << true << -12;
    QTest::newRow("32767") << "32767" << true << 32767;
    QTest::newRow("32768") << "32768" << false << 0;
    QTest::newRow("-99999") << "-99999" << false << 0;
    QTest::newRow("1e9") << "1e9" << false << 0;
    QTest::newRow("full-width 15") << QStringLiteral("１５") << true << 15;
}

void SettingDialogTest::margins() {
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    QFETCH(int, stored);
    // Each row runs once for either margin. Messages and both settings are put back at the top of
    // the loop, since init and cleanup do not run between the two passes.
    for (const char* box : {ids::TopMargin, ids::LeftMargin}) {
        m_boxes->clear();
        model::State().settings.TopMargin = 7;
        model::State().settings.LeftMargin = 7;
        m_dialog = open();
        type(box, typed);
        clickOk();
        const auto& s = model::State().settings;
        const int top = s.TopMargin, left = s.LeftMargin;
        QCOMPARE(accepted(), ok);
        if (ok) {
            QVERIFY(m_boxes->texts().isEmpty());
            // Wrapping the name in a QByteArray compares the characters; two bare char pointers
            // would compare addresses. The other margin must still hold its 7, which catches a box
            // tied to the wrong setting.
            QCOMPARE(QByteArray(box) == ids::TopMargin ? top : left, stored);
            QCOMPARE(QByteArray(box) == ids::TopMargin ? left : top, 7);
        } else {
            QCOMPARE(m_boxes->texts(),
                     QStringList{QStringLiteral("余白は -32768～32767 の間で指定して下さい")});
            QCOMPARE(QApplication::focusWidget(), control<QLineEdit>(box));
            QCOMPARE(top, 7);
            QCOMPARE(left, 7);
        }
    }
}

// Names are listed in upper case and sorted. BROKEN.BMP appears although it holds no picture, so
// being listed does not mean that a file can be drawn.
void SettingDialogTest::backgroundListsUpperCaseWithoutWorkingPicture() {
    m_dialog = open();
    const QStringList expected = {QStringLiteral("BG01.BMP"), QStringLiteral("BG02.BMP"),
                                  QStringLiteral("BG04.WMF"), QStringLiteral("BROKEN.BMP")};
    for (const char* name :
         {ids::BackgroundBoxes[0], ids::BackgroundBoxes[1], ids::BackgroundBoxes[2]}) {
        auto* box = control<QComboBox>(name);
        QStringList items;
        for (int j = 0; j < box->count(); ++j)
            items << box->itemText(j);
        QCOMPARE(items, expected);
    }
}

void SettingDialogTest::backgroundStoredInUpperCase() {
    writeBitmap(m_app->path() + QStringLiteral("/bg05.bmp"), Qt::green);
    // A name stored in upper case finds its file whatever the file's case,
    // and the preview shows that file.
    model::State().settings.BackgroundFiles[1] = "BG05.BMP";
    // The opposite case to the one above: the setting is in lower case and the file on disk,
    // BG02.BMP, in upper case.
    model::State().settings.BackgroundFiles[2] = "bg02.bmp";
    m_dialog = open();
    QCOMPARE(control<QComboBox>(ids::BackgroundBoxes[1])->currentText(),
             QStringLiteral("BG05.BMP"));
    QCOMPARE(control<QComboBox>(ids::BackgroundBoxes[2])->currentText(),
             QStringLiteral("BG02.BMP"));
    control<QComboBox>(ids::BackgroundBoxes[1])->setFocus(Qt::TabFocusReason);
    const QImage shown = control<QLabel>(ids::PreviewImage)->pixmap().toImage();
    // Among the listed pictures only bg05.bmp is green, so this pixel proves which file was
    // opened. The centre is used because it is far from the edges.
    QCOMPARE(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::green));

    // The added bg05.bmp sorts after bg04.wmf, so index 2 is the same item as in the plain
    // fixture.
    pick(control<QComboBox>(ids::BackgroundBoxes[0]), 2); // bg04.wmf, listed as BG04.WMF
    clickOk();
    QVERIFY(accepted());
    // The selected item's text, whatever the case of the file behind it.
    const auto& files = model::State().settings.BackgroundFiles;
    QCOMPARE(files[0], std::string("BG04.WMF"));
    QCOMPARE(files[1], std::string("BG05.BMP"));
    QCOMPARE(files[2], std::string("BG02.BMP"));
}

// Outer blanks are removed before the check, while a blank inside is refused. An empty address is
// allowed and clears the setting. A full-width ＠ does not count as @, although the number boxes do
// accept full-width digits.
void SettingDialogTest::mail_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("stored");
    QTest::newRow("plain") << "info@lupino.co.jp" << true << "info@lupino.co.jp";
    QTest::newRow("blanks around") << "  info@lupino.co.jp  " << true << "info@lupino.co.jp";
    QTest::newRow("empty") << "" << true << "";
    QTest::newRow("no at") << "lupino.co.jp" << false << "";
    QTest::newRow("blank inside") << "info @lupino.co.jp" << false << "";
    QTest::newRow("name and brackets") << "Lupino <info@lupino.co.jp>" << false << "";
    QTest::newRow("quotes") << "\"info\"@lupino.co.jp" << false << "";
    QTest::newRow("full-width at") << "info＠lupino.co.jp" << false << "";
}

void SettingDialogTest::mail() {
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    QFETCH(QString, stored);
    // No row stores this address, so both an unwanted change and a missing one show up.
    model::State().settings.ContactMailAddress = "old@example.jp";
    m_dialog = open();
    QCOMPARE(control<QLineEdit>(ids::MailAddress)->text(), QStringLiteral("old@example.jp"));
    type(ids::MailAddress, typed);
    clickOk();
    QCOMPARE(accepted(), ok);
    if (ok) {
        QVERIFY(m_boxes->texts().isEmpty());
        QCOMPARE(model::State().settings.ContactMailAddress, stored.toStdString());
    } else {
        QCOMPARE(m_boxes->texts(),
                 QStringList{QStringLiteral("メールアドレスの形式が正しくありません")});
        QCOMPARE(QApplication::focusWidget(), control<QLineEdit>(ids::MailAddress));
        QCOMPARE(model::State().settings.ContactMailAddress, std::string("old@example.jp"));
    }
}

// Only outer blanks are removed: the full-width space inside the transaction line stays, and a
// line of nothing but blanks becomes empty. Straight quotes turn into the full-width ”, whereas
// angle brackets are kept as typed.
void SettingDialogTest::pageTexts_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("transaction");
    QTest::addColumn<QString>("storedTitle");
    QTest::addColumn<QString>("storedTransaction");
    QTest::newRow("unchanged") << "相鉄沿線不動産情報"
                               << "＜取引態様＞　専任媒介"
                               << "相鉄沿線不動産情報"
                               << "＜取引態様＞　専任媒介";
    QTest::newRow("the shop's own, blanks around") << "  ミモザ不動産 "
                                                   << " ＜取引態様＞　一般媒介  "
                                                   << "ミモザ不動産"
                                                   << "＜取引態様＞　一般媒介";
    QTest::newRow("no transaction line") << "ミモザ"
                                         << "   "
                                         << "ミモザ"
                                         << "";
    QTest::newRow("quotes") << "\"A\""
                            << "<b>"
                            << "”A”"
                            << "<b>";
}

void SettingDialogTest::pageTexts() {
    QFETCH(QString, title);
    QFETCH(QString, transaction);
    QFETCH(QString, storedTitle);
    QFETCH(QString, storedTransaction);
    // The fixture sets no page texts, so the defaults have to be put in before the dialog reads
    // them; the next two checks name these defaults.
    model::SetDefaultPageTexts(model::State().settings);
    m_dialog = open();
    QCOMPARE(control<QLineEdit>(ids::PageTitle)->text(), QStringLiteral("相鉄沿線不動産情報"));
    QCOMPARE(control<QLineEdit>(ids::TransactionType)->text(),
             QStringLiteral("＜取引態様＞　専任媒介"));
    type(ids::PageTitle, title);
    type(ids::TransactionType, transaction);
    clickOk();
    QVERIFY(accepted());
    QVERIFY(m_boxes->texts().isEmpty());
    QCOMPARE(model::State().settings.PageTitle, model::cp932::fromQString(storedTitle));
    QCOMPARE(model::State().settings.TransactionType, model::cp932::fromQString(storedTransaction));
}

void SettingDialogTest::pageTextRowsLookLikeTheOthers() {
    m_dialog = open();
    // Two more rows of the same height and step below the mail row, each
    // with its caption; the window grows by them.
    const QRect mail = control<QLineEdit>(ids::MailAddress)->geometry();
    const QRect title = control<QLineEdit>(ids::PageTitle)->geometry();
    const QRect transaction = control<QLineEdit>(ids::TransactionType)->geometry();
    const int step = ui::Tw(540);
    QCOMPARE(title, mail.translated(0, step));
    QCOMPARE(transaction, mail.translated(0, 2 * step));
    // 5340 + 3 * 540 is 6960 twips. The sum is converted in one go, as a conversion in parts could
    // round differently.
    QCOMPARE(m_dialog->height(), ui::Tw(5340 + 3 * 540));
    QVERIFY(transaction.bottom() < m_dialog->height());
    for (const char* caption : {"ページ題名", "取引態様"}) {
        QLabel* found = nullptr;
        // The captions are looked up by their text, not by object name. If none matches, found
        // stays null and the check below reports the missing caption.
        for (QLabel* l : m_dialog->findChildren<QLabel*>())
            if (l->text() == QString::fromUtf8(caption))
                found = l;
        QVERIFY2(found, caption);
        QCOMPARE(found->alignment(), Qt::AlignRight | Qt::AlignVCenter);
        // QRect::center drops half pixels, so a label and a box of different heights can share a
        // middle line and still differ by one.
        QVERIFY(
            qAbs(
                found->geometry().center().y() -
                (found->text() == QStringLiteral("取引態様") ? transaction : title).center().y()) <=
            1);
    }
    QCOMPARE(control<QLineEdit>(ids::PageTitle)->font(),
             control<QLineEdit>(ids::CompanyName)->font());
}

void SettingDialogTest::companyNameKeptInCp932() {
    m_dialog = open();
    // The character é has no CP932 form and turns into ？ as it is typed, and straight quotes turn
    // into ”. Blanks stay in the box until OK, which then removes the outer ones, including the
    // full-width space at the end.
    type(ids::CompanyName, QStringLiteral("  Café \"ミモザ\"　"));
    // Typed characters enter in their stored form.
    QCOMPARE(control<QLineEdit>(ids::CompanyName)->text(), QStringLiteral("  Caf？ ”ミモザ”　"));
    clickOk();
    QVERIFY(accepted());
    QCOMPARE(model::State().settings.CompanyName, bytes("Caf？ ”ミモザ”"));
}

void SettingDialogTest::cancelChangesNothing() {
    // A full copy taken before any dialog opens; both ways of leaving are compared with it.
    const model::Settings before = model::State().settings;
    // First pass leaves by the Cancel button, second by Escape pressed inside a text box.
    for (bool byEscape : {false, true}) {
        m_dialog = open();
        for (int i = 0; i < 5; ++i) {
            // The object names are put together from the index here and not taken from the ids
            // table, so renaming these controls in the dialog makes control end the run at this
            // line.
            pick(control<QComboBox>(qPrintable(QStringLiteral("Combo1_%1").arg(i))), 0);
            QTest::mouseClick(control<QCheckBox>(qPrintable(QStringLiteral("Check3D1_%1").arg(i))),
                              Qt::LeftButton);
        }
        for (int i = 0; i < 3; ++i)
            pick(control<QComboBox>(qPrintable(QStringLiteral("Combo2_%1").arg(i))), 2);
        type(ids::Scale, QStringLiteral("5"));
        type(ids::TopMargin, QStringLiteral("10"));
        type(ids::LeftMargin, QStringLiteral("20"));
        type(ids::CompanyName, QStringLiteral("別の会社"));
        type(ids::ExportPath, QStringLiteral("/tmp"));
        type(ids::MailAddress, QStringLiteral("a@b.jp"));
        type(ids::PageTitle, QStringLiteral("別の題名"));
        type(ids::TransactionType, QString());
        if (byEscape)
            QTest::keyClick(control<QLineEdit>(ids::TransactionType), Qt::Key_Escape);
        else
            QTest::mouseClick(control<QPushButton>(ids::Cancel), Qt::LeftButton);
        QVERIFY(!m_dialog->isVisible());
        QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
        QVERIFY(model::State().settings == before);
    }
    // Leaving without OK runs none of the checks that could raise a message.
    QVERIFY(m_boxes->texts().isEmpty());
}

void SettingDialogTest::previewsFollowFocusAndChoices() {
    m_dialog = open();
    auto* panel = control<settings::PreviewPanel>(ids::Preview);
    auto* image = control<QLabel>(ids::PreviewImage);
    // The sample text is hidden by drawing it in the panel's own background colour, so that colour
    // is noted first for the comparison further down.
    const QColor panelBack = panel->palette().color(QPalette::Window);
    // Reads the pixmap afresh at each call, because the dialog replaces it whenever another
    // background is chosen.
    auto centre = [image] {
        const QImage shown = image->pixmap().toImage();
        return shown.pixelColor(shown.width() / 2, shown.height() / 2);
    };

    // A font group: the sample text in its face and italic, no picture.
    pick(control<QComboBox>(ids::FontBoxes[2]), 1); // IPAゴシック
    QVERIFY(!image->isVisible());
    QCOMPARE(panel->captionColor(), QColor(Qt::black));
    // Only the family is compared, so the size given to MakeFont does not matter here.
    QCOMPARE(panel->font().family(), ui::MakeFont(QStringLiteral("IPAゴシック"), 10).family());
    QVERIFY(panel->font().italic());
    QCOMPARE(panel->font().pointSizeF(), 31.5);
    QTest::mouseClick(control<QCheckBox>(ids::ItalicBoxes[2]), Qt::LeftButton);
    QVERIFY(!panel->font().italic());

    // A background: its picture fills the area and hides the sample text.
    control<QComboBox>(ids::BackgroundBoxes[1])->setFocus(Qt::TabFocusReason);
    QVERIFY(image->isVisible());
    QCOMPARE(panel->captionColor(), panelBack);
    QCOMPARE(centre(), QColor(Qt::blue));
    pick(control<QComboBox>(ids::BackgroundBoxes[1]), 0); // BG01.BMP
    QCOMPARE(centre(), QColor(Qt::red));
    // End jumps straight to the last item. Going there with Down would pass BG02.BMP, and the
    // picture left standing would then be its blue one instead of the red one.
    QTest::keyClick(control<QComboBox>(ids::BackgroundBoxes[1]), Qt::Key_End); // BROKEN.BMP
    QCOMPARE(control<QComboBox>(ids::BackgroundBoxes[1])->currentText(),
             QStringLiteral("BROKEN.BMP"));
    QCOMPARE(centre(), QColor(Qt::red)); // the picture shown stays

    // Back to a font: focus alone is enough.
    control<QCheckBox>(ids::ItalicBoxes[4])->setFocus(Qt::TabFocusReason);
    QVERIFY(!image->isVisible());
    QCOMPARE(panel->font().family(), ui::MakeFont(QStringLiteral("IPA明朝"), 10).family());
    QCOMPARE(panel->captionColor(), QColor(Qt::black));
}

void SettingDialogTest::openedDialogShowsTheLastBackground() {
    // The first box gets the focus as the window opens; the picture of the
    // last background the load selected (BG01.BMP, red) stays in view.
    m_dialog = open();
    // The focus arrives through the event loop once the window is active, so this waits for it.
    // This first focus must not switch the preview to the font group, although a later move of the
    // focus does.
    QTRY_VERIFY(control<QComboBox>(ids::FontBoxes[0])->hasFocus());
    auto* image = control<QLabel>(ids::PreviewImage);
    QVERIFY(image->isVisible());
    const QImage shown = image->pixmap().toImage();
    QCOMPARE(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::red));
}

void SettingDialogTest::loadWithoutBackgroundsPreviewsLastFont() {
    // No file matches, so none of the three boxes selects anything and no picture replaces the
    // sample text of the last font group.
    model::State().settings.BackgroundFiles = {"GONE.WMF", "GONE.WMF", "GONE.WMF"};
    // Only group 4 is in italics, so an italic sample proves that the load ended on the last group
    // and not on an earlier one.
    model::State().settings.FontItalic = {0, 0, 0, 0, -1};
    // Before any focus arrives: what the load itself left.
    Setting dialog(nullptr, Families);
    auto* panel = dialog.findChild<settings::PreviewPanel*>(ids::Preview);
    auto* image = dialog.findChild<QLabel*>(ids::PreviewImage);
    // These dialogs are never shown, so isVisible would be false for all their children. isHidden
    // tells whether the label itself was hidden.
    QVERIFY(image->isHidden());
    QCOMPARE(panel->font().family(), ui::MakeFont(QStringLiteral("IPA明朝"), 10).family());
    QVERIFY(panel->font().italic());
    QCOMPARE(dialog.findChild<QComboBox*>(ids::BackgroundBoxes[0])->currentIndex(), -1);

    // With a background found, the load ends on its picture.
    model::State().settings.BackgroundFiles[1] = "bg02.bmp";
    // Only the middle box finds its file; the missing one after it does not bring the sample text
    // back.
    Setting second(nullptr, Families);
    QVERIFY(!second.findChild<QLabel*>(ids::PreviewImage)->isHidden());
}

void SettingDialogTest::pictureFillsThePreviewArea() {
    // A small bitmap, left half red, right half green, is stretched over the
    // whole area.
    QImage half(20, 10, QImage::Format_RGB32);
    half.fill(Qt::red);
    // Columns 10 to 19 turn green, which puts the border exactly in the middle of the 20 columns.
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 20; ++x)
            half.setPixelColor(x, y, Qt::green);
    QVERIFY(half.save(m_app->path() + QStringLiteral("/HALF.BMP"), "BMP"));
    model::State().settings.BackgroundFiles[2] = "half.bmp";
    m_dialog = open();
    auto* image = control<QLabel>(ids::PreviewImage);
    control<QComboBox>(ids::BackgroundBoxes[2])->setFocus(Qt::TabFocusReason);
    QCOMPARE(control<QComboBox>(ids::BackgroundBoxes[2])->currentText(),
             QStringLiteral("HALF.BMP"));
    const QImage shown = image->pixmap().toImage();
    // The pixmap is measured in device pixels and the label in logical ones; on a screen with
    // ratio 2 the picture is twice as wide and high as the label.
    QCOMPARE(shown.size(), image->size() * image->devicePixelRatioF());
    const int w = shown.width(), h = shown.height();
    // The samples lie a quarter of the width away from the border, where scaling cannot blend the
    // two colours. The bottom right pixel shows that the picture reaches the corner.
    QCOMPARE(shown.pixelColor(w / 4, h / 2), QColor(Qt::red));
    QCOMPARE(shown.pixelColor(3 * w / 4, h / 2), QColor(Qt::green));
    QCOMPARE(shown.pixelColor(w - 1, h - 1), QColor(Qt::green));

    // A shipped metafile under a lower-case name fills it too.
    const QString shipped = QStringLiteral(MIMOSA_APP_DIR "/BG01.WMF");
    if (!QFile::exists(shipped))
        QSKIP("no shipped background");
    // QFile::copy does not overwrite an existing file, so the unreadable bg04.wmf written by init
    // has to go first.
    QFile::remove(m_app->path() + QStringLiteral("/bg04.wmf"));
    QVERIFY(QFile::copy(shipped, m_app->path() + QStringLiteral("/bg04.wmf")));
    pick(control<QComboBox>(ids::BackgroundBoxes[2]), 2); // BG04.WMF
    QCOMPARE(control<QComboBox>(ids::BackgroundBoxes[2])->currentText(),
             QStringLiteral("BG04.WMF"));
    const QImage metafile = image->pixmap().toImage();
    // A file that cannot be drawn leaves the previous picture in place, so an unchanged image
    // would mean that the metafile had failed to load.
    QVERIFY(metafile != shown);
    int drawn = 0; // pixels the metafile drew on the white paper
    // Every fourth pixel in both directions, one in sixteen, is enough to find out whether
    // anything was drawn.
    for (int y = 0; y < metafile.height(); y += 4)
        for (int x = 0; x < metafile.width(); x += 4)
            drawn += metafile.pixelColor(x, y) != QColor(Qt::white);
    QVERIFY(drawn > 0);
}

void SettingDialogTest::tabOrderFollowsTheTable() {
    m_dialog = open();
    // The last entry repeats the first, so the walk also proves that Tab wraps round from OK. The
    // 24 names take 23 key presses, since the first is where the focus starts.
    const QStringList expected = {ids::FontBoxes[0],
                                  ids::ItalicBoxes[0],
                                  ids::FontBoxes[1],
                                  ids::ItalicBoxes[1],
                                  ids::FontBoxes[2],
                                  ids::ItalicBoxes[2],
                                  ids::FontBoxes[3],
                                  ids::ItalicBoxes[3],
                                  ids::FontBoxes[4],
                                  ids::ItalicBoxes[4],
                                  ids::BackgroundBoxes[0],
                                  ids::BackgroundBoxes[1],
                                  ids::BackgroundBoxes[2],
                                  ids::Scale,
                                  ids::TopMargin,
                                  ids::LeftMargin,
                                  ids::CompanyName,
                                  ids::ExportPath,
                                  ids::MailAddress,
                                  ids::PageTitle,
                                  ids::TransactionType,
                                  ids::Cancel,
                                  ids::Ok,
                                  ids::FontBoxes[0]};
    QCOMPARE(QApplication::focusWidget()->objectName(), expected.first());
    QStringList seen{QApplication::focusWidget()->objectName()};
    for (int i = 1; i < expected.size(); ++i) {
        // Each Tab goes to whichever control has the focus at that moment; sending them all to one
        // widget would not follow the chain.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(seen, expected);
}

// A QDialog normally lets Enter in a line edit press its default button, which would close a
// half-filled form. Here the window has to stay open until a button itself has the focus.
void SettingDialogTest::enterInABoxDoesNotClose() {
    m_dialog = open();
    type(ids::CompanyName, QStringLiteral("ミモザ"));
    QTest::keyClick(control<QLineEdit>(ids::CompanyName), Qt::Key_Return);
    QVERIFY(m_dialog->isVisible());
    // On a button, Enter presses it.
    control<QPushButton>(ids::Ok)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(control<QPushButton>(ids::Ok), Qt::Key_Return);
    QVERIFY(accepted());
    QCOMPARE(model::State().settings.CompanyName, bytes("ミモザ"));
}

void SettingDialogTest::installedJapaneseFacesAreOffered() {
    if (!ui::FaceInstalled(QStringLiteral("IPAゴシック")))
        QSKIP("IPA fonts are not installed");
    // Without a list the dialog takes the faces installed on the system. It is never shown,
    // because only the contents of its boxes are read.
    m_dialog = std::make_unique<Setting>(nullptr);
    auto* box = control<QComboBox>(ids::FontBoxes[0]);
    QVERIFY(box->findText(QStringLiteral("IPAゴシック")) >= 0);
    QVERIFY(box->findText(QStringLiteral("IPA明朝")) >= 0);
    for (int i = 0; i < box->count(); ++i) {
        // A name is Japanese when its CP932 form has more bytes than the name has characters:
        // IPA明朝 is 5 characters and 3 + 4 = 7 bytes, while DejaVu Sans is 11 of each and would
        // fail.
        const QString face = box->itemText(i);
        QVERIFY2(!face.startsWith(QLatin1Char('@')), qPrintable(face));
        // Only Japanese names (at least one double-byte character) may start
        // with a Latin letter.
        if (face[0].isLetter() && face[0].unicode() < 0x80)
            QVERIFY2(model::cp932::fromQString(face).size() > size_t(face.size()),
                     qPrintable(face));
    }
    QCOMPARE(box->currentText(), QStringLiteral("IPAゴシック"));

    // A face stored by its Western name is the same font.
    model::State().settings.FontNames[1] = "IPAMincho";
    m_dialog = std::make_unique<Setting>(nullptr);
    QCOMPARE(control<QComboBox>(ids::FontBoxes[1])->currentText(), QStringLiteral("IPA明朝"));
}

void SettingDialogTest::hostOpensTheDialogModally() {
    bool seen = false;
    // ShowSettingDialog does not return until the dialog closes, so the check has to be queued
    // before the call and runs inside the dialog's own event loop. It must also close the dialog,
    // or the call would go on waiting.
    QTimer::singleShot(0, [&seen] {
        auto* dialog = qobject_cast<Setting*>(QApplication::activeModalWidget());
        seen = dialog && dialog->isModal();
        if (dialog)
            dialog->reject();
    });
    settings::ShowSettingDialog(nullptr);
    QVERIFY(seen);
}

void SettingDialogTest::settingsSurviveARestart() {
    // First run: no settings file yet.
    model::ResetState();
    // ResetState followed by InitEnvironment imitates a new start of the program in the same
    // folder. What init put in memory is dropped, so LoadSettings has only the folder to go by.
    app::InitEnvironment(m_app->path());
    model::LoadSettings();
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("データを初期化します")});
    m_boxes->clear();

    m_dialog = open();
    pick(control<QComboBox>(ids::FontBoxes[1]), 2); // IPA明朝
    QTest::mouseClick(control<QCheckBox>(ids::ItalicBoxes[0]), Qt::LeftButton);
    pick(control<QComboBox>(ids::BackgroundBoxes[0]), 2); // BG04.WMF
    pick(control<QComboBox>(ids::BackgroundBoxes[1]), 1); // BG02.BMP
    pick(control<QComboBox>(ids::BackgroundBoxes[2]), 0); // BG01.BMP
    type(ids::Scale, QStringLiteral("1.5"));
    type(ids::TopMargin, QStringLiteral("12"));
    type(ids::LeftMargin, QStringLiteral("-3"));
    type(ids::CompanyName, QStringLiteral("ミモザ不動産"));
    type(ids::ExportPath, m_app->path() + QStringLiteral("/export"));
    type(ids::MailAddress, QStringLiteral("info@mimosa.jp"));
    type(ids::PageTitle, QStringLiteral("ミモザ沿線情報"));
    type(ids::TransactionType, QString());
    clickOk();
    QVERIFY(accepted());
    // A copy and not a reference, because ResetState below replaces the state it would refer to.
    const model::Settings chosen = model::State().settings;
    QVERIFY(model::SaveSettings());

    // Second run.
    model::ResetState();
    app::InitEnvironment(m_app->path());
    model::LoadSettings();
    // No message this time: the settings file was found and read, so nothing was set up anew.
    QVERIFY(m_boxes->texts().isEmpty());
    const model::Settings& s = model::State().settings;
    QVERIFY(s == chosen);
    QCOMPARE(s.FontNames[1], bytes("IPA明朝"));
    QCOMPARE(s.FontItalic[0], std::int16_t(-1));
    QCOMPARE(s.BackgroundFiles[0], std::string("BG04.WMF"));
    QCOMPARE(s.PrintScale, 1.5f);
    QCOMPARE(s.TopMargin, std::int16_t(12));
    QCOMPARE(s.LeftMargin, std::int16_t(-3));
    QCOMPARE(s.CompanyName, bytes("ミモザ不動産"));
    QCOMPARE(s.ContactMailAddress, std::string("info@mimosa.jp"));
    QCOMPARE(s.PageTitle, bytes("ミモザ沿線情報"));
    QCOMPARE(s.TransactionType, std::string());

    // And the dialog shows them again.
    m_dialog = open();
    QCOMPARE(control<QComboBox>(ids::BackgroundBoxes[0])->currentText(),
             QStringLiteral("BG04.WMF"));
    QCOMPARE(control<QLineEdit>(ids::Scale)->text(), QStringLiteral("1.50"));
    QCOMPARE(control<QLineEdit>(ids::MailAddress)->text(), QStringLiteral("info@mimosa.jp"));
    QCOMPARE(control<QLineEdit>(ids::PageTitle)->text(), QStringLiteral("ミモザ沿線情報"));
    QCOMPARE(control<QLineEdit>(ids::TransactionType)->text(), QString());
}

void SettingDialogTest::okSavesTheSettingsFileAtOnce() {
    const QString file = m_app->path() + QStringLiteral("/MMZ01.INI");
    m_dialog = open();
    type(ids::CompanyName, QStringLiteral("ミモザ不動産"));
    QTest::mouseClick(control<QPushButton>(ids::Cancel), Qt::LeftButton); // ｷｬﾝｾﾙ
    // Neither the fixture nor a cancelled dialog writes the file, so finding it later on can only
    // be the work of OK.
    QVERIFY(!QFile::exists(file));

    m_dialog = open();
    type(ids::CompanyName, QStringLiteral("ミモザ不動産"));
    // The test makes no SaveSettings call of its own; accepting the dialog has to write the file.
    clickOk();
    QVERIFY(accepted());
    QVERIFY(m_boxes->seen.isEmpty());
    // On disk before the main window takes input again.
    QCOMPARE(model::ReadWholeFile(model::SettingsFilePath()),
             model::SerializeSettings(model::State().settings));
    QCOMPARE(model::State().settings.CompanyName, bytes("ミモザ不動産"));
}

void SettingDialogTest::okThatCannotSaveSaysSoOnceAndKeepsTheSettings() {
    {
        // Writing is refused only while this object lives. The block ends before the last dialog
        // opens, so that save can succeed.
        ReadOnlyFolder readOnly(m_app->path().toStdString());
        if (!readOnly.active())
            QSKIP("this file system cannot refuse writes");
        // A failed save does not keep the dialog open: both names are accepted and stay in memory,
        // although neither reaches the disk.
        for (const char* company : {"一度目の会社", "二度目の会社"}) {
            m_dialog = open();
            type(ids::CompanyName, QString::fromUtf8(company));
            clickOk();
            QVERIFY(accepted());
            QCOMPARE(model::State().settings.CompanyName, bytes(company));
        }
    }
    // Told once, with the file and the reason; the second failure is quiet.
    QCOMPARE(m_boxes->seen.size(), 1);
    // Only the beginning is compared, because the reason after 理由: is a text that differs between
    // systems.
    QVERIFY2(m_boxes->texts()[0].startsWith(QStringLiteral("設定を保存できませんでした\r\n") +
                                            m_app->path() + QStringLiteral("/MMZ01.INI\r\n理由: ")),
             qPrintable(m_boxes->texts()[0]));
    // The failed attempts have not left an empty or partial file behind.
    QVERIFY(!QFile::exists(m_app->path() + QStringLiteral("/MMZ01.INI")));
    // The next change saves everything.
    m_dialog = open();
    // Nothing is typed here. OK writes all the settings held in memory, and that includes the name
    // from the failed saves.
    clickOk();
    QCOMPARE(m_boxes->seen.size(), 1);
    // Parsed into a separate object, so the name compared below comes from the disk and not from
    // the state in memory.
    model::Settings back;
    QVERIFY(model::ParseSettings(*model::ReadWholeFile(model::SettingsFilePath()), back));
    QCOMPARE(back.CompanyName, bytes("二度目の会社"));
}

// The folder "export" does exist inside the application folder, yet the name alone is not resolved
// against it: what counts is the leading slash.
void SettingDialogTest::relativeExportPathBecomesTheApplicationFolder_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("a name") << "export";
    QTest::newRow("dot") << ".";
    QTest::newRow("parent") << "../";
}

// Unlike a missing folder, a relative path does not stop OK. The dialog closes, one message names
// the folder used instead, and the setting becomes the application folder.
void SettingDialogTest::relativeExportPathBecomesTheApplicationFolder() {
    QFETCH(QString, typed);
    m_dialog = open();
    type(ids::ExportPath, typed);
    clickOk();
    QVERIFY(accepted());
    QCOMPARE(m_boxes->texts(),
             QStringList{QStringLiteral("外部出力パスが / で始まっていません。\r\n"
                                        "次のデータフォルダに出力します:\r\n") +
                         m_app->path() + QLatin1Char('/')});
    QCOMPARE(model::State().settings.ExportPath, model::State().AppPath);
}

} // namespace mimosa::test

// Provides main with the QApplication that the widgets need. As the Q_OBJECT class is declared in
// this source file, its moc file must be included below for the program to link.
QTEST_MAIN(mimosa::test::SettingDialogTest)
#include "SettingDialogTest.moc"
