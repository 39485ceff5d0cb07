#pragma once

#include <QString>

#include <functional>
#include <type_traits>

namespace zuke {

class Database;
struct PeiZhi;

// Receives each progress and outcome text of an export, for the status panel of whoever started it.
// Any callable taking a text converts to it. A sink that shows progress texts only now and then (a panel
// repainted ten times a second) also says when it would show one: the export then builds the texts only for
// those moments instead of one per row.
class StatusSink
{
public:
    StatusSink() = default;
    template <typename Show>
    requires(!std::is_same_v<std::decay_t<Show>, StatusSink> && std::is_invocable_v<Show&, const QString&>)
        StatusSink(Show show)
        : show_(std::move(show))
    {
    }
    StatusSink(std::function<void(const QString&)> show, std::function<bool()> progressDue)
        : show_(std::move(show)), progressDue_(std::move(progressDue))
    {
    }

    explicit operator bool() const { return bool(show_); }
    void operator()(const QString& text) const
    {
        if (show_)
            show_(text);
    }
    // True when a progress text given now would be shown.
    bool progressDue() const { return show_ && (!progressDue_ || progressDue_()); }

private:
    std::function<void(const QString&)> show_;
    std::function<bool()> progressDue_;
};

// Outcome texts of a manual export and of the automatic backup.
QString exportDoneText(bool automatic);
QString exportFailedText(bool automatic);

// Writes the whole exchange file to `path` (created, or its content replaced): the settings from `settings`,
// then the rooms, tenancies and fee records of `db`. Every progress text and the outcome go to `status`.
// The file is written under a temporary name and takes its place only when complete, owner-readable only.
// True when the file is complete; on a failure the file at `path` is left as it was.
bool ExportToFile(Database& db, const PeiZhi& settings, bool automatic, const QString& path, const StatusSink& status);

} // namespace zuke
