#include "widgets/file_dlg.h"

#include "core/config.h"
#include "widgets/prompt.h"

#include <QFileInfo>

namespace zuke {

namespace {

const int kLongestPath = 254;

QString tabTextFilter()
{
    return QStringLiteral("文本文件(制表符分割)(*.txt)");
}

// The dialog's answer up to its first NUL, refused when longer than the dialogs ever accepted.
QString acceptedPath(QString path)
{
    const qsizetype nul = path.indexOf(QChar(0));
    if (nul >= 0)
        path.truncate(nul);
    return path.size() > kLongestPath ? QString() : path;
}

} // namespace

QString GetSaveFilePath(QWidget* owner, const QString& title)
{
    QString path = acceptedPath(FileDialogs::getSaveFileName(owner, title, dataFolder(), tabTextFilter()));
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    // The dialog asked about the name as typed; the file it becomes with ".txt" may exist as well.
    path = acceptedPath(path + QStringLiteral(".txt"));
    if (!path.isEmpty() && QFileInfo::exists(path) &&
        Prompt::ask(owner, title, path + QStringLiteral(" 已存在。\n要替换它吗?"), QMessageBox::Warning) !=
            QMessageBox::Yes)
        return {};
    return path;
}

QString GetOpenFilePath(QWidget* owner, FileKind kind, const QString& title, const QString& folder)
{
    Q_UNUSED(kind); // one kind: the tab-separated text file
    return acceptedPath(FileDialogs::getOpenFileName(owner, title, folder, tabTextFilter()));
}

} // namespace zuke
