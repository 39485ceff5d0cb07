#include "widgets/qt_translation.h"

#include "core/program_info.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace zuke {

bool installQtChineseTranslation()
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    // Qt's own copy matches the Qt in use; an installation brings its own for machines without it.
    for (const QString& folder : {QLibraryInfo::path(QLibraryInfo::TranslationsPath), bundledTranslationsFolder()}) {
        if (translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                             folder))
            return QCoreApplication::installTranslator(translator);
    }
    delete translator;
    return false;
}

} // namespace zuke
