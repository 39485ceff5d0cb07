#pragma once

#include <QStringList>

namespace zuke {

// zukectl receipt FEE_ID --pdf FILE [--a4] [--db PATH]: the arguments after "receipt"; gives the exit code.
// Needs a QGuiApplication (the receipt is drawn in the system's fonts).
int receiptCommand(QStringList args);

// The help lines of the command for zukectl's usage text.
const char* receiptUsage();

} // namespace zuke
