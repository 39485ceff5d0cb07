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

// The program speaks Chinese whatever the system's language (LANG=C.UTF-8, an English desktop): texts Qt
// formats itself, such as the receipt's long date and the file dialogs' date column, follow the default locale.
// Dates the windows show or store as YYYY-MM-DD do not depend on it.
void useChineseLocale();

} // namespace zuke
