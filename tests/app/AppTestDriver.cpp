// The program's own start-up sequence in a process of its own, with message
// boxes answered and reported on stdout, so that a test can run a second
// instance, kill a run or send it a signal and still see what it showed.
//   record        run the sequence; a main window that appears is closed again
//   hold          run the sequence; once the main window is up, change a
//                 setting in memory only, print READY and wait for the end
//   open WINDOW   as hold, with WINDOW open on top of the main window:
//                   list      the list window
//                   entry     the entry form of 追加, a code typed, not registered
//                   settings  システム設定, a company name typed, no ＯＫ
//                   question  the real question of 削除 (boxes are not answered)
//                   html      HTML作成 of every property, READY once it runs
//   add CODE      through 項目入力＆印刷, 追加 and the entry form, register a
//                 property CODE "追加した物件" room 101; print READY and wait
//                 with the list window open
//   settings NAME through システム設定, set 会社名 to NAME and press ＯＫ; print
//                 READY and wait
//   time          as record, printing "MAIN <epoch ms>" when the main window is up
//   fill N        write a settings file and N generated properties beside the
//                 executable, for timing the start with a full list
// After record or hold, further arguments are the program's command line
// (--folder DIR), handled as the program itself does.
#include "app/FolderChoice.h"
#include "app/MainWindowIds.h"
#include "app/Startup.h"
#include "entry/ItemInputIds.h"
#include "list/BukkenListIds.h"
#include "model/AppState.h"
#include "model/Cp932.h"
#include "model/PropertyFile.h"
#include "model/SettingsFile.h"
#include "settings/SettingIds.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QDateTime>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <functional>

using namespace mimosa;

namespace {

const char* iconName(ui::Icon icon) {
    switch (icon) {
    case ui::Icon::None:
        return "None";
    case ui::Icon::Exclamation:
        return "Exclamation";
    case ui::Icon::Information:
        return "Information";
    }
    return "?";
}

void say(const QString& line) {
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void answerBoxes() {
    ui::SetMessageResponder([](const ui::MessageRecord& r) {
        say(QStringLiteral("BOX\t%1\t%2").arg(QLatin1String(iconName(r.icon)), r.text));
        return r.defaultButton;
    });
}

// Runs step once the window taking input is one named name (a QMessageBox
// when name is empty), so a step can be queued before the click that opens
// that window.
void whenModal(const char* name, std::function<void(QWidget&)> step) {
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, qApp, [=] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        const bool match = *name ? modal->objectName() == QLatin1String(name)
                                 : qobject_cast<QMessageBox*>(modal) != nullptr;
        if (!match)
            return;
        poll->stop();
        poll->deleteLater();
        step(*modal);
    });
    poll->start(10);
}

template <typename T> T& child(QWidget& w, const char* name) {
    T* c = w.findChild<T*>(QString::fromLatin1(name));
    if (!c) {
        say(QStringLiteral("NO CONTROL %1").arg(QLatin1String(name)));
        std::exit(3);
    }
    return *c;
}

void click(QWidget& w, const char* button) {
    QTest::mouseClick(&child<QPushButton>(w, button), Qt::LeftButton);
}

// As a user types: into the box, select all, then keys; other than ASCII
// arrives from the input method as a committed string.
void type(QWidget& window, const char* box, const QString& text) {
    auto& edit = child<QLineEdit>(window, box);
    edit.setFocus();
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii) {
        QTest::keyClicks(&edit, text);
    } else {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(&edit, &commit);
    }
}

// A change that only memory holds: only an end sequence writes it.
void changeInMemory() {
    model::State().settings.CompanyName = model::cp932::fromUtf8("変更された会社");
    model::State().settings.TopMargin = 42;
}

void ready() {
    say(QStringLiteral("READY"));
}

