#pragma once

#include "core/database.h"
#include "core/peizhi.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zuke::test {

// Three rooms, a past and two current tenancies and fee records of every kind, with Chinese text, quotes,
// %, [, empty and absent values, fractions and a negative deposit. Identities run 1, 2, 3 in every table.
void fillExchangeData(Database& db);

// Settings that differ from the defaults in texts, fractions and a negative day count.
PeiZhi exchangeSettings(Database& db);

// Every row of the four exchanged tables, identities included.
QStringList tableDump(Database& db);

// The data without identities: each tenancy with its room number, each fee record with its tenant.
QStringList linkedListing(Database& db);

// An exchange file in `folder` with `rooms` rooms, one tenancy and two fee records each: an import that takes
// a while.
QString largeExchangeFile(const QString& folder, int rooms);

QByteArray readBytes(const QString& path);
void writeBytes(const QString& path, const QByteArray& bytes);

} // namespace zuke::test
