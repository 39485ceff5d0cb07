#include "widgets/prompt.h"

#include <QFileDialog>

#include <deque>
#include <optional>

namespace zuke {

namespace {
struct PromptState
{
    bool testing = false;
    std::deque<QMessageBox::StandardButton> answers;
    std::deque<QString> fileNames;
    QString saveSuggestion;
    QStringList shown;
};
PromptState& state()
{
    static PromptState s;
    return s;
}
} // namespace

QMessageBox::StandardButton Prompt::ask(QWidget* owner, const QString& title, const QString& text,
                                        QMessageBox::Icon icon)
{
    state().shown << text;
    if (!state().answers.empty()) {
        const auto answer = state().answers.front();
        state().answers.pop_front();
        return answer;
    }
    if (state().testing)
        return QMessageBox::No; // an unanswered question in a test is declined, never shown
    QMessageBox box(icon, title, text, QMessageBox::Yes | QMessageBox::No, owner);
    box.setDefaultButton(QMessageBox::No);
    return QMessageBox::StandardButton(box.exec());
}

void Prompt::inform(QWidget* owner, const QString& title, const QString& text, QMessageBox::Icon icon)
{
    state().shown << text;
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

void Prompt::setTesting(bool on)
{
    state().testing = on;
}

QStringList Prompt::shown()
{
    return state().shown;
}

void Prompt::clearShown()
{
    state().shown.clear();
}

QString FileDialogs::getOpenFileName(QWidget* owner, const QString& title, const QString& folder, const QString& filter)
{
    if (!state().fileNames.empty()) {
        const QString name = state().fileNames.front();
        state().fileNames.pop_front();
        return name;
    }
    if (state().testing)
        return {};
    return QFileDialog::getOpenFileName(owner, title, folder, filter);
}

QString FileDialogs::getSaveFileName(QWidget* owner, const QString& title, const QString& suggestion,
                                     const QString& filter)
{
    state().saveSuggestion = suggestion;
    if (!state().fileNames.empty()) {
        const QString name = state().fileNames.front();
        state().fileNames.pop_front();
        return name;
    }
    if (state().testing)
        return {};
    return QFileDialog::getSaveFileName(owner, title, suggestion, filter);
}

QString FileDialogs::lastSaveSuggestion()
{
    return state().saveSuggestion;
}

void FileDialogs::setNextFileName(const QString& name)
{
    state().testing = true;
    state().fileNames.push_back(name);
}

} // namespace zuke
