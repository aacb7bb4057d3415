#pragma once
// A fresh application folder for one test: a new scratch folder as AppPath,
// the state reset and the factory settings installed (without the notice and
// sound of a first start). With Shipped::Copied the folder also holds the
// shipped files (backgrounds, sounds, guide), as the build lays them out.
// Removed, with all it holds, when the object goes.
//
//     test::ScratchApp app;
//     app.writeDataFile({record});
//     list::BukkenList window; // loads the scratch BUKKEN.DAT
#include "model/BukkenRecord.h"

#include <QString>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace mimosa::test {

class ScratchApp {
public:
    enum class Shipped { No, Copied };
    explicit ScratchApp(Shipped shipped = Shipped::No);

    // The folder, without a trailing "/".
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

    // BUKKEN.DAT holding these records, as a save writes it.
    void writeDataFile(const std::vector<model::BukkenRecord>& records) const;
    // BUKKEN.DAT as it stands; empty when there is none.
    std::string readDataFile() const;

private:
    QTemporaryDir m_dir;
};

// The core asks this machine's fonts whether a face is installed, as the
// program does; tests that print or preview cards need it.
void UseInstalledFaces();

} // namespace mimosa::test
