// zuke_manual_shots: the pictures of the user manual, taken from the program's own windows on the sample database.
// scripts/manual_screenshots.sh builds and runs it; the manual's Markdown names each picture by its file name.
#include "app/main_window.h"
#include "calendar/frm_in_date.h"
#include "calendar/lunar.h"
#include "core/clock.h"
#include "core/database.h"
#include "core/helpers.h"
#include "core/schema.h"
#include "core/session.h"
#include "widgets/prompt.h"
#include "widgets/qt_translation.h"
#include "zukectl_demo.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>
#include <functional>

using namespace zuke;

namespace {

QString outFolder;
int failures = 0;

void save(QWidget* widget, const QString& name)
{
    const QString path = QDir(outFolder).filePath(name + QStringLiteral(".png"));
    if (!widget || !widget->grab().save(path)) {
        std::fprintf(stderr, "cannot take %s\n", qPrintable(path));
        ++failures;
        return;
    }
    std::printf("%s\n", qPrintable(path));
}

// Lets the window lay itself out and paint before it is taken.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

template <class T> T* find(QObject* root, const char* name)
{
    T* found = root->findChild<T*>(QString::fromLatin1(name));
    if (!found) {
        std::fprintf(stderr, "no control %s\n", name);
        ++failures;
    }
    return found;
}

// Takes the modal window that `open` shows (or only its control `part`), after `arrange` has set it up, then
// closes it.
void shootModal(const QString& name, const std::function<void()>& open,
                const std::function<void(QWidget&)>& arrange = {}, const char* part = nullptr)
{
    bool taken = false;
    QTimer::singleShot(100, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        if (arrange)
            arrange(*dialog);
        settle();
        save(part ? find<QWidget>(dialog, part) : dialog, name);
        taken = true;
        if (auto* d = qobject_cast<QDialog*>(dialog))
            d->reject();
    });
    open();
    if (!taken) {
        std::fprintf(stderr, "%s: no window opened\n", qPrintable(name));
        ++failures;
    }
}

void click(QObject* root, const char* name)
{
    if (auto* button = find<QAbstractButton>(root, name))
        button->click();
}

// Makes the room with this number current in the room list, as a click on it does.
void pickRoom(frmMain& w, const QString& roomNo)
{
    auto* list = find<QTreeWidget>(&w, "ListView1");
    if (!list)
        return;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        if (item->text(0) == roomNo) {
            list->setCurrentItem(item);
            Q_EMIT list->itemClicked(item, 0);
            settle();
            return;
        }
    }
    std::fprintf(stderr, "no room %s\n", qPrintable(roomNo));
    ++failures;
}

void shootAll(frmMain& w)
{
    w.resize(1280, 720);
    w.show();
    settle();
    pickRoom(w, QStringLiteral("101"));
    save(&w, QStringLiteral("main"));
    pickRoom(w, QStringLiteral("102"));
    save(&w, QStringLiteral("arrears"));
    if (auto* group = find<QWidget>(&w, "GroupSmsPanel"))
        save(group, QStringLiteral("group-sms"));

    shootModal(
        QStringLiteral("fee"), [&] { click(&w, "cmdAdd"); },
        [](QWidget& dialog) {
            // Two months of rent, as the landlord would take them.
            click(&dialog, "chkZj");
            click(&dialog, "cmdZj1");
            click(&dialog, "cmdZj1");
        });
    shootModal(QStringLiteral("room-register"), [&] { click(&w, "cmdRoom"); });
    // The history opens on the current room: 202, whose earlier tenant has moved out.
    pickRoom(w, QStringLiteral("202"));
    shootModal(QStringLiteral("tenancy-history"), [&] { click(&w, "cmdCzHist"); });
    shootModal(
        QStringLiteral("statistics"), [&] { click(&w, "cmdTongJi"); },
        [](QWidget& dialog) { click(&dialog, "cmdCzTj"); });
    shootModal(
        QStringLiteral("statistics-year"), [&] { click(&w, "cmdTongJi"); },
        [](QWidget& dialog) {
            const int year = Clock::today().year();
            if (auto* from = find<QLineEdit>(&dialog, "txtStart"))
                from->setText(strDateToPick(QString::number(year) + QStringLiteral("-01-01")));
            if (auto* to = find<QLineEdit>(&dialog, "txtEnd"))
                to->setText(strDateToPick(QString::number(year) + QStringLiteral("-12-31")));
            click(&dialog, "cmdCzTj");
        });
    shootModal(QStringLiteral("sms-history"), [&] { click(&w, "cmdDxHist"); });
    shootModal(QStringLiteral("settings"), [&] { click(&w, "cmdPeiZhi"); });
    shootModal(
        QStringLiteral("sms-device"), [&] { click(&w, "cmdPeiZhi"); }, {}, "fraDx");
    shootModal(QStringLiteral("export"), [&] {
        if (auto* a = find<QAction>(&w, "mnuDataOut"))
            a->trigger();
    });
    shootModal(QStringLiteral("import"), [&] {
        if (auto* a = find<QAction>(&w, "mnuDataIn"))
            a->trigger();
    });

    // Renting out the vacant room: the tenancy panel open for typing.
    pickRoom(w, QStringLiteral("301"));
    save(&w, QStringLiteral("vacant"));
    click(&w, "cmdChuZu");
    settle();
    save(&w, QStringLiteral("rent-out"));
    click(&w, "cmdNo");
    settle();

    frmInDate picker(Clock::today().toString(Qt::ISODate), &w);
    picker.show();
    settle();
    save(&picker, QStringLiteral("date-picker"));
    picker.close();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: zuke_manual_shots FOLDER\n");
        return 2;
    }
    outFolder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(outFolder))
        return 1;
    if (QFontDatabase::families().contains(QStringLiteral("WenQuanYi Micro Hei")))
        app.setFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 10));
    installQtChineseTranslation();
    // One fixed day, so that the pictures change only when the windows do; no box or file dialog waits for
    // an answer.
    Clock::setToday(QDate(2026, 6, 15));
    Prompt::setTesting(true);
    LoadLunarTable();

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zuke1.mdb"));
    const QString key = QStringLiteral("418306");
    QString error;
    Database db;
    if (!createDatabaseFile(path, key, &error) || !db.open(path, key) || !fillDemoData(db, Clock::today(), &error)) {
        std::fprintf(stderr, "sample database: %s\n", qPrintable(error));
        return 1;
    }
    Session session(db);
    session.setDatabasePath(path);
    if (!session.loadSettings(&error)) {
        std::fprintf(stderr, "settings: %s\n", qPrintable(error));
        return 1;
    }
    {
        frmMain w(session);
        shootAll(w);
    }
    db.close();
    return failures == 0 ? 0 : 1;
}
