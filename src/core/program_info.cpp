#include "core/program_info.h"

#include "core/config.h"

#include <QDir>

namespace zuke {

QString programVersion()
{
    return QStringLiteral(ZUKE_VERSION);
}

QString bundledTranslationsFolder()
{
    return QDir::cleanPath(QDir(programFolder()).filePath(QStringLiteral(ZUKE_TRANSLATIONS_FROM_BINDIR)));
}

} // namespace zuke
