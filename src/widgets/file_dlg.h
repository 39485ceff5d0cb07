#pragma once

#include <QString>

class QWidget;

namespace zuke {

// The kinds of file the open dialog offers; the exchange file is the only one.
enum class FileKind { TabSeparatedText = 1 };

// The save dialog for an exchange file (also used for choosing the backup file): "*.txt", ".txt" appended
// when the typed name has none, opening in `folder` (the database's, where the landlord's files are), asking
// before overwriting. The chosen path, or an empty text when the user cancels or the path is longer than 254
// characters.
QString GetSaveFilePath(QWidget* owner, const QString& title, const QString& folder);

// The save dialog for a PDF, offering `suggestion` (a path with the file's name): "*.pdf", ".pdf" appended when
// the typed name has none, asking before overwriting. The chosen path, or an empty text as above.
QString GetSavePdfPath(QWidget* owner, const QString& title, const QString& suggestion);

// The open dialog for an existing file of `kind` in `folder`. The chosen path, or an empty text.
QString GetOpenFilePath(QWidget* owner, FileKind kind, const QString& title, const QString& folder);

// The open dialog for an existing plain text file ("*.txt"), opening in the current folder. The chosen path,
// or an empty text when the user cancels or the path is longer than 255 characters.
QString GetOpenTxtPath(QWidget* owner, const QString& title);

} // namespace zuke
