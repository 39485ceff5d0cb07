/*
 * Routes message boxes, text questions and file dialogs through one process-wide PromptState so
 * tests can answer them. Each setNext* call queues an answer and switches testing on; every call
 * takes the oldest queued answer first. When testing and nothing is queued, a question is
 * declined, a text question cancelled and a file dialog gives an empty name, without showing
 * anything. Texts shown and texts offered are recorded until clearShown.
 */
#include "widgets/prompt.h"

#include <QFileDialog>
#include <QInputDialog>

#include <deque>
#include <optional>

namespace zuke {

namespace {
struct PromptState
{
    bool testing = false;
    std::deque<QMessageBox::StandardButton> answers;
    // Open and save dialogs take names from this one queue, so names must be queued in the order
    // the dialogs will come.
    std::deque<QString> fileNames;
    std::deque<QString> texts;
    QString saveSuggestion;
    QString openFolder;
    QStringList shown;
    QStringList offered;
};
PromptState& state()
{
    // A function-local static: made on first use and shared by every caller for the rest of the
    // process.
    static PromptState s;
    return s;
}
// The answer a test gave in advance, if any is left.
template <class T> std::optional<T> takeNext(std::deque<T>& answers)
{
    if (answers.empty())
        return std::nullopt;
    T answer = answers.front();
    answers.pop_front();
    return answer;
}
} // namespace

QMessageBox::StandardButton Prompt::ask(QWidget* owner, const QString& title, const QString& text,
                                        QMessageBox::Icon icon)
{
    // Recorded before any queued answer is taken, so pre-answered questions appear in shown() too.
    state().shown << text;
    // A queued answer is used even when testing has been switched off again.
    if (const auto answer = takeNext(state().answers))
        return *answer;
    if (state().testing)
        return QMessageBox::No; // an unanswered question in a test is declined, never shown
    QMessageBox box(icon, title, text, QMessageBox::Yes | QMessageBox::No, owner);
    box.setDefaultButton(QMessageBox::No);
    return QMessageBox::StandardButton(box.exec());
}

void Prompt::inform(QWidget* owner, const QString& title, const QString& text, QMessageBox::Icon icon)
{
    state().shown << text;
    // In testing the message is only recorded; nothing waits for an OK.
    if (state().testing)
        return;
    QMessageBox box(icon, title, text, QMessageBox::Ok, owner);
    box.exec();
}

void Prompt::setNextAnswer(QMessageBox::StandardButton answer)
{
    state().testing = true;
    state().answers.push_back(answer);
}

QString Prompt::askText(QWidget* owner, const QString& title, const QString& label, const QString& offered)
{
    state().shown << label;
    state().offered << offered;
    if (const auto answer = takeNext(state().texts))
        return *answer;
    // A null text here reads as "cancelled" to the caller.
    if (state().testing)
        return {};
    bool ok = false;
    const QString text = QInputDialog::getText(owner, title, label, QLineEdit::Normal, offered, &ok);
    if (!ok)
        return {};
    return text.isNull() ? QStringLiteral("") : text; // OK on an empty box is an answer, not a cancel
}

void Prompt::setNextText(const QString& text)
{
    state().testing = true;
    state().texts.push_back(text);
}

QStringList Prompt::offered()
{
    return state().offered;
}

void Prompt::setTesting(bool on)
{
    // Turning testing off leaves queued answers in place; clearAnswers drops them.
    state().testing = on;
}

QStringList Prompt::shown()
{
    return state().shown;
}

void Prompt::clearShown()
{
    state().shown.clear();
    state().offered.clear();
}

void Prompt::clearAnswers()
{
    state().answers.clear();
    state().texts.clear();
    state().fileNames.clear();
}

QString FileDialogs::getOpenFileName(QWidget* owner, const QString& title, const QString& folder, const QString& filter)
{
    // The folder is recorded before a queued name is taken, so lastOpenFolder works in tests as
    // well.
    state().openFolder = folder;
    if (const auto name = takeNext(state().fileNames))
        return *name;
    if (state().testing)
        return {};
    return QFileDialog::getOpenFileName(owner, title, folder, filter);
}

QString FileDialogs::getSaveFileName(QWidget* owner, const QString& title, const QString& suggestion,
                                     const QString& filter)
{
    state().saveSuggestion = suggestion;
    if (const auto name = takeNext(state().fileNames))
        return *name;
    if (state().testing)
        return {};
    return QFileDialog::getSaveFileName(owner, title, suggestion, filter);
}

QString FileDialogs::lastSaveSuggestion()
{
    return state().saveSuggestion;
}

QString FileDialogs::lastOpenFolder()
{
    return state().openFolder;
}

void FileDialogs::setNextFileName(const QString& name)
{
    state().testing = true;
    state().fileNames.push_back(name);
}

} // namespace zuke
