#pragma once

#include <QStringList>

namespace zuke {

// Where Qt's Chinese texts are looked for, in this order: Qt's translations folder, then the copy an installation
// of the program brings along (share/zuke/translations).
QStringList qtTranslationFolders();

// Installs Qt's own Chinese texts for the running application, so that the standard buttons of message
// boxes (是, 否, 确定) and the file dialogs speak Chinese like the program's windows. False when no folder holds
// the translation; the texts then stay English.
bool installQtChineseTranslation(const QStringList& folders = qtTranslationFolders());

} // namespace zuke
