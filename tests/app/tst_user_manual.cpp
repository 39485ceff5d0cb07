#include <QtTest>

// The user manual: its ten chapters in order, its pictures all taken by the screenshot program from the real
// windows (none missing, none left over), and its built pages linking only to what is there.
class UserManualTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void chapters_data();
    void chapters();
    void picturesComeFromTheProgram();
    void builtPagesLinkToWhatIsThere();
};

namespace {

QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString source(const QString& name)
{
    return QStringLiteral(MANUAL_SOURCE "/") + name;
}

// Every target of a Markdown link or picture in the text.
QStringList markdownTargets(const QString& text)
{
    QStringList targets;
    static const QRegularExpression link(QStringLiteral("\\]\\(([^)\\s]+)\\)"));
    for (auto m = link.globalMatch(text); m.hasNext();)
        targets << m.next().captured(1);
    return targets;
}

QStringList sorted(QStringList list)
{
    list.sort();
    list.removeDuplicates();
    return list;
}

} // namespace

void UserManualTest::chapters_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("title");
    const char* titles[] = {"安装与启动", "房间设置",   "出租与结租", "收费与收据",     "欠费与短信提醒",
                            "群发短信",   "短信猫检测", "统计",       "导出导入与备份", "常见问题"};
    for (int i = 0; i < 10; ++i)
        QTest::addRow("%d", i + 1) << i + 1 << QString::fromUtf8(titles[i]);
}

// The table of contents leads to each chapter in order, and each chapter is headed by its title.
void UserManualTest::chapters()
{
    QFETCH(int, number);
    QFETCH(QString, title);
    const QString index = readText(source(QStringLiteral("index.md")));
    const QStringList chapterLinks = markdownTargets(index);
    QVERIFY(chapterLinks.size() >= number);
    const QString file = chapterLinks.at(number - 1);
    QVERIFY2(file.startsWith(QStringLiteral("%1-").arg(number, 2, 10, QLatin1Char('0'))), qPrintable(file));
    QVERIFY2(index.contains(QStringLiteral("%1. [%2](%3)").arg(number).arg(title, file)), qPrintable(file));
    const QString chapter = readText(source(file));
    QVERIFY2(chapter.startsWith(QStringLiteral("# ") + title + QLatin1Char('\n')), qPrintable(file));
}

// Every picture is taken by the screenshot program (so one command brings them all up to date), every picture
// it takes is in the manual, and every picture the chapters show is there.
void UserManualTest::picturesComeFromTheProgram()
{
    QTemporaryDir out;
    QProcess shots;
    shots.start(QStringLiteral(MANUAL_SHOTS), {out.path()});
    QVERIFY(shots.waitForFinished(120000));
    QVERIFY2(shots.exitStatus() == QProcess::NormalExit && shots.exitCode() == 0,
             shots.readAllStandardError().constData());
    const QStringList taken = QDir(out.path()).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    QVERIFY(taken.size() >= 10);
    for (const QString& name : taken)
        QVERIFY2(QImage(out.filePath(name)).width() > 100, qPrintable(name));

    const QStringList committed =
        QDir(source(QStringLiteral("images"))).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    QCOMPARE(committed, taken);

    QStringList shown;
    for (const QString& md : QDir(QStringLiteral(MANUAL_SOURCE)).entryList({QStringLiteral("*.md")})) {
        for (const QString& target : markdownTargets(readText(source(md)))) {
            if (target.startsWith(QLatin1String("images/")))
                shown << target.mid(7);
        }
    }
    QCOMPARE(sorted(shown), taken);
}

// The pages the package installs: one per chapter and the contents, each link and picture leading to a file.
void UserManualTest::builtPagesLinkToWhatIsThere()
{
    const QDir built(QStringLiteral(MANUAL_HTML));
    const QStringList pages = built.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    QCOMPARE(pages.size(), 11);
    static const QRegularExpression reference(QStringLiteral("(?:href|src)=\"([^\"]+)\""));
    for (const QString& page : pages) {
        const QString text = readText(built.filePath(page));
        QVERIFY2(text.contains(QStringLiteral("<h1>")), qPrintable(page));
        for (auto m = reference.globalMatch(text); m.hasNext();) {
            const QString target = m.next().captured(1);
            QVERIFY2(!target.contains(QLatin1String("://")), qPrintable(page + QStringLiteral(": ") + target));
            QVERIFY2(QFileInfo::exists(built.filePath(target)), qPrintable(page + QStringLiteral(": ") + target));
        }
    }
}

QTEST_GUILESS_MAIN(UserManualTest)
#include "tst_user_manual.moc"
