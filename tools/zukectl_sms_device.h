#pragma once

#include <QStringList>

namespace zuke {

class Database;
struct PeiZhi;

// zukectl sms detect --to NUMBER [--port NAME]... [--only-named]: finds and registers the phone or SMS
// modem; 0 only when one was registered.
int smsDetectCommand(Database& db, PeiZhi& settings, QStringList args);

// zukectl sms forget: deregisters the device, refused while another program sends through it.
int smsForgetCommand(Database& db, PeiZhi& settings, const QStringList& args);

} // namespace zuke
