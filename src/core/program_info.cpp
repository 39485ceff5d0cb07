/*
 * Finds the version and the installed manual and translations from paths built at compile time
 * relative to the running program's folder, so any install prefix works.
 */
#include "core/program_info.h"

#include "core/config.h"

#include <QDir>
#include <QFileInfo>

namespace zuke {

QString programVersion()
{
    return QStringLiteral(ZUKE_VERSION);
}

QString bundledTranslationsFolder()
{
    return QDir::cleanPath(QDir(programFolder()).filePath(QStringLiteral(ZUKE_TRANSLATIONS_FROM_BINDIR)));
}

QString manualIndexPath()
{
    const QDir bin(programFolder());
    const QString installed = QDir::cleanPath(bin.filePath(QStringLiteral(ZUKE_MANUAL_FROM_BINDIR "/index.html")));
    const QString buildTree = QDir::cleanPath(bin.filePath(QStringLiteral("../manual/index.html")));
    // The build tree's copy wins only when the installed one is absent and the build tree's
    // exists.
    return !QFileInfo::exists(installed) && QFileInfo::exists(buildTree) ? buildTree : installed;
}

} // namespace zuke
