// A rewrite replaces a file by its complete new version and keeps what belongs to the file
// rather than to its content: owner, group, permission bits, access control list, extended
// attributes. It works on the folder opened once: a link the user gave is followed once, a link
// at a name found in a folder is refused, and anything that takes the name meanwhile (a newer
// file, a link, a folder) is left as it is.

#include "fileio/FileDescriptor.h"
#include "fileio/SafeRewrite.h"
#include "support/TestFiles.h"
#include "words/Messages.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <acl/libacl.h>
#include <cerrno>
#include <cstring>
#include <linux/capability.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace lindrel;
using test::readBytes;
using test::writeBytes;

namespace {

// How the file's place is found: from a path the user gave (a link at its end followed once),
// or as a name in a folder opened before (a link there refused).
enum class Links { Follow, Replace };

// Starts the name of each row, so that the rows for the two modes can be told apart in the output.
const char* modeName(Links links)
{
    return links == Links::Follow ? "follow" : "replace";
}

constexpr Links kBothModes[] = {Links::Follow, Links::Replace};

// The place of `path` found as `links` says.
FilePlace placeOf(const QString& path, Links links)
{
    FileError error;
    const QFileInfo info(path);
    std::optional<FilePlace> place;
    if (links == Links::Follow) {
        place = FilePlace::resolve(test::native(path), &error);
    } else {
        // This object is gone before the place is used, so a FilePlace must work without the
        // caller's descriptor staying around.
        const FileDescriptor folder(openFolder(test::native(info.absolutePath())));
        place = FilePlace::inFolder(folder.get(), test::native(info.fileName()), test::native(path),
                                    &error);
    }
    // Ends the whole test program: QVERIFY contains a plain return and cannot stand in a function
    // that returns a value.
    if (!place)
        qFatal("no place for %s: %s", qPrintable(path), qPrintable(fileErrorText(error)));
    return std::move(*place);
}

// Rewrites `path` with `text`; `error` receives the reason of a failure.
bool rewrite(const QString& path, Links links, const QByteArray& text, QString* error = nullptr)
{
    // The place is declared before the rewrite and so outlives it, as it also must in the tests
    // that build the two themselves.
    const FilePlace place = placeOf(path, links);
    SafeRewrite out(place);
    // The first step that fails stops the chain: nothing is committed after a failed write, and
    // out.error() still tells of the step that failed.
    const bool done = out.open() && out.write(text) && out.commit();
    if (!done && error)
        *error = fileErrorReason(out.error());
    // The rewrite object is destroyed here, before a caller looks for files left behind.
    return done;
}

// Uses lstat, so a link at the path is described itself rather than what it leads to. The word
// struct is needed because a function has the name stat too.
struct stat statOf(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        qFatal("cannot stat %s", qPrintable(path));
    return st;
}

// Callers take constData() of the returned temporary inside one call; the pointer holds only until
// the end of that full expression and must not be stored.
QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

// The access ACL of `path` in its short text form.
QByteArray aclText(const QString& path)
{
    acl_t acl = acl_get_file(native(path).constData(), ACL_TYPE_ACCESS);
    // The reason becomes the result instead of ending the program, so a failed comparison shows
    // it.
    if (!acl)
        return "no ACL: " + QByteArray(std::strerror(errno));
    // The short form writes u, g, m and o for the entry types, joined by commas, like the lists in
    // the test rows.
    char* text = acl_to_any_text(acl, nullptr, ',', TEXT_ABBREVIATE);
    QByteArray result(text);
    // Both the text and the list are the library's memory and go back through acl_free; the text
    // is copied into the result before that.
    acl_free(text);
    acl_free(acl);
    return result;
}

// The value of the extended attribute `name` of `path`, or "(none)".
QByteArray attributeOf(const QString& path, const char* name)
{
    QByteArray value(4096, '\0');
    const ssize_t size = ::getxattr(native(path).constData(), name, value.data(), value.size());
    // Every failure gives "(none)", not only a missing attribute: a value longer than the 4096
    // bytes of the buffer would too. Keep test values well below that.
    if (size < 0)
        return "(none)";
    // Cut to the size the system reported and not at the first NUL, so binary values compare in
    // full.
    value.truncate(size);
    return value;
}

} // namespace

