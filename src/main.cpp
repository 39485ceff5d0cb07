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

namespace {

// The options are the only arguments that are not a database file; zuke.1 describes the same.
const char kUsage[] = "usage: zuke [DATABASE]\n"
                      "       zuke --help | --version\n"
                      "金橘子房屋出租管理: rooms, tenancies, fees, receipts and SMS reminders for landlords.\n"
                      "\n"
                      "  DATABASE   the database file to open; by default zuke1.mdb in the data folder\n"
                      "             (~/.local/share/zuke, or $XDG_DATA_HOME/zuke), made at the first start\n"
                      "  -h, --help print this help and exit\n"
                      "  --version  print the version and exit\n"
                      "\n"
                      "ZUKE_DB_PASSWORD, when set, is the database's password. zukectl does the same work\n"
                      "from a terminal. More in zuke(1), zukectl(1) and the manual (帮助 → 内容, F1).\n";

} // namespace

int main(int argc, char** argv)
{
    // Answered before any window system is reached, so they work without a display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("zuke %s\n", zuke::programVersion().toUtf8().constData());
        return 0;
    }
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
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
