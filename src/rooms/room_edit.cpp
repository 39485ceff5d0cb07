/*
 * A modal dialog for one room's number, area and description, filled from a RoomEditValues and
 * handing one back. The description is cut to 180 characters while it is typed, and on OK it is
 * passed through removeLineBreaksBlankTabs. A blank number keeps the dialog open, with a status
 * message and a beep. Otherwise values() and the confirmed flag are set before accept(), so a
 * caller reads RoomEditOK() and values() after exec().
 */
#include "rooms/room_edit.h"

#include "core/helpers.h"
#include "rooms/room_store.h"
#include "widgets/status_panel.h"

#include "ui_room_edit.h"
#include "widgets/dialog_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>

namespace zuke {

namespace {
constexpr int kAboutLimit = 180;
}

frmRoomEdit::frmRoomEdit(const RoomEditValues& values, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmRoomEdit>()), values_(values)
{
    ui->setupUi(this);
    setUpEnterKeys(this, ui->cmdOK);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    status_ = addStatusPanel(ui->StatusBar1);

    // An empty number means a new room is being added, so the title switches between the add
    // caption and the edit caption.
    setWindowTitle(values.RoomEditNo.isEmpty() ? QStringLiteral("增加房间") : QStringLiteral("房间修改"));
    ui->txtNo->setText(values.RoomEditNo);
    ui->txtArea->setText(values.RoomEditArea);
    ui->txtAbout->setPlainText(values.RoomEditAbout);
    // Runs once before textChanged is connected, so a preset description longer than the limit is
    // cut too.
    limitAbout();

    connect(ui->txtAbout, &QPlainTextEdit::textChanged, this, &frmRoomEdit::limitAbout);
    connect(ui->cmdOK, &QPushButton::clicked, this, &frmRoomEdit::cmdOK_Click);
    connect(ui->cmdNo, &QPushButton::clicked, this, &QDialog::reject);
}

frmRoomEdit::~frmRoomEdit() = default;

QString frmRoomEdit::statusText() const
{
    return status_->text();
}

void frmRoomEdit::limitAbout()
{
    const QString text = ui->txtAbout->toPlainText();
    if (text.size() <= kAboutLimit)
        return;
    QTextCursor cursor = ui->txtAbout->textCursor();
    // setPlainText moves the cursor, so its place is kept and clamped. For example, a paste making
    // 200 characters with the cursor at 195 leaves 180 characters and the cursor at 180. The
    // textChanged this causes returns early at the size check.
    const int position = std::min(cursor.position(), kAboutLimit);
    ui->txtAbout->setPlainText(text.left(kAboutLimit));
    cursor = ui->txtAbout->textCursor();
    cursor.setPosition(position);
    ui->txtAbout->setTextCursor(cursor);
}

void frmRoomEdit::cmdOK_Click()
{
    // The cleaned description is written back before the number check, so the box shows it even
    // when the dialog stays open.
    const QString about = removeLineBreaksBlankTabs(ui->txtAbout->toPlainText());
    if (about != ui->txtAbout->toPlainText())
        ui->txtAbout->setPlainText(about);
    if (ui->txtNo->text().trimmed().isEmpty()) {
        status_->setText(QStringLiteral("房间号不能为空!"));
        ui->txtNo->setFocus();
        QApplication::beep();
        return;
    }
    // The number keeps any surrounding blanks the user typed.
    values_ = {ui->txtNo->text(), ui->txtArea->text(), about};
    confirmed_ = true;
    accept();
}

} // namespace zuke
