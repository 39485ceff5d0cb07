#pragma once

namespace zuke {

// Installs Qt's own Chinese texts for the running application, so that the standard buttons of message
// boxes (是, 否, 确定) and the file dialogs speak Chinese like the program's windows. False when the
// translation is found neither in Qt's folder nor in the program's installation; the texts then stay English.
bool installQtChineseTranslation();

} // namespace zuke
