#pragma once

#include <QStringList>

namespace zuke {

// zukectl sms status|list|history|queue|run ...: the arguments after "sms"; gives the exit code.
int smsCommand(QStringList args);

} // namespace zuke
