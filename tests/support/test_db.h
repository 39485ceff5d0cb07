#pragma once

#include "core/database.h"

#include <QTemporaryDir>

namespace zuke::test {

// A fresh encrypted database in its own temporary folder, with the schema and default settings.
class TestDb
{
public:
    TestDb();
    Database& db() { return db_; }
    QString path() const { return path_; }
    QString folder() const { return dir_.path(); }
    static QString key() { return QStringLiteral("418306"); }

    // Small inserts for fixtures; each returns the new identity or -1.
    qint64 addRoom(const QString& no, const QString& area = {}, const QString& about = {});
    qint64 addTenancy(qint64 roomId, bool current, const QString& name,
                      const QString& start = QStringLiteral("2014-09-01"));
    qint64 addFee(qint64 tenancyId, const QString& kind, float money,
                  const QString& date = QStringLiteral("2014-09-01"));
    qint64 count(const QString& table);

private:
    QTemporaryDir dir_;
    QString path_;
    Database db_;
};

} // namespace zuke::test
