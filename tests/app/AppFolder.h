#pragma once
// Application folders for the start-up tests: a settings file and three
// properties written the program's own way, the bytes of every file in a
// folder, and the program (or the test driver) run as a process of its own
// in such a folder.
#include "model/AppState.h"
#include "model/Cp932.h"
#include "model/Hooks.h"
#include "model/PropertyFile.h"
#include "model/SettingsFile.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <string>
#include <vector>

namespace mimosa::test {

inline QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Every regular file of a folder (not its sub-folders) with its bytes.
inline QMap<QString, QByteArray> Snapshot(const QString& dir) {
    QMap<QString, QByteArray> files;
    for (const QFileInfo& file : QDir(dir).entryInfoList(QDir::Files | QDir::Hidden))
        if (file.isFile())
            files.insert(file.fileName(), ReadBytes(file.filePath()));
    return files;
}

inline model::BukkenRecord Property(const char* code, const char* name, const char* room) {
    model::BukkenRecord r = model::SampleRecord();
    r.Code = model::FitCode(code);
    r.BuildingName = model::cp932::fromUtf8(name);
    r.RoomNo = room;
    return r;
}

// The files of a folder that has been used: fonts that are installed, no
// sound, three properties.
struct UsedFolderFiles {
    QByteArray settings;
    QByteArray data;

    UsedFolderFiles() {
        model::ResetState();
        model::State().AppPath = "/shop/";
        model::Hooks saved = model::GetHooks();
        model::GetHooks() = {};
        model::InitDefaults();
        model::GetHooks() = saved;
        model::Settings s = model::State().settings;
        s.CompanyName = model::cp932::fromUtf8("ミモザ不動産　駅前店");
        s.FontNames = {model::cp932::fromUtf8("IPAゴシック"), model::cp932::fromUtf8("IPAGothic"),
                       model::cp932::fromUtf8("IPA明朝"), model::cp932::fromUtf8("IPAゴシック"),
                       model::cp932::fromUtf8("IPA明朝")};
        s.ExportPath = "/shop/export/";
        s.SoundOn = 0;
        settings = QByteArray::fromStdString(model::SerializeSettings(s));
        const std::vector<model::BukkenRecord> records = {Property("A00003", "コーポ桜", "201"),
                                                          Property("A00001", "ハイツ松", "101"),
                                                          Property("B00002", "メゾン楓", "3")};
        data = QByteArray::fromStdString(model::SerializePropertyData(records, 3));
        model::ResetState();
    }

    // dir, made if need be, with both files.
    bool writeInto(const QString& dir) const {
        QDir().mkpath(dir);
        return WriteBytes(dir + QStringLiteral("/MMZ01.INI"), settings) &&
               WriteBytes(dir + QStringLiteral("/BUKKEN.DAT"), data);
    }
};

// Numbered application folders under one scratch folder of the working
// directory, each holding the files of UsedFolderFiles; all removed at the end.
class PreparedFolders {
public:
    explicit PreparedFolders(const QString& prefix)
        : m_scratch(QDir::currentPath() + QLatin1Char('/') + prefix + QStringLiteral("-XXXXXX")) {}
    QString next() { return named(QString::number(++m_count)); }
    QString named(const QString& name) {
        const QString dir = m_scratch.filePath(name);
        m_files.writeInto(dir);
        return dir;
    }
    // A path in the scratch folder beside the application folders.
    QString filePath(const QString& name) const { return m_scratch.filePath(name); }
    const UsedFolderFiles& files() const { return m_files; }

private:
    QTemporaryDir m_scratch;
    UsedFolderFiles m_files;
    int m_count = 0;
};

inline std::string NativePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// A copy of an executable in dir: the program's folder is where its
// executable really lies, so a link would not do.
inline QString CopyExecutable(const QString& executable, const QString& dir) {
    const QString target = QDir(dir).filePath(QFileInfo(executable).fileName());
    QFile::remove(target);
    if (!QFile::copy(executable, target))
        return QString();
    QFile::setPermissions(target, QFile::permissions(executable));
    return target;
}

inline QProcessEnvironment OffscreenEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// One run of a copied executable, its output gathered as it comes.
class ProgramRun {
public:
    explicit ProgramRun(const QString& program,
                        const QProcessEnvironment& env = OffscreenEnvironment())
        : m_program(program) {
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
    }
    ~ProgramRun() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    void start(const QStringList& args) { m_process.start(m_program, args); }
    // Waits until the output holds text; false after timeoutMs or an end.
    bool waitForOutput(const QByteArray& text, int timeoutMs = 20000) {
        QElapsedTimer clock;
        clock.start();
        while (!output().contains(text)) {
            if (clock.elapsed() > timeoutMs || m_process.state() == QProcess::NotRunning)
                return output().contains(text);
            m_process.waitForReadyRead(50);
        }
        return true;
    }
    void signal(int number) { ::kill(pid_t(m_process.processId()), number); }
    bool waitForEnd(int timeoutMs = 20000) {
        const bool ended =
            m_process.state() == QProcess::NotRunning || m_process.waitForFinished(timeoutMs);
        output();
        return ended;
    }
    QByteArray output() {
        m_out += m_process.readAllStandardOutput();
        return m_out;
    }
    QByteArray errors() { return m_process.readAllStandardError(); }
    QProcess& process() { return m_process; }

private:
    QString m_program;
    QProcess m_process;
    QByteArray m_out;
};

} // namespace mimosa::test