// Opens the window of `open WINDOW` over the main window.
void openWindow(QWidget& main, const QString& which) {
    if (which == QLatin1String("settings")) {
        whenModal(settings::ids::Window, [](QWidget& dialog) {
            type(dialog, settings::ids::CompanyName, QStringLiteral("入力中の会社"));
            ready();
        });
        click(main, app::ids::Settings);
        return;
    }
    whenModal(list::ids::Window, [which](QWidget& list) {
        if (which == QLatin1String("entry")) {
            whenModal(entry::ids::Window, [](QWidget& form) {
                type(form, entry::ids::Code, QStringLiteral("X99"));
                type(form, entry::ids::BuildingName, QStringLiteral("入力中の物件"));
                ready();
            });
            click(list, list::ids::Add);
        } else if (which == QLatin1String("html")) {
            // READY once the run is under way (its progress panel shows).
            auto* poll = new QTimer(qApp);
            QWidget* window = &list;
            QObject::connect(poll, &QTimer::timeout, qApp, [poll, window] {
                if (child<QWidget>(*window, list::ids::Progress).isVisible()) {
                    poll->stop();
                    ready();
                }
            });
            poll->start(5);
            click(list, list::ids::MarkAll);
            click(list, list::ids::Html);
        } else if (which == QLatin1String("question")) {
            auto& lines = child<QListView>(list, list::ids::List);
            lines.setCurrentIndex(lines.model()->index(0, 0));
            ui::SetMessageResponder({});
            whenModal("", [](QWidget&) { ready(); });
            click(list, list::ids::Delete);
        } else {
            ready();
        }
    });
    click(main, app::ids::ItemInput);
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("record");
    const QString arg = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    answerBoxes();

    if (mode == QLatin1String("fill")) {
        const int count = argc > 2 ? std::atoi(argv[2]) : model::MaxRecords;
        app::InitEnvironment(QCoreApplication::applicationDirPath());
        model::InitDefaults();
        std::vector<model::BukkenRecord> list(std::size_t(count), model::SampleRecord());
        for (int i = 0; i < count; ++i) {
            model::BukkenRecord& r = list[std::size_t(i)];
            r.Code =
                model::FitCode(QStringLiteral("A%1").arg(i, 5, 10, QLatin1Char('0')).toStdString());
            r.BuildingName = model::cp932::fromUtf8(
                QStringLiteral("サンプル第%1マンション").arg(i % 97).toStdString());
            r.RoomNo = std::to_string(100 + i % 400);
            r.Kind = std::int16_t(i % 3);
            r.Rent = 40000 + (i * 37) % 90000;
        }
        const bool ok = model::WriteFileAtomic(model::PropertyFilePath(),
                                               model::SerializePropertyData(list, count)) &&
                        model::SaveSettings();
        return ok ? 0 : 1;
    }

    whenModal(app::ids::Window, [=](QWidget& main) {
        if (mode == QLatin1String("time")) {
            say(QStringLiteral("MAIN %1").arg(QDateTime::currentMSecsSinceEpoch()));
            main.close();
            return;
        }
        say(QStringLiteral("MAIN"));
        if (mode == QLatin1String("hold")) {
            changeInMemory();
            ready();
        } else if (mode == QLatin1String("open")) {
            changeInMemory();
            openWindow(main, arg);
        } else if (mode == QLatin1String("add")) {
            whenModal(list::ids::Window, [arg](QWidget& list) {
                whenModal(entry::ids::Window, [arg](QWidget& form) {
                    type(form, entry::ids::Code, arg);
                    type(form, entry::ids::BuildingName, QStringLiteral("追加した物件"));
                    type(form, entry::ids::RoomNo, QStringLiteral("101"));
                    click(form, entry::ids::Save);
                });
                click(list, list::ids::Add);
                ready();
            });
            click(main, app::ids::ItemInput);
        } else if (mode == QLatin1String("settings")) {
            whenModal(settings::ids::Window, [arg](QWidget& dialog) {
                type(dialog, settings::ids::CompanyName, arg);
                click(dialog, settings::ids::Ok);
            });
            click(main, app::ids::Settings);
            ready();
        } else {
            main.close();
        }
    });
    // record and hold with more arguments: the program's own command line.
    if ((mode == QLatin1String("record") || mode == QLatin1String("hold")) && argc > 2) {
        QStringList line = QCoreApplication::arguments();
        line.removeAt(1); // the mode
        return app::RunProgram(line);
    }
    return app::RunApplication(QCoreApplication::applicationDirPath());
}
