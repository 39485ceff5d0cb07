#include "widgets/qt_translation.h"

#include "core/program_info.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace zuke {

QStringList qtTranslationFolders()
{
    // Qt's own copy matches the Qt in use; an installation brings its own for machines without it.
    return {QLibraryInfo::path(QLibraryInfo::TranslationsPath), bundledTranslationsFolder()};
}

bool installQtChineseTranslation(const QStringList& folders)
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    for (const QString& folder : folders) {
        if (translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                             folder))
            return QCoreApplication::installTranslator(translator);
    }
    delete translator;
    return false;
}

void useChineseLocale()
{
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
}

} // namespace zuke
