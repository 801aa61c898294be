#include "fileio/FileAttributes.h"

#include <acl/libacl.h>
#include <attr/libattr.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace lindrel {
namespace {

// File capabilities grant rights to the old content, as setuid does: they are not carried over.
int keepsAttribute(const char* name, struct error_context* context)
{
    if (std::strcmp(name, "security.capability") == 0)
        return 0;
    return attr_copy_check_permissions(name, context);
}

bool fail(FileError* error, FileError::Cause cause, int systemError)
{
    error->cause = cause;
    error->systemError = systemError;
    return false;
}

} // namespace

bool keepFileAttributes(int source, int target, FileError* error)
{
    using Cause = FileError::Cause;
    struct stat st {};
    if (::fstat(source, &st) != 0)
        return fail(error, Cause::System, errno);
    if (::fchown(target, st.st_uid, st.st_gid) != 0) {
        if (errno != EPERM || ::geteuid() == 0)
            return fail(error, Cause::OwnerNotKept, errno);
        if (::fchown(target, uid_t(-1), st.st_gid) != 0 && errno != EPERM)
            return fail(error, Cause::GroupNotKept, errno);
    }
    // The libraries take paths only for their own messages, which are off (no context).
    if (::perm_copy_fd("", source, "", target, nullptr) != 0)
        return fail(error, Cause::AclNotKept, errno);
    if (::attr_copy_fd("", source, "", target, keepsAttribute, nullptr) != 0)
        return fail(error, Cause::AttributesNotKept, errno);
    // An ACL carries the sticky bit nowhere; perm_copy_fd() copies setuid and setgid where the
    // file system has no ACLs. The group bits are the ACL's mask by now.
    struct stat now {};
    if (::fstat(target, &now) != 0)
        return fail(error, Cause::System, errno);
    const mode_t wanted = (now.st_mode & 0777) | (st.st_mode & S_ISVTX);
    if ((now.st_mode & 07777) != wanted && ::fchmod(target, wanted) != 0)
        return fail(error, Cause::System, errno);
    return true;
}

} // namespace lindrel
