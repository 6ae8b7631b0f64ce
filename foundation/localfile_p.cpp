/*
 * Hands a path text back unchanged, separators and drive letter included.
 */
#include "foundation/localfile_p.h"

namespace tavo::detail {

QString localFile(const QString& path)
{
    return path;
}

} // namespace tavo::detail
