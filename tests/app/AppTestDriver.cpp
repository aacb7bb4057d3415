// The program's own start-up sequence in a process of its own, with message
// boxes answered and reported on stdout, so that a test can run a second
// instance or kill a run and still see what it showed.
//   record  run the sequence; a main window that appears is closed again
//   hold    run the sequence; once the main window is up, change a setting,
//           print READY and wait to be killed
//   time    as record, printing "MAIN <epoch ms>" when the main window is up
//   fill N  write a settings file and N generated properties beside the
//           executable, for timing the start with a full list
// After record or hold, further arguments are the program's command line
// (--folder DIR), handled as the program itself does.
#include "app/FolderChoice.h"
#include "app/Startup.h"
#include "model/AppState.h"
#include "model/Cp932.h"
#include "model/PropertyFile.h"
#include "model/SettingsFile.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QDateTime>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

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

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("record");

    ui::SetMessageResponder([](const ui::MessageRecord& r) {
        say(QStringLiteral("BOX\t%1\t%2").arg(QLatin1String(iconName(r.icon)), r.text));
        return r.defaultButton;
    });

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

    auto* timer = new QTimer(&application);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [=] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || w->objectName() != QLatin1String("MainWindow"))
                continue;
            timer->stop();
            if (mode == QLatin1String("time"))
                say(QStringLiteral("MAIN %1").arg(QDateTime::currentMSecsSinceEpoch()));
            else
                say(QStringLiteral("MAIN"));
            if (mode == QLatin1String("hold")) {
                model::State().settings.CompanyName = model::cp932::fromUtf8("変更された会社");
                model::State().settings.TopMargin = 42;
                say(QStringLiteral("READY"));
            } else {
                w->close();
            }
            return;
        }
    });
    timer->start();
    if (argc > 2) {
        QStringList line = QCoreApplication::arguments();
        line.removeAt(1); // the mode
        return app::RunProgram(line);
    }
    return app::RunApplication(QCoreApplication::applicationDirPath());
}
