// The program's own start-up sequence in a process of its own, with message
// boxes answered and reported on stdout, so that a test can run a second
// instance or kill a run and still see what it showed.
//   record  run the sequence; a main window that appears is closed again
//   hold    run the sequence; once the main window is up, change a setting,
//           print READY and wait to be killed
#include "app/MessageBox.h"
#include "app/Startup.h"
#include "model/AppState.h"
#include "model/Cp932.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>

using namespace mimosa;

namespace {

const char* iconName(app::Icon icon) {
    switch (icon) {
    case app::Icon::None:
        return "None";
    case app::Icon::Exclamation:
        return "Exclamation";
    case app::Icon::Information:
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

    app::SetMessageResponder([](const app::MessageRecord& r) {
        say(QStringLiteral("BOX\t%1\t%2").arg(QLatin1String(iconName(r.icon)), r.text));
        return r.defaultButton;
    });

    auto* timer = new QTimer(&application);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [=] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || w->objectName() != QLatin1String("MainWindow"))
                continue;
            timer->stop();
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
    return app::RunApplication(QCoreApplication::applicationDirPath());
}
