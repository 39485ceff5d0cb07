#include "widgets/file_dlg.h"

#include "widgets/prompt.h"

#include <QDir>
#include <QFileInfo>

namespace zuke {

namespace {

// The longest paths the dialogs ever accepted: 254 characters for the exchange file, 255 for a text file.
const int kLongestPath = 254;
const int kLongestTxtPath = 255;

QString tabTextFilter()
{
    return QStringLiteral("文本文件(制表符分割)(*.txt)");
}

// The dialog's answer up to its first NUL, refused when longer than the dialogs ever accepted.
QString acceptedPath(QString path, int longest = kLongestPath)
{
    const qsizetype nul = path.indexOf(QChar(0));
    if (nul >= 0)
        path.truncate(nul);
    return path.size() > longest ? QString() : path;
}

// The save dialog's path with `suffix` added to a name typed without one.
QString savePath(QWidget* owner, const QString& title, const QString& start, const QString& filter,
                 const QString& suffix)
{
    QString path = acceptedPath(FileDialogs::getSaveFileName(owner, title, start, filter));
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    // The dialog asked about the name as typed; the file it becomes with the suffix may exist as well.
    path = acceptedPath(path + suffix);
    if (!path.isEmpty() && QFileInfo::exists(path) &&
        Prompt::ask(owner, title, path + QStringLiteral(" 已存在。\n要替换它吗?"), QMessageBox::Warning) !=
            QMessageBox::Yes)
        return {};
    return path;
}

} // namespace

QString GetSaveFilePath(QWidget* owner, const QString& title, const QString& folder)
{
    return savePath(owner, title, folder, tabTextFilter(), QStringLiteral(".txt"));
}

QString GetSavePdfPath(QWidget* owner, const QString& title, const QString& suggestion)
{
    return savePath(owner, title, suggestion, QStringLiteral("PDF文件(*.pdf)"), QStringLiteral(".pdf"));
}

QString GetOpenFilePath(QWidget* owner, FileKind kind, const QString& title, const QString& folder)
{
    Q_UNUSED(kind); // one kind: the tab-separated text file
    return acceptedPath(FileDialogs::getOpenFileName(owner, title, folder, tabTextFilter()));
}

QString GetOpenTxtPath(QWidget* owner, const QString& title)
{
    return acceptedPath(
        FileDialogs::getOpenFileName(owner, title, QDir::currentPath(), QStringLiteral("文本文件(*.txt)")),
        kLongestTxtPath);
}

} // namespace zuke
