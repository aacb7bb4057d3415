/*
 * Builds a throwaway application folder and points the global model state at it, so that a test
 * works on scratch files. The constructor copies the shipped files if asked, then resets the
 * state, sets AppPath and installs the defaults; the data file helpers go through
 * model::PropertyFilePath() afterwards. A failed setup step ends the test program through qFatal.
 */
#include "support/ScratchApp.h"

#include "model/AppState.h"
#include "model/AtomicFile.h"
#include "model/Cp932Qt.h"
#include "model/Hooks.h"
#include "model/PropertyFile.h"
#include "ui/FontService.h"

#include <QDir>
#include <QFile>

namespace mimosa::test {

ScratchApp::ScratchApp(Shipped shipped) {
    if (!m_dir.isValid())
        qFatal("no scratch folder: %s", qPrintable(m_dir.errorString()));
    if (shipped == Shipped::Copied) {
        const QDir assets(QStringLiteral(MIMOSA_ASSETS_DIR));
        const QStringList files = assets.entryList(
            {QStringLiteral("*.WMF"), QStringLiteral("*.WAV"), QStringLiteral("*.HTM")},
            QDir::Files);
        for (const QString& name : files)
            if (!QFile::copy(assets.filePath(name), m_dir.filePath(name)))
                qFatal("cannot copy %s", qPrintable(name));
    }
    model::ResetState();
    model::State().AppPath = model::WithTrailingSlash(m_dir.path().toStdString());
    // The defaults as a first start installs them, but silently.
    model::Hooks& hooks = model::GetHooks();
    // The whole hook set is copied and put back after InitDefaults, so whatever hooks are in force
    // at this point stay so.
    const model::Hooks kept = hooks;
    hooks.notice = nullptr;
    hooks.playSound = nullptr;
    model::InitDefaults();
    hooks = kept;
}

void ScratchApp::writeDataFile(const std::vector<model::BukkenRecord>& records) const {
    const auto bytes = model::SerializePropertyData(records, static_cast<int>(records.size()));
    if (!model::WriteFileAtomic(model::PropertyFilePath(), bytes))
        qFatal("cannot write the scratch data file");
}

std::string ScratchApp::readDataFile() const {
    return model::ReadWholeFile(model::PropertyFilePath()).value_or(std::string());
}

void UseInstalledFaces() {
    // The core passes face names in CP932, while the font service takes a QString.
    model::GetHooks().faceInstalled = [](std::string_view face) {
        return ui::FaceInstalled(model::cp932::toQString(face));
    };
}

} // namespace mimosa::test
