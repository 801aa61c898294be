#pragma once

#include <QString>

namespace lindrel {

// The texts of file errors, in one place for every part of the program.

// `path` made absolute, with the system's separators: the form every message shows.
QString nativePath(const QString& path);

// `text` safe to print on a terminal: control characters become \x1B (C1 ones \u009B), so a
// file or entry name cannot send escape sequences; a lone surrogate U+DC80..U+DCFF, which
// stands for a byte of a name that was not UTF-8, becomes that byte as \xFF.
QString printable(const QString& text);

// The system's text for an errno value ("No space left on device").
QString systemReason(int error);

// A failure on one file: which step failed, on which file, and the system's reason. The
// message is worded only where it is shown; the reason always travels with it.
struct FileError {
    enum class Step {
        None,
        Open,   // the file cannot be opened for reading
        Read,   // reading stopped part-way
        Create, // the new version cannot be created or cannot take the file's place
        Write,  // writing the new version stopped part-way
        // The file is left untouched, for what it is:
        NotRegular,    // a folder, a pipe, a device or a socket; `reason` names which
        NotText,       // not a text at all (a picture, an archive, a program)
        Undecided,     // a text whose code page the bytes do not tell for certain
        Unconvertible, // a character code page 1251 has no place for; `reason` says which, where
        Changed,       // another program changed the file while it was being read
        OutsideFolder, // a listed name that is a link leading out of the working folder
        Ambiguous,     // several files differ from a listed name only in letter case
    };
    Step step = Step::None;
    QString path;
    QString reason;

    bool failed() const { return step != Step::None; }
    // For the user: "Cannot open file "…". reason", "Cannot create file "…". reason",
    // "Stream read error" and "Stream write error" with the file and the reason; the rest in
    // Russian.
    QString message() const;
    // True for the steps that leave a file untouched because of what it is.
    bool isRefusal() const;
};

QString cannotOpenFile(const QString& path, const QString& reason);
QString cannotCreateFile(const QString& path, const QString& reason);
QString cannotWriteFile(const QString& path, const QString& reason);

} // namespace lindrel
