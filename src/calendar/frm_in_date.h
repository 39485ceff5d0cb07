#pragma once

#include "calendar/picker_rules.h"

#include <QDate>
#include <QDialog>

#include <array>
#include <memory>
#include <optional>

class QFrame;
class QLabel;

namespace Ui {
class frmInDate;
}

namespace zuke {

// The drop-down calendar of every date field: a borderless modal month grid with lunar days, solar terms
// and festivals. It opens on the date of the field that opened it and, when a day is clicked, closes with that
// day as chosenDate(); cmdExit closes it with none.
class frmInDate : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kCells = 42; // 6 weeks, Sunday first

    // `fieldDate` in the picker's form ("公历2014年 09月23日"); empty or another text opens on today.
    explicit frmInDate(const QString& fieldDate = {}, QWidget* parent = nullptr);
    ~frmInDate() override;

    YearMonth shownMonth() const { return shown_; }
    void ShowMonth(int year, int month);

    // The pointer is over cell `cell` at `pos` (window coordinates): highlight it and show its note.
    void hoverCell(int cell, const QPoint& pos);
    // The pointer is over the window's background: the note goes, the highlight stays.
    void hoverBackground();
    // A click on either label of a cell; an empty cell does nothing.
    void chooseCell(int cell);
    // The day clicked; none while open and after cmdExit.
    std::optional<QDate> chosenDate() const { return chosen_; }
    // The day in a cell, 0 for an empty one.
    int dayOfCell(int cell) const { return cellDay_[cell]; }
    // The day the keyboard points at: arrows move it by a day or a week, Page Up and Page Down by a month,
    // Enter chooses it. It starts on the date the picker opened on and follows the month shown.
    QDate keyDate() const { return keyDate_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildGrid();
    void selectMonth(YearMonth ym);
    void moveKeyDate(const QDate& to);
    void showKeyDate();
    void listsChanged();
    int cellOf(QObject* label) const;

    std::unique_ptr<Ui::frmInDate> ui;
    std::array<QWidget*, kCells> cells_{};
    std::array<QLabel*, kCells> lblGLDay_{};
    std::array<QLabel*, kCells> lblNLDay_{};
    std::array<QFrame*, kCells> shaBorder_{};
    std::array<int, kCells> cellDay_{};
    std::array<QString, kCells> DayHoverText;
    QLabel* lblNotify = nullptr;
    YearMonth shown_;
    QDate keyDate_;
    bool filling_ = false;
    std::optional<QDate> chosen_;
};

} // namespace zuke
