#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

namespace zuke {

// Every question and message box goes through here, so tests can answer in advance.
class Prompt
{
public:
    // A Yes/No question with No preselected.
    static QMessageBox::StandardButton ask(QWidget* owner, const QString& title, const QString& text,
                                           QMessageBox::Icon icon = QMessageBox::Question);
    // A message with an OK button.
    static void inform(QWidget* owner, const QString& title, const QString& text,
                       QMessageBox::Icon icon = QMessageBox::Information);

    // Tests: the next ask() returns this without showing anything; inform() records its text instead of showing.
    static void setNextAnswer(QMessageBox::StandardButton answer);
    // One line of text, `offered` already typed in: what the user typed, or a null text when cancelled.
    static QString askText(QWidget* owner, const QString& title, const QString& label, const QString& offered);
    // Tests: the next askText() returns this (a null text means "cancelled"); an unanswered one is cancelled.
    static void setNextText(const QString& text);
    // What each askText() since the last clear offered, in order.
    static QStringList offered();
    static void setTesting(bool on);
    // Texts of the questions and messages shown (or recorded) since the last clear.
    static QStringList shown();
    static void clearShown(); // forgets the offered texts too
    // Forgets the answers, texts and file names given in advance and not yet taken (the dialogs' too).
    static void clearAnswers();
};

// The same for file dialogs.
class FileDialogs
{
public:
    static QString getOpenFileName(QWidget* owner, const QString& title, const QString& folder, const QString& filter);
    static QString getSaveFileName(QWidget* owner, const QString& title, const QString& suggestion,
                                   const QString& filter);
    // Tests: the next dialog returns this (an empty text means "cancelled").
    static void setNextFileName(const QString& name);
    // Tests: the name (or folder) the last save dialog offered.
    static QString lastSaveSuggestion();
    // Tests: the folder the last open dialog started in.
    static QString lastOpenFolder();
};

} // namespace zuke