// Each data row works in two new folders: m_dir holds the file that is rewritten, m_outside what
// links lead to, so that a write that strays through a link shows up there. Both are checked for
// leftovers where a link is involved.
class TestSafeRewrite : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QTemporaryDir> m_outside;

    // Only a path: no file is there until a test writes one, and the test for new files relies on
    // that.
    QString file() const { return m_dir->filePath(QStringLiteral("listing.txt")); }

private slots:
    // Fixes the umask for the whole program, whatever the shell had set; the mode expected of a
    // new file follows from it.
    void initTestCase() { ::umask(022); }

    // Qt Test calls this before each data row, not just once for each test function, so no row
    // sees what another left.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_outside = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid() && m_outside->isValid());
    }

    void cleanup()
    {
        // Destroying a QTemporaryDir removes the folder with all that is in it.
        m_dir.reset();
        m_outside.reset();
    }

    void keepsOwnerAndGroup_data()
    {
        QTest::addColumn<Links>("links");
        QTest::addColumn<uint>("uid");
        QTest::addColumn<uint>("gid");
        for (Links links : kBothModes) {
            // The second row changes the group alone, so a rewrite that keeps only one of the two
            // ids is noticed.
            QTest::addRow("%s: another user's file", modeName(links)) << links << 65534u << 65534u;
            QTest::addRow("%s: root's file in another group", modeName(links))
                << links << 0u << 65534u;
        }
    }

    void keepsOwnerAndGroup()
    {
        QFETCH(Links, links);
        QFETCH(uint, uid);
        QFETCH(uint, gid);
        if (::geteuid() != 0)
            QSKIP("giving a file to another user takes root");
        writeBytes(file(), "old");
        QCOMPARE(::chown(native(file()).constData(), uid, gid), 0);
        QString error;
        QVERIFY2(rewrite(file(), links, "new", &error), qPrintable(error));
        // The content is checked along with the owner, since a rewrite that did nothing would keep
        // the owner as well.
        QCOMPARE(readBytes(file()), QByteArray("new"));
        QCOMPARE(uint(statOf(file()).st_uid), uid);
        QCOMPARE(uint(statOf(file()).st_gid), gid);
    }

    // A user other than root cannot give a file away: the new version is the user's, and the
    // rewrite goes on rather than failing.
    void otherUserTakesTheFile_data()
    {
        QTest::addColumn<Links>("links");
        for (Links links : kBothModes)
            QTest::addRow("%s: root's file rewritten by nobody", modeName(links)) << links;
    }

    void otherUserTakesTheFile()
    {
        QFETCH(Links, links);
        if (::geteuid() != 0)
            QSKIP("needs root to make a file of another user");
        QCOMPARE(::chmod(native(m_dir->path()).constData(), 0777), 0); // nobody may enter
        writeBytes(file(), "old");
        // Write permission for everybody is needed here: a file without it would be refused before
        // ownership came into play.
        QCOMPARE(::chmod(native(file()).constData(), 0666), 0);
        // The first value is the limit on file size, here none; the second makes the child run as
        // nobody. The child hands its outcome back as text, and the checks are made here, in the
        // parent.
        const QString result = test::runInChild(
            [&] {
                QString error;
                return rewrite(file(), links, "new", &error) ? QStringLiteral("ok") : error;
            },
            {RLIM_INFINITY, true});
        QCOMPARE(result, QStringLiteral("ok"));
        QCOMPARE(readBytes(file()), QByteArray("new"));
        // The file was root's, so the id of nobody proves that a new file took the name.
        QCOMPARE(uint(statOf(file()).st_uid), 65534u);
        QCOMPARE(statOf(file()).st_mode & 07777, mode_t(0666));
    }

    void keepsPermissionBits_data()
    {
        QTest::addColumn<Links>("links");
        QTest::addColumn<uint>("before");
        QTest::addColumn<uint>("after");
        for (Links links : kBothModes) {
            const char* name = modeName(links);
            QTest::addRow("%s: rw-r-----", name) << links << 0640u << 0640u;
            QTest::addRow("%s: rw-------", name) << links << 0600u << 0600u;
            QTest::addRow("%s: rwxr-xr-x", name) << links << 0755u << 0755u;
            QTest::addRow("%s: -w--w--w-, not readable by its group", name)
                << links << 0622u << 0622u;
            // The sticky bit (01000) stays while setuid (04000) and setgid (02000) go, so 01666
            // comes back unchanged and 06711 becomes 0711. Clearing all three together would break
            // this row.
            QTest::addRow("%s: sticky rw-rw-rw-", name) << links << 01666u << 01666u;
            QTest::addRow("%s: setuid dropped", name) << links << 04755u << 0755u;
            QTest::addRow("%s: setgid dropped", name) << links << 02750u << 0750u;
            QTest::addRow("%s: setuid and setgid dropped", name) << links << 06711u << 0711u;
        }
    }

    void keepsPermissionBits()
    {
        QFETCH(Links, links);
        QFETCH(uint, before);
        QFETCH(uint, after);
        writeBytes(file(), "old");
        // The mode is set by chmod after the file exists because the umask does not apply to
        // chmod; created with 0622 under umask 022, the file would end up as 0600.
        QCOMPARE(::chmod(native(file()).constData(), before), 0);
        QString error;
        QVERIFY2(rewrite(file(), links, "new", &error), qPrintable(error));
        QCOMPARE(readBytes(file()), QByteArray("new"));
        QCOMPARE(uint(statOf(file()).st_mode & 07777), after);
    }

    void newFileGetsWhatTheUmaskAllows_data()
    {
        QTest::addColumn<Links>("links");
        for (Links links : kBothModes)
            QTest::addRow("%s: umask 022", modeName(links)) << links;
    }

    void newFileGetsWhatTheUmaskAllows()
    {
        QFETCH(Links, links);
        QString error;
        QVERIFY2(rewrite(file(), links, "new", &error), qPrintable(error));
        QCOMPARE(readBytes(file()), QByteArray("new"));
        // With no old file to take a mode from, the usual 0666 loses the bits of umask 022 and
        // leaves 0644.
        QCOMPARE(uint(statOf(file()).st_mode & 07777), 0644u);
        // Lists what is in the folder apart from the names given, so an empty list means that no
        // temporary file was left.
        QCOMPARE(test::strayFiles(m_dir->path(), {QStringLiteral("listing.txt")}), QStringList());
    }

    void keepsAccessControlList_data()
    {
        QTest::addColumn<Links>("links");
        QTest::addColumn<QByteArray>("acl");
        for (Links links : kBothModes) {
            // The mask is wider than the owning group's entry, which must not widen to it.
            QTest::addRow("%s: a named user, mask wider than the group", modeName(links))
                << links << QByteArray("u::rw-,u:65534:rw-,g::r--,m::rw-,o::---");
            QTest::addRow("%s: a named group, nothing for others", modeName(links))
                << links << QByteArray("u::rw-,g::---,g:65534:r--,m::r--,o::---");
        }
    }

    void keepsAccessControlList()
    {
        QFETCH(Links, links);
        QFETCH(QByteArray, acl);
        writeBytes(file(), "old");
        acl_t wanted = acl_from_text(acl.constData());
        QVERIFY(wanted);
        const int set = acl_set_file(native(file()).constData(), ACL_TYPE_ACCESS, wanted);
        // Saved at once, since acl_free may change errno before it is looked at.
        const int setError = errno;
        acl_free(wanted);
        if (set != 0 && (setError == ENOTSUP || setError == EOPNOTSUPP))
            QSKIP("the file system of the temporary folder has no access control lists");
        QCOMPARE(set, 0);
        // Read back from the file rather than taken from the row, so that both sides of the later
        // comparison are written by the same function.
        const QByteArray before = aclText(file());
        const mode_t modeBefore = statOf(file()).st_mode & 07777;

        QString error;
        QVERIFY2(rewrite(file(), links, "new", &error), qPrintable(error));
        QCOMPARE(readBytes(file()), QByteArray("new"));
        QCOMPARE(aclText(file()), before);
        // On a file with a mask the group bits of the mode show the mask, not the owning group's
        // entry: the first row reads as 0660 though the group has only r--. So the mode alone
        // cannot prove the list was kept, and the text above is compared too.
        QCOMPARE(statOf(file()).st_mode & 07777, modeBefore);
    }

    void keepsExtendedAttributes_data()
    {
        QTest::addColumn<Links>("links");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("value");
        for (Links links : kBothModes) {
            QTest::addRow("%s: a user attribute", modeName(links))
                << links << QByteArray("user.lindrel.origin") << QByteArray("tv listing");
            // The value starts with a NUL, so its length of 3 has to be given; a copy that treated
            // it as a C string would lose it all.
            QTest::addRow("%s: a user attribute with binary bytes", modeName(links))
                << links << QByteArray("user.checksum") << QByteArray("\0\xFF\x01", 3);
            // The trusted namespace is open only to privileged processes, so this row is skipped
            // for other users.
            QTest::addRow("%s: a trusted attribute, as root", modeName(links))
                << links << QByteArray("trusted.lindrel") << QByteArray("kept");
        }
    }

    void keepsExtendedAttributes()
    {
        QFETCH(Links, links);
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, value);
        if (name.startsWith("trusted.") && ::geteuid() != 0)
            QSKIP("trusted attributes take root");
        writeBytes(file(), "old");
        if (::setxattr(native(file()).constData(), name.constData(), value.constData(),
                       size_t(value.size()), 0) != 0) {
            // A file system without attributes skips the row; any other error fails it, so that a
            // mistake in the setup is not passed over.
            if (errno == ENOTSUP || errno == EOPNOTSUPP)
                QSKIP("the file system of the temporary folder refuses extended attributes");
            QFAIL(std::strerror(errno));
        }
        QString error;
        QVERIFY2(rewrite(file(), links, "new", &error), qPrintable(error));
        QCOMPARE(readBytes(file()), QByteArray("new"));
        QCOMPARE(attributeOf(file(), name.constData()), value);
    }

    // File capabilities grant rights to the old content, as setuid does. Writing makes the
    // system drop them; an empty new version is not written to.
    void dropsFileCapabilities_data()
    {
        QTest::addColumn<Links>("links");
        QTest::addColumn<QByteArray>("text");
        for (Links links : kBothModes) {
            QTest::addRow("%s: a new text", modeName(links)) << links << QByteArray("new");
            QTest::addRow("%s: an empty new version", modeName(links)) << links << QByteArray();
        }
    }

    void dropsFileCapabilities()
    {
        QFETCH(Links, links);
        QFETCH(QByteArray, text);
        writeBytes(file(), "old");
        vfs_cap_data cap{};
        // The attribute must look as the kernel expects: the revision in the header and the size
        // passed to setxattr both belong to version 2, and a mismatch is refused.
        cap.magic_etc = VFS_CAP_REVISION_2 | VFS_CAP_FLAGS_EFFECTIVE;
        // The constant is a bit number, not a mask, hence the shift; data[0] holds the
        // capabilities 0 to 31.
        cap.data[0].permitted = 1u << CAP_NET_BIND_SERVICE;
        // Giving a capability takes a privilege of its own, so any failure here skips the row
        // instead of failing it.
        if (::setxattr(native(file()).constData(), "security.capability", &cap, XATTR_CAPS_SZ_2,
                       0) != 0)
            QSKIP(qPrintable(QStringLiteral("cannot give the file a capability: %1")
                                 .arg(QString::fromLocal8Bit(std::strerror(errno)))));
        QString error;
        QVERIFY2(rewrite(file(), links, text, &error), qPrintable(error));
        QCOMPARE(readBytes(file()), text);
        QCOMPARE(attributeOf(file(), "security.capability"), QByteArray("(none)"));
    }

    // Replacing a file gives its name a new file: its other names keep the old one.
    void otherHardLinksKeepTheOldText_data()
    {
        QTest::addColumn<Links>("links");
        for (Links links : kBothModes)
            QTest::addRow("%s: a second name", modeName(links)) << links;
    }

    void otherHardLinksKeepTheOldText()
    {
        QFETCH(Links, links);
        const QString other = m_dir->filePath(QStringLiteral("other name.txt"));
        writeBytes(file(), "old");
        // Both names now lead to one inode. Writing into the file in place would change the text
        // under both, and the last comparison would show it.
        QCOMPARE(::link(native(file()).constData(), native(other).constData()), 0);
        QVERIFY(rewrite(file(), links, "new"));
        QCOMPARE(readBytes(file()), QByteArray("new"));
        QCOMPARE(readBytes(other), QByteArray("old"));
    }

    // A link at the name when the rewrite starts: the user's own is followed, any other refused.
    void linkAtTheName_data()
    {
        QTest::addColumn<Links>("links");
        QTest::addColumn<bool>("followed");
        QTest::newRow("follow: the target gets the text") << Links::Follow << true;
        QTest::newRow("replace: refused, the target untouched") << Links::Replace << false;
    }

    void linkAtTheName()
    {
        QFETCH(Links, links);
        QFETCH(bool, followed);
        const QString target = m_outside->filePath(QStringLiteral("target.txt"));
        writeBytes(target, "outside");
        QVERIFY(QFile::link(target, file()));

        QString error;
        // In Replace mode the place itself is still found, or placeOf would have ended the
        // program; the refusal comes from the rewrite.
        QCOMPARE(rewrite(file(), links, "new", &error), followed);
        // The name stays a link in both modes: following it replaces the file it leads to, never
        // the link.
        QVERIFY(QFileInfo(file()).isSymLink());
        QCOMPARE(readBytes(target), followed ? QByteArray("new") : QByteArray("outside"));
        if (!followed)
            QCOMPARE(error, QStringLiteral("Is a symbolic link"));
        QCOMPARE(test::strayFiles(m_dir->path(), {QStringLiteral("listing.txt")}), QStringList());
        // When the link is followed the new version belongs beside the target, so a leftover could
        // lie in either folder, and both are looked at.
        QCOMPARE(test::strayFiles(m_outside->path(), {QStringLiteral("target.txt")}),
                 QStringList());
    }

    // A link swapped in for the name while the new version is written is left as it is: the
    // name no longer leads to the file that was read, so nothing is written through it or over it.
    void linkSwappedInIsLeft_data()
    {
        QTest::addColumn<Links>("links");
        QTest::addColumn<QString>("linkTo"); // in the outside folder
        for (Links links : kBothModes) {
            QTest::addRow("%s: a link to a file outside", modeName(links))
                << links << QStringLiteral("target.txt");
            // The dot makes the link lead to the outside folder itself.
            QTest::addRow("%s: a link to a folder outside", modeName(links))
                << links << QStringLiteral(".");
            QTest::addRow("%s: a link to nothing", modeName(links))
                << links << QStringLiteral("missing.txt");
        }
    }

    void linkSwappedInIsLeft()
    {
        QFETCH(Links, links);
        QFETCH(QString, linkTo);
        const QString target = m_outside->filePath(QStringLiteral("target.txt"));
        writeBytes(target, "outside");
        writeBytes(file(), "old");

        const FilePlace place = placeOf(file(), links);
        SafeRewrite out(place);
        QVERIFY(out.open());
        QVERIFY(out.write(QByteArray("new")));
        // The swap comes after the write and before the commit, so only a check made in commit()
        // can notice it. The same order is used for the other changes in failureLeavesTheOldFile.
        QVERIFY(QFile::remove(file()));
        QVERIFY(QFile::link(m_outside->filePath(linkTo), file()));
        QVERIFY(!out.commit());
        QCOMPARE(out.error().step, FileError::Step::Changed);

        // True for a link that leads to nothing as well, which an existence check would report as
        // no file.
        QVERIFY(QFileInfo(file()).isSymLink());
        QCOMPARE(readBytes(target), QByteArray("outside"));
        // In the row with a link to nothing, a write through the link would create missing.txt,
        // and it would be listed here.
        QCOMPARE(test::strayFiles(m_outside->path(), {QStringLiteral("target.txt")}),
                 QStringList());
        // The rewrite object is still alive at this point, so the failed commit itself has to have
        // removed the temporary file.
        QCOMPARE(test::strayFiles(m_dir->path(), {QStringLiteral("listing.txt")}), QStringList());
    }

    // The folder swapped for a link to another while the new version is written: the new
    // version still goes to the folder the rewrite started in.
    void folderSwappedForLink_data()
    {
        QTest::addColumn<bool>("oldFile");
        // With an old file the commit has something to compare and replace; without one it has to
        // create the name. Both must go by the opened folder.
        QTest::newRow("replacing a file") << true;
        QTest::newRow("creating a file") << false;
    }

    void folderSwappedForLink()
    {
        QFETCH(bool, oldFile);
        const QString folder = m_dir->filePath(QStringLiteral("work"));
        const QString moved = m_dir->filePath(QStringLiteral("work moved"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/listing.txt");
        if (oldFile)
            writeBytes(path, "old");

        // The folder has to be found before the rename below: from then on the path leads through
        // the link to the outside folder.
        const FilePlace place = placeOf(path, Links::Replace);
        SafeRewrite out(place);
        QVERIFY(out.open());
        QVERIFY(out.write(QByteArray("new")));
        QVERIFY(QDir().rename(folder, moved));
        QVERIFY(QFile::link(m_outside->path(), folder));
        // Succeeds even though the path now leads elsewhere, since renaming a folder does not
        // change what an open descriptor refers to.
        QVERIFY2(out.commit(), qPrintable(fileErrorText(out.error())));

        // The result is looked for under the folder's new name; the old name is the link.
        QCOMPARE(readBytes(moved + QStringLiteral("/listing.txt")), QByteArray("new"));
        QCOMPARE(test::strayFiles(m_outside->path(), {}), QStringList());
        QCOMPARE(test::strayFiles(moved, {QStringLiteral("listing.txt")}), QStringList());
    }

    // A failure leaves the old file as it was, or whatever took its name meanwhile, and no
    // temporary file behind.
    void failureLeavesTheOldFile_data()
    {
        QTest::addColumn<Links>("links");
        QTest::addColumn<QString>("cause");
        for (Links links : kBothModes) {
            QTest::addRow("%s: the file size limit hit part-way", modeName(links))
                << links << QStringLiteral("size limit");
            QTest::addRow("%s: a folder took the name before the commit", modeName(links))
                << links << QStringLiteral("folder");
            QTest::addRow("%s: a newer file renamed over it", modeName(links))
                << links << QStringLiteral("newer");
            QTest::addRow("%s: a line appended to it", modeName(links))
                << links << QStringLiteral("appended");
            QTest::addRow("%s: removed", modeName(links)) << links << QStringLiteral("removed");
        }
    }

    void failureLeavesTheOldFile()
    {
        QFETCH(Links, links);
        QFETCH(QString, cause);
        const QByteArray old = "old text\r\n";
        writeBytes(file(), old);
        QCOMPARE(::chmod(native(file()).constData(), 0640), 0);
        // Far more than the 4096 bytes allowed in the size limit row, so the write fails after a
        // part has already been written.
        const QByteArray text(100000, 'n');
        if (cause == QLatin1String("size limit")) {
            // The limit holds for a whole process, so it is set in a child; here it would also hit
            // the rows that follow.
            const QString result = test::runInChild(
                [&] {
                    QString error;
                    return rewrite(file(), links, text, &error) ? QStringLiteral("ok") : error;
                },
                {4096, false});
            // Going past the limit normally raises SIGXFSZ, which ends the process. The reason can
            // come back as text only where that signal does not kill the child.
            QCOMPARE(result, QString::fromLocal8Bit(std::strerror(EFBIG)));
            QCOMPARE(readBytes(file()), old);
            QCOMPARE(statOf(file()).st_mode & 07777, mode_t(0640));
        } else {
            const FilePlace place = placeOf(file(), links);
            SafeRewrite out(place);
            QVERIFY(out.open());
            QVERIFY(out.write(text));
            const QString newer = m_dir->filePath(QStringLiteral("newer"));
            QByteArray after;
            if (cause == QLatin1String("folder")) {
                QVERIFY(QFile::remove(file()));
                QVERIFY(QDir().mkpath(file()));
            } else if (cause == QLatin1String("newer")) {
                after = "a newer text\r\n";
                // Written under another name and renamed over the old one, so the name gets a
                // different inode, as when an editor saves a file.
                writeBytes(newer, after);
                QCOMPARE(::rename(native(newer).constData(), native(file()).constData()), 0);
            } else if (cause == QLatin1String("appended")) {
                // The opposite case: the file stays the same inode and only its size and times
                // change, so comparing inodes alone would let the commit overwrite the added line.
                after = old + "one line more\r\n";
                QFile appending(file());
                QVERIFY(appending.open(QIODevice::Append));
                // 13 letters and spaces and the two line-end bytes make 15. The text may still be
                // in the buffer of QFile, which writes it out when the object is destroyed at the
                // end of this branch, before the commit.
                QCOMPARE(appending.write("one line more\r\n"), qint64(15));
            } else {
                QVERIFY(QFile::remove(file()));
            }
            QVERIFY(!out.commit());
            // The four causes give the same step: commit() reports that the name no longer holds
            // the file it started from, whatever took its place.
            QCOMPARE(out.error().step, FileError::Step::Changed);
            if (cause == QLatin1String("folder"))
                QVERIFY(QFileInfo(file()).isDir());
            else if (cause == QLatin1String("removed"))
                QVERIFY(!QFileInfo::exists(file()));
            else
                QCOMPARE(readBytes(file()), after);
        }
        // Checked after the rewrite object is gone. The file called newer is not expected either,
        // since the rename took its name away.
        QCOMPARE(test::strayFiles(m_dir->path(), {QStringLiteral("listing.txt")}), QStringList());
    }

    void refusesWhatItMustNotReplace_data()
    {
        QTest::addColumn<Links>("links");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("reason");
        // The expected texts come from the system's own messages, so the rows do not depend on
        // their wording or language.
        const QString denied = QString::fromLocal8Bit(std::strerror(EACCES));
        const QString folder = QString::fromLocal8Bit(std::strerror(EISDIR));
        for (Links links : kBothModes) {
            QTest::addRow("%s: no write permission bit", modeName(links))
                << links << QStringLiteral("read-only") << denied;
            QTest::addRow("%s: a folder", modeName(links))
                << links << QStringLiteral("folder") << folder;
            QTest::addRow("%s: a FIFO", modeName(links))
                << links << QStringLiteral("fifo") << QStringLiteral("Not a regular file");
        }
    }

    void refusesWhatItMustNotReplace()
    {
        QFETCH(Links, links);
        QFETCH(QString, what);
        QFETCH(QString, reason);
        if (what == QLatin1String("read-only")) {
            writeBytes(file(), "old");
            // Root may write to a file whatever its bits say, so when the test runs as root the
            // refusal has to come from looking at the bits, not from a failed attempt to open the
            // file.
            QCOMPARE(::chmod(native(file()).constData(), 0444), 0);
        } else if (what == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(file()));
        } else {
            // Opening a FIFO can wait until somebody opens its other end, so an open() that did
            // not allow for that could hang here instead of failing.
            QCOMPARE(::mkfifo(native(file()).constData(), 0644), 0);
        }
        const struct stat before = statOf(file());
        const FilePlace place = placeOf(file(), links);
        SafeRewrite out(place);
        // The refusal comes at open(), before a caller has produced any text.
        QVERIFY(!out.open());
        QCOMPARE(out.error().step, FileError::Step::Create);
        QCOMPARE(fileErrorReason(out.error()), reason);
        // The same inode shows that what stood at the name is still there and was not replaced by
        // something that looks like it.
        QCOMPARE(statOf(file()).st_ino, before.st_ino);
        QCOMPARE(test::strayFiles(m_dir->path(), {QStringLiteral("listing.txt")}), QStringList());
    }
};

// Runs the tests under QCoreApplication, so no display is needed. The include after it brings in
// the meta-object code, which a class with Q_OBJECT defined in a source file needs.
QTEST_GUILESS_MAIN(TestSafeRewrite)
#include "tst_saferewrite.moc"
