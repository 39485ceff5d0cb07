// zuke: the landlord's program.
#include "app/main_window.h"
#include "app/start_program.h"
#include "core/database.h"
#include "core/program_info.h"
#include "core/session.h"
#include "widgets/qt_translation.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    // Answered before any window system is reached, so it works without a display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("zuke %s\n", zuke::programVersion().toUtf8().constData());
        return 0;
    }
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("zuke"));
    // The desktop entry zuke.desktop, so that the desktop shows the program's icon and name for its window.
    QGuiApplication::setDesktopFileName(QStringLiteral("zuke"));
    // Chinese texts read best in WenQuanYi Micro Hei, which the set-up script installs.
    if (QFontDatabase::families().contains(QStringLiteral("WenQuanYi Micro Hei")))
        app.setFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 10));
    // Message boxes and file dialogs in Chinese, like every window of the program.
    zuke::useChineseLocale();
    zuke::installQtChineseTranslation();

    zuke::Database db;
    zuke::Session session(db);
    auto window = zuke::Main(session, app.arguments());
    if (!window)
        return 1;
    window->show();
    return app.exec();
}
