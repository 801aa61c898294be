// The command line both table generators take, "[--root FOLDER] LIST OUT.h", and the way they
// fail: the message on standard error after the program's name, exit status 1.

#pragma once

#include <QString>

#include <optional>

namespace lindrel::letterpairs {

struct GeneratorCommand {
    QString root = QStringLiteral("/"); // where the named catalogues are looked for
    QString list;                       // the list of catalogues, or the folder of the lists
    QString output;                     // the header to write
};

// Nothing when the arguments are not of that form.
std::optional<GeneratorCommand> generatorCommand(int argc, char* argv[]);

// Prints "PROGRAM: MESSAGE" on standard error; returns the exit status 1.
int failGenerator(const char* program, const QString& message);

// What a generator says when the named catalogues are not all there.
QString catalogueAdvice();

} // namespace lindrel::letterpairs
