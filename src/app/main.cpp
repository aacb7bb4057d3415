/*
 * Answers --help and --version from the raw arguments, and otherwise creates the QApplication and
 * hands over to RunProgram.
 */
#include "app/FolderChoice.h"

#include <QApplication>

int main(int argc, char** argv) {
    // --help and --version answer without a display.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (mimosa::app::AnswerOnTerminal(arguments))
        return 0;
    QApplication app(argc, argv);
    return mimosa::app::RunProgram(QCoreApplication::arguments());
}
