/*
 * Exercises readPreferences, writePreferences and preferencesPathFor on files inside a
 * QTemporaryDir. Each file is either absent, written by writePreferences, or seeded through
 * QSettings with one bad value, and the result is always compared with a default-constructed
 * Preferences or with the written one.
 */
#include "core/preferences.h"

#include <QtTest>

#include <sys/stat.h>

using namespace zuke;

// Our own settings in zuke.ini beside the database: defaults for what is missing or unreadable, every value
// read back as written, and a new file private to its owner.
class PreferencesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void missingFileGivesDefaults();
    void writtenValuesReadBack();
    void unreadableValuesKeepDefaults_data();
    void unreadableValuesKeepDefaults();
    void fileBesideTheDatabase();
};

// The file is never created, so every field must equal the defaults. The explicit checks pin some
// of them, such as quiet hours from 21:00 and 30 lease-end days.
void PreferencesTest::missingFileGivesDefaults()
{
    QTemporaryDir dir;
    const Preferences p = readPreferences(dir.filePath(QStringLiteral("zuke.ini")));
    QCOMPARE(p, Preferences{});
    QVERIFY(p.deliveryReports);
    QCOMPARE(p.quietFrom, QTime(21, 0));
    QVERIFY(p.skipPaidReminders);
    QCOMPARE(p.leaseEndDays, 30);
    QVERIFY(!p.leaseEndSms);
    QVERIFY(p.leaseEndTemplate.contains(QStringLiteral("{截止日期}")));
}

// Every field is moved off its default, including leaseEndDays set to 0, so a reader that fell
// back to defaults would fail the comparison.
void PreferencesTest::writtenValuesReadBack()
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("zuke.ini"));
    Preferences p;
    p.deliveryReports = false;
    p.quietNights = false;
    p.quietFrom = QTime(22, 30);
    p.skipPaidReminders = false;
    p.leaseEndMarks = false;
    p.leaseEndDays = 0;
    p.leaseEndSms = true;
    p.leaseEndTemplate = QStringLiteral("{承租人}:租约{截止日期}到期");
    p.backupBeforeImport = false;
    QString error;
    QVERIFY2(writePreferences(ini, p, &error), qPrintable(error));
    QCOMPARE(readPreferences(ini), p);

    struct stat st
    {
    };
    QCOMPARE(::stat(QFile::encodeName(ini).constData(), &st), 0);
    // Masks off the file-type bits and keeps only the permission bits: owner read and write,
    // nothing for group or others.
    QCOMPARE(st.st_mode & 0777, mode_t(0600));
}

// Each row writes one unusable value under one key: 25:00 is no valid hour, days must be a
// non-negative number, the switch is neither on nor off, and a template of blanks counts as empty.
void PreferencesTest::unreadableValuesKeepDefaults_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("hour not a time") << "sms/quiet_from"
                                     << "25:00";
    QTest::newRow("days negative") << "lease_end/days"
                                   << "-3";
    QTest::newRow("days not a number") << "lease_end/days"
                                       << "thirty";
    QTest::newRow("switch neither on nor off") << "reminders/skip_paid"
                                               << "maybe";
    QTest::newRow("template blank") << "lease_end/template"
                                    << "   ";
}

void PreferencesTest::unreadableValuesKeepDefaults()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("zuke.ini"));
    {
        // The QSettings object sits in its own scope, so its destructor writes the file before
        // readPreferences opens it.
        QSettings s(ini, QSettings::IniFormat);
        s.setValue(key, value);
    }
    QCOMPARE(readPreferences(ini), Preferences{});
}

// The ini file takes the database's folder and the fixed name zuke.ini, whatever the database file
// is called.
void PreferencesTest::fileBesideTheDatabase()
{
    QCOMPARE(preferencesPathFor(QStringLiteral("/srv/books/2026/zuke1.mdb")),
             QStringLiteral("/srv/books/2026/zuke.ini"));
}

QTEST_GUILESS_MAIN(PreferencesTest)
#include "tst_preferences.moc"
