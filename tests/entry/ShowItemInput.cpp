// Opens the entry form in add mode over the factory settings, for looking at
// it: `entry_show_form [edit]`; with ENTRY_FORM_SHOT=file.png it saves a
// picture of the form and quits.
#include "entry/ItemInput.h"
#include "model/AppState.h"
#include "model/Cp932.h"
#include "support/ScratchApp.h"

#include <QApplication>
#include <QTimer>

using namespace mimosa;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const test::ScratchApp scratch;
    auto& state = model::State();
    if (argc > 1 && QString::fromLatin1(argv[1]) == QLatin1String("edit")) {
        model::BukkenRecord r = state.settings.DefaultRecord;
        r.Code = "A1B2  ";
        r.FeeKind = 0;
        // Full lines: ten full-width characters each, as many as each box takes.
        auto lines = [](int n) {
            std::string t;
            for (int i = 0; i < n; ++i)
                t += (i ? "\r\n" : "") + model::cp932::fromUtf8("あいうえおかきくけこ");
            return t;
        };
        r.Address = lines(2);
        r.Facilities = lines(6);
        r.Remarks = lines(4);
        r.BuildingName = model::cp932::fromUtf8("グランドメゾン横浜西口サウス");
        state.PropertyList[0] = r;
        state.RecordCount = 1;
        state.CurrentIndex = 0;
    } else {
        state.CurrentIndex = state.RecordCount;
    }
    entry::ItemInput form;
    form.show();
    const QString shot = qEnvironmentVariable("ENTRY_FORM_SHOT");
    if (!shot.isEmpty()) {
        QTimer::singleShot(300, [&] {
            form.grab().save(shot);
            app.quit();
        });
    }
    return app.exec();
}
