#pragma once

#include "core/database.h"
#include "core/session.h"

#include <QTemporaryDir>

#include <functional>

namespace zuke::test {

// A fresh encrypted database in its own temporary folder, with the schema and default settings, and a
// session on it with those settings loaded and the database's path as the program's.
class TestDb
{
public:
    TestDb();
    Database& db() { return db_; }
    Session& session() { return session_; }
    // Changes the session's settings in memory (the table keeps its row).
    void changeSettings(const std::function<void(PeiZhi&)>& change);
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
    Session session_{db_};
};

} // namespace zuke::test
