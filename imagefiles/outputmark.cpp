/*
 * Stores a fixed value in an extended attribute and recognises a file by exactly that value.
 */
#include "outputmark.h"

#include <sys/xattr.h>

namespace {

const char markName[] = "user.fennick.made";
const char markValue[] = "Fennick";

} // namespace

bool markAsMadeByFennick(int descriptor)
{
    return ::fsetxattr(descriptor, markName, markValue, sizeof markValue - 1, 0) == 0;
}

bool isMadeByFennick(const QByteArray &path)
{
    // One byte more than the mark's 7: an 8-byte value reads as 8, a longer one fails with -1.
    char value[sizeof markValue] = {};
    const ssize_t length = ::getxattr(path.constData(), markName, value, sizeof value);
    return length == ssize_t(sizeof markValue - 1) && QByteArray(value, int(length)) == markValue;
}
