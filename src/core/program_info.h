#pragma once

#include <QString>

namespace zuke {

// The program's version, as `zuke --version` and `zukectl --version` print it.
QString programVersion();

// The folder an installation keeps its copy of Qt's Chinese texts in, found from the running program's folder
// (share/zuke/translations beside bin/), so that it holds for whatever prefix the program was installed to.
QString bundledTranslationsFolder();

// The user manual's first page, which 帮助 → 内容 opens: the installed copy (share/zuke/manual beside bin/), or in
// the build tree the build's own (build/manual, beside build/src). The installed path when neither is there.
QString manualIndexPath();

} // namespace zuke
