/*
 * Both public saves hand their file to one helper, which writes it through the model and turns a
 * reported first failure into a message box.
 */
#include "ui/SaveNow.h"

#include "model/AppState.h"
#include "model/StoredFiles.h"
#include "ui/MessageBox.h"

namespace mimosa::ui {

namespace {

bool saveNow(model::StoredFile file) {
    const model::SaveOutcome saved = model::SaveStoredFile(file);
    if (saved.firstFailure)
        ShowMessage(
            QString::fromStdString(model::SaveFailureText(file, saved.result) + model::ParaBreak) +
                QStringLiteral("変更はこのまま使えます。次に変更したときと終了するときに、"
                               "もう一度保存します。"),
            Buttons::Ok, Answer::Ok, Icon::Exclamation);
    // A repeated failure shows no box but still returns false here.
    return bool(saved.result);
}

} // namespace

bool SaveListNow() {
    return saveNow(model::StoredFile::PropertyList);
}

bool SaveSettingsNow() {
    return saveNow(model::StoredFile::Settings);
}

} // namespace mimosa::ui
